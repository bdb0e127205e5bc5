#include <gtest/gtest.h>

#include <string>

#include "report/page/page_parts.h"
#include "report/page/trend_sessions.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

// A session stopped after a few cards stays out of the lines: the accuracy chart joins the whole
// levels only, drawn filled when played to the end and hollow when stopped, and names the short one.
TEST(TrendSessions, a_session_of_fewer_cards_than_a_whole_level_is_listed_and_not_joined) {
    EXPECT_EQ(first_level_cards(), 10u);
    const std::string first = "2024-03-01T10:00:00", second = "2024-03-02T10:00:00", short_one = "2024-03-03T10:00:00",
                      last = "2024-03-04T10:00:00";
    const std::string trials =
        TRIAL_HEADER + level_one_rows(first) + level_one_rows(second) + v1_rows(short_one, 1, 3) + level_one_rows(last);
    const std::string sessions = SESSION_HEADER + session_row("completed", first, 10) +
                                 session_row("stopped", second, 10) + session_row("stopped", short_one, 3) +
                                 session_row("completed", last, 10);
    const std::string html = build_report_html(sessions, trials);

    const std::size_t chart = html.find("<svg class=\"session-chart\"");
    ASSERT_NE(chart, std::string::npos);
    const std::string accuracy = html.substr(chart, html.find("</svg>", chart) - chart);
    EXPECT_EQ(count_of(accuracy, "class=\"mark-completed\""), 2u);
    EXPECT_EQ(count_of(accuracy, "class=\"mark-stopped\""), 1u);
    // The line joins three points, the three whole levels, and no axis date is the short one's.
    const std::size_t line = accuracy.find("<polyline class=\"session-line\" points=\"");
    ASSERT_NE(line, std::string::npos);
    const std::string points = accuracy.substr(line, accuracy.find("\" fill", line) - line);
    EXPECT_EQ(count_of(points, ","), 3u) << points;
    EXPECT_EQ(accuracy.find(">03-03<"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"short-sessions\">짧게 멈춘 회차 1개는 첫 단계(10장)를 마치기 전에 멈춰, 선에 잇지 "
                        "않았습니다: 2024-03-03 10:00 (카드 3장)</p>"),
              std::string::npos);
}

// A player with only a few answers gets a short page with no empty chart: one line says why each
// is left out.
TEST(TrendSessions, a_player_with_a_few_answers_gets_no_empty_chart) {
    const std::string html = build_report_html("", TRIAL_HEADER + v1_rows("2024-03-03T10:00:00", 1, 5));
    for (const char* chart : {"session-chart", "perseveration-chart", "recovery-chart"}) {
        EXPECT_EQ(html.find(std::string("<svg class=\"") + chart), std::string::npos) << chart;
    }
    EXPECT_NE(html.find("첫 단계(10장)를 마친 회차가 아직 없어"), std::string::npos);
    EXPECT_NE(html.find("규칙이 바뀐 카드가 아직 없어"), std::string::npos);
    EXPECT_EQ(count_of(html, "class=\"mark-trial\""), 5u);
    // Nor the specialists' split by where the change came, nor the simulated players of no line.
    EXPECT_EQ(html.find("<table class=\"change-kinds\">"), std::string::npos);
    EXPECT_EQ(html.find("<table class=\"references\">"), std::string::npos);
    EXPECT_NE(html.find("<table class=\"measures\">"), std::string::npos);
}

// A session that took a stopped one up again at level 2 is no whole game: it stays out of the
// lines, the page names it with the level it started at, and it is never the whole game compared.
TEST(TrendSessions, a_session_taken_up_again_is_named_apart_and_never_a_whole_game) {
    TempDir logs;
    {
        GameHarness h({.log_dir = logs.path()});
        push_key(SDLK_SPACE);
        h.frames();
        while (h.game().state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
        push_key(SDLK_SPACE);
        h.frames();
        h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
        ASSERT_TRUE(h.game().flow.page_action("resume"));
        while (h.game().state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    const std::string html = report_html_from_dir(logs.path());
    const std::size_t chart = html.find("<svg class=\"session-chart\"");
    ASSERT_NE(chart, std::string::npos);
    const std::string accuracy = html.substr(chart, html.find("</svg>", chart) - chart);
    EXPECT_EQ(count_of(accuracy, "class=\"mark-stopped\""), 1u);
    EXPECT_NE(html.find("<p class=\"resumed-sessions\">멈춘 회차를 이어서 한 회차 1개는"), std::string::npos);
    EXPECT_NE(html.find(" · 2단계부터 이어서</p>"), std::string::npos);
    EXPECT_EQ(html.find("<p class=\"short-sessions\">"), std::string::npos);

    SessionSummary whole;
    whole.session_row = SessionRow{"completed", "2024-03-01T10:00:00", "2024-03-01T10:30:00", 1800, 237, 0};
    EXPECT_TRUE(completed(whole));
    SessionSummary resumed_to_the_end = whole;
    resumed_to_the_end.start_level = 3;
    EXPECT_FALSE(completed(resumed_to_the_end));
    EXPECT_FALSE(short_session(resumed_to_the_end));
    EXPECT_TRUE(trend_sessions({resumed_to_the_end}).empty());
}
