// The report's data of a tree: session rows joined to their own device's sessions, and sessions
// dated after now kept apart.
#include <gtest/gtest.h>

#include <string>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/page/player_page.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

// Two devices whose sessions started in the same second: each session row joins its own device's
// session, though the answer counts would pair them the other way round.
TEST(ReportData, session_rows_join_the_sessions_of_their_own_folder) {
    for (const bool with_ids : {true, false}) {
        SCOPED_TRACE(with_ids ? "version 3 rows" : "version 1 rows without session ids");
        TempDir dir;
        const auto trials = [&](int id, int answers) {
            return with_ids ? V3_HEADER + v3_rows(S1, id, 1, answers) : V1_HEADER + v1_rows(S1, 1, answers);
        };
        const std::string file = with_ids ? TRIALS_V3 : TRIALS_V1;
        write_bytes(dir.path() / "one" / file, trials(1, 2));
        write_bytes(dir.path() / "one" / SESSIONS, SESSION_HEADER + session_row("completed", S1, 3));
        write_bytes(dir.path() / "two" / file, trials(2, 3));
        write_bytes(dir.path() / "two" / SESSIONS, SESSION_HEADER + session_row("stopped", S1, 2));

        const ReportData data = read_report_tree(find_log_tree(dir.path()), NOW);
        ASSERT_EQ(data.sessions.size(), 2u);
        EXPECT_EQ(data.trial_skipped, 0);
        for (const SessionSummary& s : data.sessions) {
            ASSERT_TRUE(s.session_row) << s.device;
            EXPECT_EQ(s.session_row->status, s.device == "one" ? "completed" : "stopped") << s.device;
            EXPECT_EQ(s.cards, s.device == "one" ? 2u : 3u);
        }
    }
}

// A device whose clock was set years ahead: its session is listed apart, not taken for the newest.
TEST(ReportData, a_session_dated_after_now_is_shown_apart) {
    TempDir dir;
    const std::string future = "2030-01-01T08:00:00";
    write_bytes(dir.path() / "a" / TRIALS_V3, V3_HEADER + v3_rows(S1, 1, 1, 10) + v3_rows(future, 2, 1, 2));
    write_bytes(dir.path() / "a" / SESSIONS, SESSION_HEADER + session_row("completed", future, 2));
    write_bytes(dir.path() / "b" / TRIALS_V3, V3_HEADER + v3_rows(S2, 3, 1, 10));

    const ReportData data = read_report_tree(find_log_tree(dir.path()), NOW);
    ASSERT_EQ(data.sessions.size(), 2u);
    ASSERT_EQ(data.future_sessions.size(), 1u);
    EXPECT_EQ(data.future_sessions[0].started_at, future);
    EXPECT_EQ(data.future_sessions[0].device, "a");
    EXPECT_TRUE(data.future_sessions[0].session_row);
    EXPECT_EQ(data.latest_trials.size(), 10u) << "the newest session is b's";
    EXPECT_EQ(data.devices[0].last_played, S1);
    EXPECT_EQ(data.devices[0].sessions, 2u);
    EXPECT_EQ(read_summary_line(data), "0 players, 3 sessions, 2 devices, 3 files read");

    const std::string html = report_html(data);
    EXPECT_NE(html.find("<h2>날짜가 미래인 기록</h2>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>2030-01-01 08:00</td><td>a</td><td>끝까지 함</td><td>2</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("2024-05-02 10:00에 시작한 회차"), std::string::npos);
    EXPECT_EQ(count_of(html, "class=\"mark-completed\"") + count_of(html, "class=\"mark-stopped\""), 2u)
        << "the accuracy chart has a point for each of the two sessions";

    // Dated against a later now, it is an ordinary session, the newest.
    const ReportData later = read_report_tree(find_log_tree(dir.path()), {2031, 1, 1, 0, 0, 0});
    EXPECT_EQ(later.sessions.size(), 3u);
    EXPECT_TRUE(later.future_sessions.empty());
    EXPECT_EQ(later.latest_trials.size(), 2u);
}
