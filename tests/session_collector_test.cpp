// The session collector: rows out of order or spread over files summed as the rows in order, and
// the newest session's answers kept whatever the session file says.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

// The report sums each session as its rows come; however the rows are spread over the file or
// over numbered files, the page is the page of the rows in order.
TEST(SessionCollector, rows_out_of_order_or_spread_over_files_give_the_page_of_the_rows_in_order) {
    const std::string in_order = build_report_html("", TRIAL_HEADER + joined(GOOD_TRIALS));
    const auto pick = [](std::initializer_list<std::size_t> order) {
        std::vector<std::string> lines;
        for (const std::size_t i : order) lines.push_back(GOOD_TRIALS[i]);
        return lines;
    };
    // Session A is rows 0-5, B rows 6-8.
    for (const auto& [name, lines] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"reversed", pick({8, 7, 6, 5, 4, 3, 2, 1, 0})},
             {"interleaved", pick({0, 6, 1, 7, 2, 8, 3, 4, 5})},
             {"A comes back after B", pick({0, 1, 2, 6, 7, 8, 3, 4, 5})},
             {"B comes back after A", pick({6, 0, 1, 2, 3, 4, 5, 7, 8})},
             {"one row out of place", pick({0, 1, 3, 2, 4, 5, 6, 7, 8})}}) {
        EXPECT_EQ(build_report_html("", TRIAL_HEADER + joined(lines)), in_order) << name;
    }

    // A's rows go on in a numbered sibling after B's; the latest session, B, is split too.
    TempDir dir;
    write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", TRIAL_HEADER + joined(pick({0, 1, 2, 6, 7})));
    write_bytes(dir.path() / "zemmik_69_trivane_trials.2.csv", TRIAL_HEADER + joined(pick({3, 4, 5, 8})));
    EXPECT_EQ(report_html_from_dir(dir.path()), in_order);
}

// The newest session's answers are kept only once the session file says no later session has
// any; a session file that names a later one (its trial rows lost) costs a second reading, not
// the strip.
TEST(SessionCollector, the_newest_sessions_strip_stands_whatever_the_session_file_says) {
    const std::string sessions =
        SESSION_HEADER + "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n";
    const std::string later =
        sessions + "zemmik_69_trivane,stopped,2024-03-09T10:00:00,2024-03-09T10:01:00,60,ko,0,2,1,0,0,2\r\n";
    for (const std::string& file : {std::string(), sessions, later}) {
        const std::string html = build_report_html(file, TRIAL_HEADER + joined(GOOD_TRIALS));
        // B's three answers and its one change.
        EXPECT_EQ(count_of(html, "class=\"mark-trial\""), 3u) << file;
        EXPECT_EQ(count_of(html, "class=\"mark-switch\""), 1u) << file;
    }
}
