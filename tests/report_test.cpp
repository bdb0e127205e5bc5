#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/reference_players.h"
#include "report/report_charts.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

TEST(Report, empty_and_missing_files_give_a_page_without_marks) {
    for (const auto& [sessions, trials] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {SESSION_HEADER, TRIAL_HEADER}, {"\r\n\r\n", "\xEF\xBB\xBF"}}) {
        const std::string html = build_report_html(sessions, trials);
        EXPECT_NE(html.find("건너뛴 줄: 0줄"), std::string::npos);
        EXPECT_NE(html.find("아직 보여 드릴 카드 기록이 없습니다"), std::string::npos);
        EXPECT_EQ(count_of(html, "mark-"), 0u);
    }
}

TEST(Report, write_report_leaves_the_logs_alone_and_the_page_is_self_contained) {
    TempDir dir;
    const std::string trials = TRIAL_HEADER + joined(GOOD_TRIALS) + "2024-03-06T10:00:00,1,4,1,4,sh";
    const std::string sessions =
        SESSION_HEADER + "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n";
    write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", trials);
    write_bytes(dir.path() / "zemmik_69_trivane_sessions.csv", sessions);

    const auto written = write_report(dir.path());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, dir.path() / "zemmik_69_trivane_report.html");
    EXPECT_EQ(read_file(dir.path() / "zemmik_69_trivane_trials.csv"), trials);
    EXPECT_EQ(read_file(dir.path() / "zemmik_69_trivane_sessions.csv"), sessions);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 3u);

    const std::string html = read_file(*written);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<html lang=\"ko\">"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<svg class=\"session-chart\""), std::string::npos);
    for (const char* outside : {"<script", "http://", "https://", "<link", "url(", "@import", "src="}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
    EXPECT_NE(html.find("건너뛴 줄: 1줄"), std::string::npos);

    // A directory that cannot be made: nothing written, no crash.
    const fs::path blocker = dir.path() / "blocker";
    write_bytes(blocker, "x");
    EXPECT_FALSE(write_report(blocker / "logs"));
}

TEST(Report, the_page_from_a_directory_is_the_page_of_its_two_files) {
    const std::string trials = TRIAL_HEADER + joined(GOOD_TRIALS);
    const std::string sessions =
        SESSION_HEADER + "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n";
    // Which of the two files exist; a missing one reads as an empty file.
    for (const auto& [with_sessions, with_trials] :
         std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << "sessions " << with_sessions << ", trials " << with_trials);
        TempDir dir;
        if (with_sessions) write_bytes(dir.path() / "zemmik_69_trivane_sessions.csv", sessions);
        if (with_trials) write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", trials);
        // Logs of another game in the same directory are not read.
        write_bytes(dir.path() / "other_game_trials.csv", trials);

        const std::string page = report_html_from_dir(dir.path());
        EXPECT_EQ(page, build_report_html(with_sessions ? sessions : "", with_trials ? trials : ""));
        EXPECT_EQ(page.find("회차 2개, 카드 9장") != std::string::npos, with_trials);
        EXPECT_EQ(page.find("끝까지 함") != std::string::npos, with_sessions && with_trials);
        // The native tool saves the same page that the browser build is handed.
        const auto written = write_report(dir.path());
        ASSERT_TRUE(written);
        EXPECT_EQ(read_file(*written), page);
    }
}

TEST(Report, says_it_gives_no_norms_and_no_diagnosis_and_marks_the_simulated_players) {
    const std::string html = build_report_html("", joined(GOOD_TRIALS));
    EXPECT_NE(html.find("진단이나 검사 결과가 아닙니다"), std::string::npos);
    EXPECT_NE(html.find("규준이 아니며"), std::string::npos);
    for (ReferencePlayer player : REFERENCE_PLAYERS) {
        EXPECT_NE(html.find(std::string("<tr><th scope=\"row\">") + reference_player_name(player) + "</th>"),
                  std::string::npos)
            << reference_player_name(player);
    }
    EXPECT_EQ(count_of(html, "class=\"reference-line\""), 3u + 1u);  // accuracy: three; perseveration: random only
    EXPECT_EQ(count_of(html, "class=\"recovery-line\""), 3u);
}

// The newest session's headline measures come with their precision, and against the newest whole
// session before it a change within measurement error reads as none. A: four cards all right; B:
// four all on the pile that shares nothing.
TEST(Report, the_newest_whole_session_is_compared_within_measurement_error) {
    std::string trials = TRIAL_HEADER;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        trials += A + n + ",1," + n + ",color,,,빨강,세모,2개,0,color,1,,800,mouse\r\n";
        trials += B + n + ",1," + n + ",color,,,빨강,세모,2개,3,none,0,unique,800,mouse\r\n";
    }
    struct Case {
        const char *a_status, *b_status;
        const char* says;
    };
    for (const Case& c : {Case{"completed", "completed", "<td class=\"headline-change\">100%p 낮아짐</td>"},
                          Case{"completed", "stopped", "끝까지 하지 않아 앞선 회차와 견주지 않습니다"},
                          Case{"stopped", "completed", "끝까지 한 앞선 회차가 없어 견주지 않습니다"}}) {
        SCOPED_TRACE(c.says);
        const std::string sessions =
            SESSION_HEADER + "zemmik_69_trivane," + c.a_status + ",2024-03-05T09:30:05,2024-03-05T09:40:05,600,ko,1,4,0,0,0,4\r\n" +
            "zemmik_69_trivane," + c.b_status + ",2024-03-06T10:00:00,2024-03-06T10:10:00,600,ko,1,0,4,0,0,0\r\n";
        const std::string html = build_report_html(sessions, trials);
        EXPECT_NE(html.find(c.says), std::string::npos);
        // B's accuracy with its precision; its error counts are within error of A's zero only when compared.
        EXPECT_NE(html.find("<td class=\"headline-value\">0% ± " + percent(headline_precision(Headline::Accuracy).sd)),
                  std::string::npos);
        const bool compared = std::string(c.a_status) == "completed" && std::string(c.b_status) == "completed";
        EXPECT_EQ(count_of(html, "변화 없음 (측정 오차 이내)"), compared ? 2u : 0u);  // Nelson's and the persisted principle's 0
    }
}

TEST(Report, weeks_start_on_monday) {
    for (const auto& [iso, monday] : std::vector<std::pair<std::string, std::string>>{
             {"2024-03-05T09:30:05", "2024-03-04"}, {"2024-03-04T00:00:00", "2024-03-04"},
             {"2024-03-03T23:59:59", "2024-02-26"}, {"2021-01-01T10:00:00", "2020-12-28"},
             {"2024-02-29T10:00:00", "2024-02-26"}}) {
        EXPECT_EQ(week_start(iso), monday) << iso;
    }
}

// Many sessions: the charts show a point per week, or per month when the weeks are too many; the
// tables show the newest sessions one by one and sum the older ones by month.
TEST(Report, many_sessions_are_charted_by_week_or_month_and_the_older_ones_summed_by_month) {
    // 70 sessions of two right answers, `step` days apart from Monday 2024-01-01.
    const auto sessions_every = [](int step) {
        std::string text = TRIAL_HEADER;
        for (int i = 0; i < 70; ++i) {
            char start[64];
            std::tm day{};
            day.tm_year = 124;
            day.tm_mday = 1 + i * step;
            day.tm_hour = 12;
            std::mktime(&day);
            std::snprintf(start, sizeof start, "%04d-%02d-%02dT10:00:00,1,", day.tm_year + 1900, day.tm_mon + 1,
                          day.tm_mday);
            text += std::string(start) + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n" + start +
                    "2,1,2,color,,,파랑,별,3개,1,color,1,,700,mouse\r\n";
        }
        return text;
    };
    // Daily: ten weeks. Weekly: 70 weeks, 2024-01 to 2025-04, so 16 months.
    for (const auto& [step, points] : std::vector<std::pair<int, std::size_t>>{{1, 10}, {7, 16}}) {
        SCOPED_TRACE(step);
        const std::string html = build_report_html("", sessions_every(step));
        EXPECT_EQ(count_of(html, "class=\"mark-period\""), points);
        EXPECT_EQ(count_of(html, "class=\"mark-completed\"") + count_of(html, "class=\"mark-stopped\""), 0u);
        EXPECT_NE(html.find("회차 70개, 카드 140장"), std::string::npos);
    }
    // The 20 oldest daily sessions fall in January: one month row after 50 rows and 100 rows.
    const std::string daily = build_report_html("", sessions_every(1));
    EXPECT_EQ(count_of(daily, "<tr><td>"), 50u + 100u + 1u);
    EXPECT_NE(daily.find("<tr><td>2024-01</td><td>20 (0)</td><td>40</td><td>100% (40)</td><td>0</td></tr>"),
              std::string::npos);
}

// A session chart's dates carry the year when its sessions span more than one calendar year.
TEST(Report, a_chart_across_years_dates_its_sessions_with_the_year) {
    for (const auto& [second, labels] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"2025-12-30T10:00:00", {">12-29<", ">12-30<"}},
             {"2026-01-02T10:00:00", {">25.12.29<", ">26.01.02<"}}}) {
        const std::string trials =
            V1_HEADER + v1_rows("2025-12-29T10:00:00", 1, 2) + v1_rows(second, 1, 2);
        const std::string html = build_report_html("", trials);
        for (const std::string& label : labels) EXPECT_EQ(count_of(html, label), 2u) << second << label;
    }
}

namespace {

// How many times `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Sessions that name players give an index and a page per player, each page holding only that
// player's sessions and the newest one's answers card by card, also when it is not the newest
// of all; the browser's one page holds the index and every player's part.
TEST(ReportPlayers, each_player_gets_a_page_of_their_own_sessions_linked_from_an_index) {
    GameHarness h({.overlay = true});
    for (const auto& [player, answers] : {std::pair{"P1", 3}, std::pair{"P2", 2}, std::pair{"P1", 2}}) {
        h.page().session = PageSessionChoice{player, "", ""};
        h.act("start");
        for (int i = 0; i < answers; ++i) h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    ASSERT_TRUE(write_report(h.logs.path()));

    const std::string index = file_text(report_path(h.logs.path(), GAME_KEY));
    for (const char* page : {"zemmik_69_trivane_report_P1.html", "zemmik_69_trivane_report_P2.html"}) {
        EXPECT_NE(index.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
    }
    EXPECT_FALSE(std::filesystem::exists(player_report_path(h.logs.path(), GAME_KEY, "")));
    struct Expected {
        const char* code;
        const char* summary;
        std::size_t newest_cards;
    };
    for (const Expected& e : {Expected{"P1", "회차 2개, 카드 5장", 2}, Expected{"P2", "회차 1개, 카드 2장", 2}}) {
        const std::string page = file_text(player_report_path(h.logs.path(), GAME_KEY, e.code));
        EXPECT_NE(page.find(std::string("이용자 ") + e.code), std::string::npos) << e.code;
        EXPECT_NE(page.find(e.summary), std::string::npos) << e.code;
        EXPECT_EQ(occurrences(page, "class=\"mark-trial\""), e.newest_cards) << e.code;
        EXPECT_NE(page.find("@media print"), std::string::npos) << e.code;
    }

    const std::string book = report_html_from_dir(h.logs.path());
    EXPECT_NE(book.find("href=\"#player-P2\""), std::string::npos);
    EXPECT_EQ(occurrences(book, "<section class=\"player-page\""), 2u);
}
