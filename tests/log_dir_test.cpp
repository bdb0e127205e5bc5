#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "game/platform/platform_utils.h"
#include "shared/program_dir.h"
#include "shared/log_dir.h"

namespace fs = std::filesystem;

namespace {

class LogDirChoice : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        root = fs::temp_directory_path() /
               ("trivane_log_dir_test_" + std::to_string(::getpid()) + "_" + std::to_string(device()));
        fs::create_directories(root / "program");
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(root / "program", fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    // The user data directory as SDL would give it, counting how often it was asked for,
    // since asking creates a directory in the user's home.
    fs::path choose(const fs::path& program_dir, bool has_user_dir = true) {
        return log_dir_for(program_dir, [&]() -> std::optional<fs::path> {
            ++user_dir_asked;
            if (!has_user_dir) return std::nullopt;
            return root / "data";
        });
    }

    fs::path root;
    int user_dir_asked = 0;
};

TEST_F(LogDirChoice, writable_program_directory_keeps_the_logs_beside_the_program) {
    const fs::path program = root / "program";
    EXPECT_EQ(choose(program), program / "session_logs");
    fs::create_directories(program / "session_logs");
    EXPECT_EQ(choose(program), program / "session_logs");
    EXPECT_EQ(user_dir_asked, 0);
    // The check leaves nothing behind, and does not make the directory before a session does.
    EXPECT_EQ(std::distance(fs::directory_iterator(program / "session_logs"), fs::directory_iterator()), 0);
    fs::remove(program / "session_logs");
    EXPECT_TRUE(can_write_files_in(program / "session_logs"));
    EXPECT_FALSE(fs::exists(program / "session_logs"));
}

TEST_F(LogDirChoice, program_directory_that_cannot_be_written_sends_the_logs_to_the_user_data_directory) {
    struct Case {
        const char* what;
        fs::path program_dir;
    };
    std::ofstream(root / "blocker") << "x";
    fs::create_directories(root / "taken");
    std::ofstream(root / "taken" / "session_logs") << "x";
    std::vector<Case> cases{
        // /proc refuses new files even to root, like an installed program's directory.
        {"read-only directory", "/proc/self"},
        {"session_logs is a file", root / "taken"},
        {"directory below a file", root / "blocker" / "program"},
    };
    if (::geteuid() != 0) {
        fs::permissions(root / "program", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"directory without write permission", root / "program"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(can_write_files_in(c.program_dir / "session_logs"));
        EXPECT_EQ(choose(c.program_dir), root / "data" / "session_logs");
        // Without a user data directory the program's place is kept; rows wait in memory there.
        EXPECT_EQ(choose(c.program_dir, false), c.program_dir / "session_logs");
    }
}

TEST(UserDataDirectory, is_the_applications_folder_under_the_xdg_data_home) {
    std::random_device device;
    const fs::path home = fs::temp_directory_path() / ("trivane_xdg_" + std::to_string(device()));
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const auto dir = user_data_directory(PROGRAM_NAMES);
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(*dir, home / "Trivane" / "Trivane");
    EXPECT_TRUE(fs::is_directory(*dir));
    fs::remove_all(home);
}

}  // namespace
