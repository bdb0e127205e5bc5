// The built trivane-report on hostile trees: each case's tree is made in a temporary folder, the
// program runs on it under a time limit, and its summary line and its pages are checked, the
// pages byte by byte for UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/device_id.h"
#include "shared/utf8.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

namespace {

// A folder name of 250 bytes: a chain of them soon passes the system's path limit.
const std::string LONG_NAME(250, 'd');
// Folders in the chain, enough to pass a 4096-byte path limit from any temporary folder.
constexpr int CHAIN = 20;

// Makes a chain of CHAIN folders named LONG_NAME under `root`, through open folders (a path
// that long cannot be named whole), with a trial log at its bottom.
void make_deep_chain(const fs::path& root) {
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    for (int i = 0; i < CHAIN; ++i) {
        ASSERT_EQ(::mkdirat(dir, LONG_NAME.c_str(), 0700), 0);
        const int next = ::openat(dir, LONG_NAME.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(next, 0);
        dir = next;
    }
    const int file = ::openat(dir, TRIALS_V4.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string rows = V4_HEADER + v4_rows(S1, 1, 1, 2, "KIM");
    EXPECT_EQ(::write(file, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
    ::close(file);
    ::close(dir);
}

// Removes the chain that make_deep_chain made, bottom first, which a path-based removal cannot.
void remove_deep_chain(const fs::path& root) {
    std::vector<int> dirs{::open(root.c_str(), O_RDONLY | O_DIRECTORY)};
    while (dirs.back() >= 0 && static_cast<int>(dirs.size()) <= CHAIN) {
        dirs.push_back(::openat(dirs.back(), LONG_NAME.c_str(), O_RDONLY | O_DIRECTORY));
    }
    if (dirs.back() >= 0) ::unlinkat(dirs.back(), TRIALS_V4.c_str(), 0);
    for (std::size_t i = dirs.size() - 1; i > 0; --i) {
        if (dirs[i] >= 0) ::close(dirs[i]);
        if (dirs[i - 1] >= 0) ::unlinkat(dirs[i - 1], LONG_NAME.c_str(), AT_REMOVEDIR);
    }
    if (dirs[0] >= 0) ::close(dirs[0]);
}

// Whether every byte of text belongs to well-formed UTF-8.
bool is_utf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (next_code_point(text, at) == REPLACEMENT_CHARACTER && text.compare(start, at - start, "\xEF\xBF\xBD") != 0) {
            return false;
        }
    }
    return true;
}

// What the program (by default the built one) wrote on standard output and its exit status;
// `timeout` ends it (status 124) when it takes longer than half a minute.
std::pair<std::string, int> run_report(const std::string& arguments, const fs::path& temporary,
                                       const std::string& program = TRIVANE_REPORT_PROGRAM) {
    const std::string command = "TMPDIR='" + temporary.string() + "' timeout 30 " + program + " " + arguments;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {"", -1};
    std::string out;
    char buffer[512];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Every file under a folder, by its path below it; none for a missing folder.
std::vector<fs::path> files_under(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(dir));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One hostile tree: how it is made, what the summary line says, and what the index must hold.
struct HostileTree {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string summary;
    std::vector<std::string> on_index;
};

}  // namespace

// Each tree is read whole within the time limit, its summary says what was left unread, the
// index says it too, every page is UTF-8 and the temporary folder takes nothing.
TEST(ReportProgram, hostile_trees_are_read_in_bounded_time_and_say_what_was_left_unread) {
    const std::vector<HostileTree> trees{
        {"a FIFO as the device id file and as a log",
         [](const fs::path& root) {
             write_bytes(root / "tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
             ASSERT_EQ(::mkfifo((root / "tablet" / DEVICE_ID_FILE_NAME).c_str(), 0600), 0);
             ASSERT_EQ(::mkfifo((root / "tablet" / TRIALS_V3).c_str(), 0600), 0);
         },
         "1 player, 1 session, 1 device, 1 file read", {}},
        {"a folder whose name is not UTF-8, and markup in a name",
         [](const fs::path& root) {
             write_bytes(root / "\xFF\xFE-tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
             write_bytes(root / "<b>tablet" / TRIALS_V4, V4_HEADER + v4_rows(S2, 2, 1, 3, "LEE"));
         },
         "2 players, 2 sessions, 2 devices, 2 files read", {"\\xFF\\xFE-tablet", "&lt;b&gt;tablet"}},
        {"a folder past the system's path limit",
         [](const fs::path& root) {
             write_bytes(root / "tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
             make_deep_chain(root);
         },
         "1 player, 1 session, 1 device, 1 file read, 1 folder not entered", {"열 수 없는 폴더 1개"}},
        {"damaged lines with player codes",
         [](const fs::path& root) {
             std::string damaged;
             for (int i = 0; i < 50; ++i) damaged += S1 + ",1,cut off\r\n";
             write_bytes(root / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM") + damaged + v4_rows(S2, 2, 1, 2, "LEE"));
         },
         "2 players, 2 sessions, 1 device, 1 file read, 50 damaged lines skipped", {"건너뛴 줄: 50줄"}},
        {"a zip bomb of shared payload",
         [](const fs::path& root) {
             write_bytes(root / "tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
             const std::string command = "python3 '" + std::string(TRIVANE_TEST_DATA_DIR) +
                                         "/../support/hostile_zip.py' bomb '" + (root / "bomb.zip").string() +
                                         "' 16 268435456";
             ASSERT_EQ(std::system(command.c_str()), 0);
         },
         "1 player, 1 session, 1 device, 1 file read, 16 zip entries skipped", {"zip 파일과 그 안의 기록 16개"}},
        {"links: a loop, to /etc, to /dev/zero as a log, dangling",
         [](const fs::path& root) {
             write_bytes(root / "tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
             fs::create_directory_symlink(root, root / "tablet" / "loop");
             fs::create_directory_symlink("/etc", root / "etc");
             fs::create_symlink("/dev/zero", root / "tablet" / TRIALS_V3);
             fs::create_symlink(root / "gone", root / "tablet" / SESSIONS);
         },
         "1 player, 1 session, 1 device, 1 file read", {}},
    };
    for (const HostileTree& tree : trees) {
        SCOPED_TRACE(tree.name);
        TempDir root;
        TempDir temporary;
        tree.make(root.path());
        const fs::path pages = temporary.path() / "pages";
        const auto [out, status] =
            run_report("--pages '" + pages.string() + "' '" + root.path().string() + "'", temporary.path());
        remove_deep_chain(root.path());
        EXPECT_EQ(status, 0) << out;
        const fs::path index = pages / "zemmik_69_trivane_report.html";
        EXPECT_EQ(out, index.string() + "\n" + tree.summary + "\n");
        const std::string html = read_file(index);
        for (const std::string& part : tree.on_index) EXPECT_NE(html.find(part), std::string::npos) << part;
        std::size_t written = 0;
        for (const fs::directory_entry& page : fs::directory_iterator(pages)) {
            EXPECT_TRUE(is_utf8(read_file(page.path()))) << page.path();
            ++written;
        }
        EXPECT_GE(written, 1u);
        EXPECT_EQ(std::distance(fs::directory_iterator(temporary.path()), fs::directory_iterator()), 1)
            << "the temporary folder holds the pages alone";
    }
}

// With no folder given, as the desktop's 결과 보기 runs it: one session whose answers were split
// between the log folder beside the program and the data folder's session_logs is read as one
// session with all six answers, and the pages go into the data folder's results, never into
// either session_logs; the dataset of both folders given holds the same session.
TEST(ReportProgram, with_no_folder_both_log_folders_are_read_and_the_pages_go_into_the_data_folder) {
    TempDir temporary;
    const fs::path program = temporary.path() / "program" / "trivane-report";
    fs::create_directories(program.parent_path());
    fs::copy_file(TRIVANE_REPORT_PROGRAM, program);
    const fs::path logs = program.parent_path() / "session_logs";
    const fs::path data = temporary.path() / "data" / "Trivane" / "Trivane";
    const fs::path fallback = data / "session_logs";
    write_bytes(logs / DEVICE_ID_FILE_NAME, "abcdefgh1234\n");
    write_bytes(logs / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 4, "KIM"));
    write_bytes(fallback / DEVICE_ID_FILE_NAME, "abcdefgh1234\n");
    write_bytes(fallback / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 5, 6, "KIM"));
    write_bytes(fallback / SESSIONS, SESSION_HEADER + session_row("completed", S1, 6));
    const std::vector<fs::path> logs_before = files_under(logs), fallback_before = files_under(fallback);
    const std::string environment = "HOME='" + temporary.path().string() + "' XDG_DATA_HOME='" +
                                    (temporary.path() / "data").string() + "' ";
    const auto [out, status] = run_report("", temporary.path(), "env " + environment + "'" + program.string() + "'");
    ASSERT_EQ(status, 0) << out;
    const fs::path index = data / "results" / "zemmik_69_trivane_report.html";
    EXPECT_EQ(out, index.string() + "\n1 player, 1 session, 1 device, 3 files read\n");
    EXPECT_EQ(files_under(logs), logs_before);
    EXPECT_EQ(files_under(fallback), fallback_before);
    EXPECT_NE(read_file(index).find(fallback.string()), std::string::npos) << "the page names both folders";
    EXPECT_NE(read_file(data / "results" / "zemmik_69_trivane_report_KIM.html").find("회차 1개, 카드 6장"),
              std::string::npos);
    // The dataset joins the same folders given on the command line, the second one twice.
    const fs::path dataset = temporary.path() / "dataset";
    const auto [exported, export_status] = run_report(
        "--export '" + dataset.string() + "' '" + logs.string() + "' '" + fallback.string() + "' '" +
            (fallback / ".").string() + "'",
        temporary.path());
    ASSERT_EQ(export_status, 0) << exported;
    EXPECT_EQ(exported, dataset.string() + "\n1 sessions, 6 trial rows, 0 trial lines skipped\n");
}
