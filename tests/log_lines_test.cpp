// The log's lines: a line of any length costs one damaged line and bounded memory, wherever it
// falls in the pieces a file is read in.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "report/logs/log_lines.h"
#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/logs/row_readers.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

// Damaged lines, each put among the good rows: each costs itself and nothing more, however long
// it is and wherever it falls in the pieces that a file is read in.
TEST(LogLines, a_very_long_line_or_an_impossible_date_is_one_damaged_line) {
    const std::string commas(3'000'000, ',');
    const std::string long_row = A + "7,1,7,shape,color,1,빨강,별,2개,1,shape,1,,900,mouse," + std::string(2'000'000, 'x');
    struct Case {
        std::string name;
        std::string text;
    };
    const std::string good = joined(GOOD_TRIALS);
    for (const Case& c : {
             Case{"commas among rows", TRIAL_HEADER + joined({GOOD_TRIALS.begin(), GOOD_TRIALS.begin() + 4}) + commas +
                                           "\r\n" + joined({GOOD_TRIALS.begin() + 4, GOOD_TRIALS.end()})},
             Case{"a long row at the end, cut short", TRIAL_HEADER + good + long_row},
             Case{"a long line before the header", commas + "\n" + TRIAL_HEADER + good},
             Case{"no 31 February", TRIAL_HEADER + good + "2026-02-31T10:00:00,1,1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n"},
         }) {
        SCOPED_TRACE(c.name);
        const LogRead<TrialRecord> read = read_trial_log(c.text);
        EXPECT_EQ(read.rows.size(), GOOD_TRIALS.size());
        EXPECT_EQ(read.skipped, 1);
        // From a file, read a piece at a time, the page counts the same.
        TempDir dir;
        write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", c.text);
        const std::string html = report_html_from_dir(dir.path());
        EXPECT_NE(html.find("회차 2개, 카드 9장"), std::string::npos);
        EXPECT_NE(html.find("건너뛴 줄: 1줄 (회차 기록 0줄, 카드 기록 1줄)"), std::string::npos);
    }

    const LogRead<SessionRow> sessions = read_session_log(
        SESSION_HEADER + "zemmik_69_trivane,completed,2026-02-31T10:00:00,2026-02-31T10:05:00,300,ko,0,1,2,0,0,1\r\n" +
        "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n" +
        std::string(3'000'000, 'z') + "\r\n");
    EXPECT_EQ(sessions.rows.size(), 1u);
    EXPECT_EQ(sessions.skipped, 2);
}

// A 20 MB line of commas among the rows costs one damaged line and little memory: the reader is
// run in a child process whose address space may grow by far less than the line.
TEST(LogLines, a_line_of_twenty_megabytes_is_read_in_bounded_memory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    write_bytes(dir.path() / TRIALS_V3,
                V3_HEADER + v3_rows(S1, 1, 1, 3) + std::string(20 << 20, ',') + "\r\n" + v3_rows(S1, 1, 4, 6));
    const LogTree tree = find_log_tree(dir.path());
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        long long size_kb = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmSize:")) size_kb = std::stoll(line.substr(7));
        }
        const rlim_t limit = static_cast<rlim_t>(size_kb + 12 * 1024) * 1024;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        // The child leaves at once whatever happens, so that it never goes on to the other tests.
        try {
            const ReportData data = read_report_tree(tree, NOW);
            ::_exit(data.sessions.size() == 1 && data.sessions[0].cards == 6 && data.trial_skipped == 1 ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

namespace {

// The lines a splitter hands on, with their flags, for a text fed in pieces of `piece` bytes.
std::vector<std::tuple<std::string, bool, bool>> lines_in_pieces(std::string_view text, std::size_t piece) {
    struct Lines {
        std::vector<std::tuple<std::string, bool, bool>> lines;
        void operator()(std::string_view line, bool complete, bool cut) { lines.emplace_back(line, complete, cut); }
    } lines;
    LineSplitter<Lines> splitter(lines);
    for (std::size_t at = 0; at < text.size(); at += piece) splitter.feed(text.substr(at, piece));
    splitter.finish();
    return lines.lines;
}

}  // namespace

// A byte-order mark cut by the pieces is still no part of the first line, and bytes that only
// begin like one are text (the first case is the fuzzer's finding, tests/data/fuzz/).
TEST(LogLines, a_byte_order_mark_cut_by_the_pieces_is_taken_off_as_a_whole_one_is) {
    std::ifstream finding(TRIVANE_TEST_DATA_DIR "/fuzz/session_log_mark_cut_by_pieces.bin", std::ios::binary);
    const std::string found((std::istreambuf_iterator<char>(finding)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(found.empty());
    for (const std::string& text : {found.substr(1), "\xEF\xBB\xBF" + SESSION_HEADER, std::string("\xEF\xBB"),
                                    std::string("\xEF\xBBx\r\ny"), std::string("\xEF")}) {
        SCOPED_TRACE(text);
        const auto whole = lines_in_pieces(text, text.size());
        for (std::size_t piece = 1; piece <= 4; ++piece) EXPECT_EQ(lines_in_pieces(text, piece), whole) << piece;
    }
    EXPECT_EQ(std::get<0>(lines_in_pieces("\xEF\xBB\xBF" + SESSION_HEADER, 1).front()) + "\r\n", SESSION_HEADER);
    EXPECT_EQ(read_session_log("\xEF\xBB\xBF" + SESSION_HEADER).skipped, 0);
}
