#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shared/device_id.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

}  // namespace

TEST(DeviceId, only_one_id_of_twelve_letters_and_digits_is_read) {
    TempDir dir;
    EXPECT_EQ(read_device_id(dir.path()), std::nullopt) << "no file";
    for (const auto& [text, id] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"a1b2c3d4e5f6", "a1b2c3d4e5f6"},
             {"a1b2c3d4e5f6\n", "a1b2c3d4e5f6"},
             {"a1b2c3d4e5f6\r\n", "a1b2c3d4e5f6"},
             {"", std::nullopt},
             {"a1b2c3d4e5f", std::nullopt},
             {"a1b2c3d4e5f6a", std::nullopt},
             {"A1b2c3d4e5f6", std::nullopt},
             {"a1b2c3-4e5f6", std::nullopt},
             {" a1b2c3d4e5f6", std::nullopt},
             {"a1b2c3d4e5f6\n\n", std::nullopt},
             {"a1b2c3d4e5f6\nb1b2c3d4e5f6\n", std::nullopt},
         }) {
        write_bytes(dir.path() / DEVICE_ID_FILE_NAME, text);
        EXPECT_EQ(read_device_id(dir.path()), id) << '"' << text << '"';
    }
}

TEST(DeviceId, is_made_once_and_then_kept) {
    TempDir dir;
    const auto first = load_or_create_device_id(dir.path());
    ASSERT_TRUE(first);
    EXPECT_EQ(read_device_id(dir.path()), first);
    EXPECT_EQ(load_or_create_device_id(dir.path()), first);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file stays";

    // Two devices draw two ids.
    TempDir other;
    EXPECT_NE(load_or_create_device_id(other.path()), first);

    // A file that is not an id is left for a person to look at, not replaced.
    write_bytes(dir.path() / DEVICE_ID_FILE_NAME, "not an id\n");
    EXPECT_EQ(load_or_create_device_id(dir.path()), std::nullopt);
    std::ifstream in(dir.path() / DEVICE_ID_FILE_NAME);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not an id\n");
}

// Copies of the program that start at once on one folder all end up with the same id.
TEST(DeviceId, creators_racing_on_one_folder_agree) {
    constexpr int ROUNDS = 20, CREATORS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        TempDir dir;
        std::vector<std::optional<std::string>> ids(CREATORS);
        std::latch start(CREATORS);
        std::vector<std::thread> creators;
        for (int i = 0; i < CREATORS; ++i) {
            creators.emplace_back([&, i] {
                start.arrive_and_wait();
                ids[static_cast<std::size_t>(i)] = load_or_create_device_id(dir.path());
            });
        }
        for (std::thread& t : creators) t.join();
        const std::set<std::optional<std::string>> distinct(ids.begin(), ids.end());
        ASSERT_EQ(distinct.size(), 1u) << "round " << round;
        EXPECT_TRUE(*distinct.begin());
        EXPECT_EQ(read_device_id(dir.path()), *distinct.begin());
    }
}

TEST(DeviceId, a_folder_that_takes_no_file_gives_none) {
    TempDir dir;
    write_bytes(dir.path() / "blocker", "x");
    // /proc refuses new files even to root.
    std::vector<fs::path> folders{"/proc/self", dir.path() / "blocker" / "logs", dir.path() / "missing"};
    if (::geteuid() != 0) {
        fs::create_directories(dir.path() / "read-only");
        fs::permissions(dir.path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(dir.path() / "read-only");
    }
    for (const fs::path& folder : folders) {
        EXPECT_EQ(load_or_create_device_id(folder), std::nullopt) << folder;
        EXPECT_FALSE(fs::exists(folder / DEVICE_ID_FILE_NAME)) << folder;
    }
    if (::geteuid() != 0) fs::permissions(dir.path() / "read-only", fs::perms::owner_all);
}
