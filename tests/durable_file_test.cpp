#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "report/report_page.h"
#include "shared/durable_file.h"
#include "shared/session_journal.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The names in a directory.
std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// Whatever stands under the fixed temporary name that files were once written through (a link
// to another file, a dangling link, a file of its own) is left as it is, the real file gets the
// new bytes, and no temporary stays behind.
TEST(DurableFile, a_file_replaced_whole_never_writes_through_what_is_planted_beside_it) {
    const SessionJournal journal{{2024, 3, 5, 9, 30, 5}, {2024, 3, 5, 9, 31, 15}, 70, {{"language", "ko"}}, {}, {}};
    struct Writer {
        const char* name;
        std::string file;
        std::function<bool(const fs::path& dir)> write;
        std::string bytes;
    };
    const Writer writers[] = {
        {"the results page", "g_report.html", [](const fs::path& dir) { return write_report(dir, "g").has_value(); },
         ""},
        {"the journal", "g_open_session.txt",
         [&journal](const fs::path& dir) { return write_journal(dir / "g_open_session.txt", journal); },
         journal_text(journal)},
    };
    enum class Planted { LinkToAFile, DanglingLink, OwnFile };
    for (const Writer& writer : writers) {
        for (const Planted planted : {Planted::LinkToAFile, Planted::DanglingLink, Planted::OwnFile}) {
            for (const bool target_exists : {false, true}) {
                SCOPED_TRACE(std::string(writer.name) + ", planted " + std::to_string(static_cast<int>(planted)) +
                             (target_exists ? ", over an old file" : ", new"));
                TempDir dir;
                const fs::path file = dir.path() / writer.file;
                const fs::path old_temporary = dir.path() / (writer.file + ".tmp");
                const fs::path other = dir.path() / "other.txt";
                if (planted != Planted::DanglingLink) write_bytes(other, "not yours");
                if (planted == Planted::OwnFile) {
                    write_bytes(old_temporary, "kept");
                } else {
                    fs::create_symlink(other, old_temporary);
                }
                if (target_exists) write_bytes(file, "old");
                const std::set<std::string> before = [&] {
                    auto names = entries(dir.path());
                    names.insert(writer.file);
                    return names;
                }();

                ASSERT_TRUE(writer.write(dir.path()));
                const std::string written = read_file(file);
                if (!writer.bytes.empty()) {
                    EXPECT_EQ(written, writer.bytes);
                }
                EXPECT_NE(written, "old");
                EXPECT_FALSE(fs::is_symlink(file));
                if (planted == Planted::OwnFile) {
                    EXPECT_EQ(read_file(old_temporary), "kept");
                } else {
                    EXPECT_TRUE(fs::is_symlink(old_temporary));
                }
                if (planted == Planted::DanglingLink) {
                    EXPECT_FALSE(fs::exists(other));
                } else {
                    EXPECT_EQ(read_file(other), "not yours");
                }
                EXPECT_EQ(entries(dir.path()), before);
            }
        }
    }
}

// A new file is made only where no entry of its name exists, so no name can be planted for it.
TEST(DurableFile, a_new_file_is_never_made_over_an_entry_of_its_name) {
    TempDir dir;
    const fs::path other = dir.path() / "other.txt";
    write_bytes(other, "not yours");
    const fs::path link = dir.path() / "link";
    fs::create_symlink(other, link);
    const fs::path dangling = dir.path() / "dangling";
    fs::create_symlink(dir.path() / "absent", dangling);
    for (const fs::path& taken : {other, link, dangling}) {
        EXPECT_EQ(create_new_file(taken), nullptr) << taken;
    }
    EXPECT_EQ(read_file(other), "not yours");
    EXPECT_FALSE(fs::exists(dir.path() / "absent"));

    std::FILE* out = create_new_file(dir.path() / "new");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(write_and_sync(out, "bytes"));
    std::fclose(out);
    EXPECT_EQ(read_file(dir.path() / "new"), "bytes");
}

// A replacement that cannot be moved into place (a folder holds the name) fails and leaves no
// temporary file.
TEST(DurableFile, a_failed_replacement_leaves_no_temporary_file) {
    TempDir dir;
    const fs::path file = dir.path() / "page.html";
    fs::create_directories(file / "inside");
    EXPECT_FALSE(replace_file(file, "bytes"));
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"page.html"});
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST(DurableFile, a_file_is_read_whole_or_up_to_its_limit_and_a_missing_one_not_at_all) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "log.csv";
    EXPECT_FALSE(read_file_bytes(file));
    { std::ofstream(file, std::ios::binary); }
    EXPECT_EQ(read_file_bytes(file), "");
    const std::string bytes = "a,b\r\n" + std::string(20000, 'x') + "\r";
    { std::ofstream(file, std::ios::binary) << bytes; }
    EXPECT_EQ(read_file_bytes(file), bytes);
    EXPECT_EQ(read_file_bytes(file, 9000), bytes.substr(0, 9000));
}
