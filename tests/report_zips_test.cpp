// The logs inside zips: read into memory within bounds, so a zip bomb costs its count and
// nothing on disk, and entries that would point outside their zip or are links are never taken.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/report_zips.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

namespace {

// A path in single quotes, for a shell.
std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// Writes one of tests/support/hostile_zip.py's zips at `zip`; `arguments` follow its kind.
void make_zip(const std::string& kind, const fs::path& zip, const std::string& arguments) {
    const std::string command = "python3 " + quoted(fs::path(TRIVANE_TEST_DATA_DIR) / ".." / "support" / "hostile_zip.py") +
                                " " + kind + " " + quoted(zip) + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The tree that add_zipped_logs makes of one zip at the top of `dir`.
LogTree zipped_tree(const fs::path& dir) {
    LogTree tree = find_log_tree(dir);
    add_zipped_logs(tree);
    return tree;
}

}  // namespace

// A 262 KB zip of 16 entries sharing one payload that says 256 MiB each (4 GiB in all), and one
// entry that says 1000 bytes but inflates to 64 MiB: every entry is counted, none is read, and
// none costs the time of unpacking it.
TEST(ReportZips, a_zip_bomb_is_counted_and_not_unpacked) {
    TempDir dir;
    make_zip("bomb", dir.path() / "bomb.zip", "16 268435456");
    make_zip("liar", dir.path() / "liar.zip", "67108864");
    EXPECT_LT(fs::file_size(dir.path() / "bomb.zip"), 300'000u);
    const auto started = std::chrono::steady_clock::now();
    const LogTree tree = zipped_tree(dir.path());
    EXPECT_EQ(tree.skipped_zip_entries, 17);
    EXPECT_TRUE(tree.sources.trials.empty());
    EXPECT_TRUE(tree.folders.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(read_summary_line(read_report_tree(tree, NOW)), "0 players, 0 sessions, 0 devices, 0 files read, 17 zip entries skipped");
}

// The good entry of a zip is read as a folder of its own; entries named with "..", an absolute
// path or backslashes and a link entry are not taken, and nothing is written anywhere.
TEST(ReportZips, only_entries_inside_the_zip_that_are_no_links_are_read) {
    TempDir dir;
    TempDir rows;
    write_bytes(rows.path() / "rows.csv", V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
    fs::create_directories(dir.path() / "centre");
    make_zip("paths", dir.path() / "centre" / "export.zip", quoted(rows.path() / "rows.csv"));
    const LogTree tree = zipped_tree(dir.path());
    ASSERT_EQ(tree.folders.size(), 1u);
    EXPECT_EQ(tree.folders[0].relative, "centre/export.zip/session_logs");
    ASSERT_EQ(tree.sources.trials.size(), 1u);
    EXPECT_EQ(tree.skipped_zip_entries, 0);
    const ReportData data = read_report_tree(tree, NOW);
    EXPECT_EQ(data.sessions.size(), 1u);
    EXPECT_EQ(data.files, (std::vector<std::string>{"centre/export.zip/session_logs/" + TRIALS_V4}));
    EXPECT_FALSE(fs::exists(dir.path() / TRIALS_V4));
    EXPECT_FALSE(fs::exists(dir.path() / "centre" / TRIALS_V4));
    EXPECT_FALSE(fs::exists("/tmp/" + TRIALS_V4));
    std::size_t entries = 0;
    for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "the folder and the zip alone";
}

// Bytes that are no zip, or a zip cut short, give an empty tree.
TEST(ReportZips, bytes_that_are_no_zip_give_nothing) {
    TempDir dir;
    TempDir rows;
    write_bytes(rows.path() / "rows.csv", V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
    make_zip("paths", dir.path() / "a.zip", quoted(rows.path() / "rows.csv"));
    const std::string whole = read_file(dir.path() / "a.zip");
    for (const std::string& bytes : {std::string(), std::string("PK\3\4 not a zip"), whole.substr(0, whole.size() / 2)}) {
        ZipBudget budget;
        const LogTree tree = read_log_zip(bytes, "a.zip", budget);
        EXPECT_TRUE(tree.folders.empty());
        EXPECT_EQ(budget.tree_left, MAX_TREE_UNPACKED_BYTES);
    }
}
