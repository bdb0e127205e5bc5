// The results page written beside the logs, from a directory and from the two files, and a page per player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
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

TEST(ReportPage, write_report_leaves_the_logs_alone_and_the_page_is_self_contained) {
    TempDir dir;
    const std::string trials =
        TRIAL_HEADER + joined(GOOD_TRIALS) + level_one_rows("2024-03-07T10:00:00") + "2024-03-07T10:00:00,1,11,2,1,sh";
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

TEST(ReportPage, the_page_from_a_directory_is_the_page_of_its_two_files) {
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

// A session chart's dates carry the year when its sessions span more than one calendar year.
TEST(ReportPage, a_chart_across_years_dates_its_sessions_with_the_year) {
    for (const auto& [second, labels] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"2025-12-30T10:00:00", {">12-29<", ">12-30<"}},
             {"2026-01-02T10:00:00", {">25.12.29<", ">26.01.02<"}}}) {
        const std::string trials =
            V1_HEADER + level_one_rows("2025-12-29T10:00:00") + level_one_rows(second);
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

// The page of the player coded NONE and the page of the sessions without a code are two files
// even on a disk that does not tell capitals from small letters, each linked from the index.
TEST(ReportPlayers, the_page_of_sessions_without_a_code_is_never_a_codes_page) {
    GameHarness h({.overlay = true});
    for (const char* player : {"NONE", ""}) {
        h.page().session = PageSessionChoice{player, "", ""};
        h.act("start");
        h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    ASSERT_TRUE(write_report(h.logs.path()));
    const auto lower = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    const std::filesystem::path coded = player_report_path(h.logs.path(), GAME_KEY, "NONE");
    const std::filesystem::path no_code = player_report_path(h.logs.path(), GAME_KEY, "");
    EXPECT_EQ(coded.filename(), "zemmik_69_trivane_report_NONE.html");
    EXPECT_NE(lower(coded.filename().string()), lower(no_code.filename().string()));
    const std::string index = file_text(report_path(h.logs.path(), GAME_KEY));
    for (const auto& page : {coded, no_code}) {
        EXPECT_NE(index.find("href=\"" + page.filename().string() + "\""), std::string::npos) << page;
        EXPECT_NE(file_text(page).find("회차 1개, 카드 1장"), std::string::npos) << page;
    }
    EXPECT_NE(file_text(coded).find("이용자 NONE"), std::string::npos);
}

// Codes are read in capitals wherever they come from, so no two pages are one file on a disk that
// does not tell capitals from small letters: NONE and none are one player, A7K2 and a7k2 another
// (in a log written by hand), and the sessions without a code have a page of their own.
TEST(ReportPlayers, page_names_stay_apart_where_capitals_and_small_letters_are_one) {
    TempDir logs;
    struct Case {
        std::string code;
        std::string start;
        std::string page;
    };
    const std::vector<Case> cases{{"NONE", S1, "zemmik_69_trivane_report_NONE.html"},
                                  {"none", S2, "zemmik_69_trivane_report_NONE.html"},
                                  {"A7K2", S3, "zemmik_69_trivane_report_A7K2.html"},
                                  {"a7k2", S4, "zemmik_69_trivane_report_A7K2.html"},
                                  {"", S4, "zemmik_69_trivane_report_no-code.html"}};
    std::string rows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rows += v4_rows(cases[i].start, static_cast<int>(i) + 1, 1, 1, cases[i].code);
    }
    write_bytes(logs.path() / TRIALS_V4, V4_HEADER + rows);
    ASSERT_TRUE(write_report(logs.path()));

    const auto folded = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    std::vector<std::string> pages;
    std::set<std::string> folded_pages;
    for (const auto& entry : fs::directory_iterator(logs.path())) {
        if (entry.path().extension() != ".html") continue;
        pages.push_back(entry.path().filename().string());
        folded_pages.insert(folded(pages.back()));
    }
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"zemmik_69_trivane_report.html", "zemmik_69_trivane_report_A7K2.html",
                                               "zemmik_69_trivane_report_NONE.html",
                                               "zemmik_69_trivane_report_no-code.html"}));
    EXPECT_EQ(folded_pages.size(), pages.size());
    const std::string index = file_text(report_path(logs.path(), GAME_KEY));
    for (const Case& c : cases) {
        const fs::path page = player_report_path(logs.path(), GAME_KEY, c.code);
        EXPECT_EQ(page.filename().string(), c.page) << c.code;
        EXPECT_NE(index.find("href=\"" + c.page + "\""), std::string::npos) << c.code;
        EXPECT_NE(file_text(page).find(c.code.empty() ? "회차 1개" : "회차 2개"), std::string::npos) << c.code;
    }
}

// Sessions that name players give an index and a page per player, each page holding only that
// player's sessions and the newest one's answers card by card, also when it is not the newest
// of all; the browser's one page holds the index and every player's part.
TEST(ReportPage, each_player_gets_a_page_of_their_own_sessions_linked_from_an_index) {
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
