/*
 * Builds report pages from log text held in memory and searches the returned HTML for fixed
 * pieces. Each test passes session text and trial text to build_report_html, then checks the
 * string with find or counts matches with count_of. The Korean phrases are matched exactly, so
 * rewording them in the report means changing them here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/page/reference_lines.h"
#include "report/reference_players.h"
#include "report/report_page.h"
#include "support/log_texts.h"

TEST(PlayerPage, empty_and_missing_files_give_a_page_without_marks) {
    // Three ways to hold no records: empty text, headers alone, and blank lines beside a lone
    // UTF-8 byte order mark.
    for (const auto& [sessions, trials] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {SESSION_HEADER, TRIAL_HEADER}, {"\r\n\r\n", "\xEF\xBB\xBF"}}) {
        const std::string html = build_report_html(sessions, trials);
        // Headers, blank lines and the byte order mark must not count as skipped lines.
        EXPECT_NE(html.find("건너뛴 줄: 0줄"), std::string::npos);
        EXPECT_NE(html.find("아직 보여 드릴 카드 기록이 없습니다"), std::string::npos);
        EXPECT_EQ(count_of(html, "mark-"), 0u);
    }
}

TEST(PlayerPage, says_it_gives_no_norms_and_no_diagnosis_and_marks_the_simulated_players) {
    const std::string html =
        build_report_html("", TRIAL_HEADER + level_one_rows("2024-03-05T09:30:05") + level_one_rows("2024-03-06T10:00:00"));
    EXPECT_NE(html.find("진단이나 검사 결과가 아닙니다"), std::string::npos);
    EXPECT_NE(html.find("규준이 아니며"), std::string::npos);
    for (ReferencePlayer player : REFERENCE_PLAYERS) {
        // Matching the whole row heading means a name found only in running text does not count.
        EXPECT_NE(html.find(std::string("<tr><th scope=\"row\">") + reference_player_name(player) + "</th>"),
                  std::string::npos)
            << reference_player_name(player);
    }
    EXPECT_EQ(count_of(html, "class=\"reference-line\""), 3u + 1u);  // accuracy: three; perseveration: random only
    EXPECT_EQ(count_of(html, "class=\"recovery-line\""), 3u);
}

// A player of a few answers, with no whole level, gets a short page: the glossary folds under its
// heading (paper leaves it shut) and the closing words stay in view; a whole level opens it.
TEST(PlayerPage, the_glossary_folds_on_the_page_of_a_few_answers) {
    const std::string closing = "이 게임은 규준 점수, 나이별 비교, 검사 결과를 내지 않습니다";
    const std::string few = build_report_html("", TRIAL_HEADER + v1_rows("2024-03-05T09:30:05", 1, 5));
    // The folded and open glossaries exclude each other, so both pages are checked for one form
    // once and the other not at all.
    EXPECT_EQ(count_of(few, "<details class=\"glossary\"><summary>낱말 풀이</summary>"), 1u);
    EXPECT_EQ(count_of(few, "<h2>낱말 풀이</h2>"), 0u);
    EXPECT_GT(few.find(closing), few.find("</details>"));
    EXPECT_NE(few.find("class=\"runs-on\""), std::string::npos);
    const std::string whole = build_report_html("", TRIAL_HEADER + level_one_rows("2024-03-05T09:30:05"));
    EXPECT_EQ(count_of(whole, "<h2>낱말 풀이</h2>"), 1u);
    EXPECT_EQ(count_of(whole, "<details class=\"glossary\">"), 0u);
    EXPECT_NE(whole.find(closing), std::string::npos);
}
