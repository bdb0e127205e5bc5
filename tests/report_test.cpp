#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/report_logs.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/report_fixtures.h"

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The same unquoted CRLF lines with their columns in reverse order and an unknown "note"
// column second.
std::string reversed_with_note(const std::string& text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        std::vector<std::string> fields;
        for (std::size_t from = start;;) {
            const std::size_t comma = text.find(',', from);
            if (comma == std::string::npos || comma > end) {
                fields.push_back(text.substr(from, end - from));
                break;
            }
            fields.push_back(text.substr(from, comma - from));
            from = comma + 1;
        }
        std::reverse(fields.begin(), fields.end());
        fields.insert(fields.begin() + 1, start == 0 ? "note" : "n");
        for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

// Everything a trial record holds, as the log writes it.
std::vector<std::string> values_of(const TrialRecord& r) {
    std::vector<std::string> values{r.session_started_at, std::to_string(r.session_seq), std::to_string(r.trial)};
    const std::vector<std::string> rest = trial_log_fields(r);
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
}

}  // namespace

TEST(Report, damaged_rows_are_skipped_and_counted_and_the_good_ones_kept) {
    // Each damaged line stands between good ones; the last one was cut off mid-write.
    const std::vector<std::string> damaged{
        A + "7,1,7,shape,color,1,빨강,별,2개,7,color,0,perseverative,900,mouse\r\n",     // chosen 7
        A + "7,1,7,shape,color,1,빨강,별,2개,1,shape,yes,,900,mouse\r\n",                // correct "yes"
        A + "7,1,7,shape,color,1,빨강,별,2개,1,shape,1,perseverative,900,mouse\r\n",     // error type of a right answer
        A + "7,1,7,colour,color,1,빨강,별,2개,1,shape,1,,900,mouse\r\n",                 // unknown rule
        A + "7,1,7,shape,color,1,빨강,별,2개,1,color,0,other,900,mouse\r\n",             // should be perseverative
        A + "7,1,7,shape,color,,빨강,별,2개,1,shape,1,,900,mouse\r\n",                   // a change with no count since
        A + "7,1,7,shape,color,1,빨강,별,2개,1,shape,1,,900,mouse,extra\r\n",            // one field too many
        A + "7,1,7,\"shape,color,1,빨강,별,2개,1,shape,1,,900,mouse\r\n",                // quote never closed
        A + "2,1,2,color,,,파랑,별,3개,2,none,0,unique,1200,mouse\r\n",                  // trial 2 again
        "2024-02-30T25:00:00,1,1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n",    // no such time
        "#### not a row\r\n",
    };
    std::string trials = TRIAL_HEADER;
    for (std::size_t i = 0; i < GOOD_TRIALS.size(); ++i) {
        trials += GOOD_TRIALS[i];
        if (i < damaged.size()) trials += damaged[i];
        if (i == 3) trials += "\r\n";  // a blank line is no row
    }
    for (std::size_t i = GOOD_TRIALS.size(); i < damaged.size(); ++i) trials += damaged[i];
    trials += B + "4,1,4,shape,count,1,파랑,별";  // truncated

    const std::string sessions = SESSION_HEADER +
                                 "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:05,60,ko,0,4,2,0,0,4\r\n"
                                 "zemmik_69_trivane,finished,2024-03-05T09:30:05,2024-03-05T09:31:05,60,ko,0,4,2,0,0,4\r\n"
                                 "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n"
                                 "zemmik_69_trivane,stopped,2024-03-07T10:00:00,2024-03-07T10:0";

    const LogRead<TrialRecord> read = read_trial_log(trials);
    EXPECT_EQ(read.rows.size(), GOOD_TRIALS.size() + 1);  // the repeated trial 2 is still a readable row
    EXPECT_EQ(read.skipped, static_cast<int>(damaged.size()) - 1 + 1);
    const LogRead<SessionRow> session_read = read_session_log(sessions);
    EXPECT_EQ(session_read.rows.size(), 2u);
    EXPECT_EQ(session_read.skipped, 2);

    const std::string html = build_report_html(sessions, trials);
    // 11 damaged trial lines (the repeat among them) and the truncated one; 2 session lines.
    EXPECT_NE(html.find("읽지 못해 건너뛴 줄: 14줄 (회차 기록 2줄, 카드 기록 12줄)"), std::string::npos);
    EXPECT_NE(html.find("회차 2개, 카드 9장"), std::string::npos);
    // Accuracy: A was stopped (drawn hollow), B completed. Neither has a card after a change's
    // first, so the perseveration chart has no point.
    EXPECT_EQ(count_of(html, "class=\"mark-stopped\""), 1u);
    EXPECT_EQ(count_of(html, "class=\"mark-completed\""), 1u);
    EXPECT_EQ(count_of(html, "class=\"perseveration-chart\""), 1u);
    // The strip shows the latest session, B: three trials and one rule change.
    EXPECT_EQ(count_of(html, "class=\"mark-trial\""), 3u);
    EXPECT_EQ(count_of(html, "class=\"mark-switch\""), 1u);
    // One row per session in the measures, two (inside a level, at a level's start) in the split.
    EXPECT_EQ(count_of(html, "<tr><td>"), 2u + 4u);
    // Session A's measures from its six good rows: 4 of 6 right, no early press; the error on the
    // change's own card repeats the answer before, but no player can foresee that card, so it is
    // neither perseverative, nor Nelson's, nor on a persisted principle; one unique error; after a
    // right answer the same attribute 3 times in 4 (the pair after the unique error left out).
    EXPECT_NE(html.find("<td>6 (0)</td><td>67% (4)</td><td>0</td><td>1</td><td>0</td><td>0</td><td>1</td><td>0</td>"
                        "<td>75% (3/4)</td><td>—</td><td>—</td>"),
              std::string::npos);
    // A's change was cut short by the session's end (its five-card run had one card), not left unsolved.
    EXPECT_NE(html.find("<td>—</td><td>0 / 1</td>"), std::string::npos);
    // B's second answer came before its card was shown: left out.
    EXPECT_NE(html.find("<td>2 (1)</td><td>50% (1)</td>"), std::string::npos);
    EXPECT_NE(html.find("끝까지 함"), std::string::npos);
    EXPECT_NE(html.find("중간에 멈춤"), std::string::npos);
}

TEST(Report, columns_are_read_by_name_and_a_damaged_header_costs_one_line) {
    // An extra column in the middle: the rows are read by the header's names.
    std::string with_note = "session_started_at,session_seq,trial,note,level,question,rule,previous_rule,"
                            "trials_since_switch,color,shape,count,chosen,chosen_match,correct,error_type,rt_ms,input\r\n";
    for (const std::string& line : GOOD_TRIALS) {
        const std::size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
        with_note += line.substr(0, third + 1) + "\"a, note\"," + line.substr(third + 1);
    }
    const LogRead<TrialRecord> by_name = read_trial_log(with_note);
    EXPECT_EQ(by_name.rows.size(), GOOD_TRIALS.size());
    EXPECT_EQ(by_name.skipped, 0);
    EXPECT_EQ(by_name.unknown_columns, std::vector<std::string>{"note"});
    EXPECT_EQ(by_name.rows[5].previous_rule, "color");
    EXPECT_EQ(by_name.rows[5].rt_ms, 2100);
    const std::string html = build_report_html("", with_note);
    EXPECT_NE(html.find("알 수 없는 열 1개는 읽지 않았습니다: note"), std::string::npos);
    EXPECT_NE(html.find("건너뛴 줄: 0줄"), std::string::npos);

    // A header edited by hand no longer names every column: the rows are read in the usual
    // order, and only the header line is lost.
    std::string renamed = TRIAL_HEADER;
    renamed.replace(renamed.find("rule"), 4, "regel");
    const LogRead<TrialRecord> by_order = read_trial_log(renamed + joined(GOOD_TRIALS));
    EXPECT_EQ(by_order.rows.size(), GOOD_TRIALS.size());
    EXPECT_EQ(by_order.skipped, 1);

    // No header at all, and LF line ends as an editor may leave them.
    std::string bare = joined(GOOD_TRIALS);
    for (std::size_t at = bare.find('\r'); at != std::string::npos; at = bare.find('\r')) bare.erase(at, 1);
    EXPECT_EQ(read_trial_log(bare).rows.size(), GOOD_TRIALS.size());
}

TEST(Report, columns_in_another_order_with_an_unknown_one_read_to_the_same_records) {
    const std::string trials = TRIAL_HEADER + joined(GOOD_TRIALS);
    const std::string sessions =
        SESSION_HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:05,60,ko,0,4,2,0,0,4\r\n"
                         "zemmik_69_trivane,completed,2024-03-06T10:00:00,2024-03-06T10:05:00,300,ko,0,1,2,0,0,1\r\n";
    const std::string moved_trials = reversed_with_note(trials);
    const std::string moved_sessions = reversed_with_note(sessions);

    const LogRead<TrialRecord> usual = read_trial_log(trials);
    const LogRead<TrialRecord> moved = read_trial_log(moved_trials);
    ASSERT_EQ(usual.rows.size(), GOOD_TRIALS.size());
    ASSERT_EQ(moved.rows.size(), usual.rows.size());
    EXPECT_EQ(moved.skipped, 0);
    EXPECT_EQ(moved.unknown_columns, std::vector<std::string>{"note"});
    for (std::size_t i = 0; i < usual.rows.size(); ++i) EXPECT_EQ(values_of(moved.rows[i]), values_of(usual.rows[i]));

    const auto session_values = [](const SessionRow& r) {
        return std::make_tuple(r.status, r.started_at, r.ended_at, r.duration_seconds, r.correct_actions,
                               r.wrong_actions);
    };
    const LogRead<SessionRow> usual_sessions = read_session_log(sessions);
    const LogRead<SessionRow> moved_sessions_read = read_session_log(moved_sessions);
    ASSERT_EQ(usual_sessions.rows.size(), 2u);
    ASSERT_EQ(moved_sessions_read.rows.size(), 2u);
    EXPECT_EQ(moved_sessions_read.skipped, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(session_values(moved_sessions_read.rows[i]), session_values(usual_sessions.rows[i]));
    }

    // The page is the same but for the line naming the unknown columns.
    std::string page = build_report_html(moved_sessions, moved_trials);
    const std::string unknown = "<p class=\"unknown-columns\">알 수 없는 열 2개는 읽지 않았습니다: note, note</p>\n";
    ASSERT_NE(page.find(unknown), std::string::npos);
    page.erase(page.find(unknown), unknown.size());
    EXPECT_EQ(page, build_report_html(sessions, trials));
}

// The three versions of the trial log side by side: rows before the third version count as
// shown in words, and the page says for each session how it showed the cards.
TEST(Report, every_trial_log_version_is_read_and_each_sessions_card_mode_is_named) {
    const std::string v2_header = TRIAL_HEADER.substr(0, TRIAL_HEADER.size() - 2) +
                                  ",session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start\r\n";
    const std::string v3_header = v2_header.substr(0, v2_header.size() - 2) + ",card_mode\r\n";
    // Two answers of one session in the second version's columns; the rule changes on the second.
    const auto later_rows = [](const std::string& started_at, const std::string& mode) {
        const std::string start = started_at + ",1,";
        const std::string id = "3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6b,1.0.0,linux,";
        const std::string tail = mode.empty() ? "" : "," + mode;
        return start + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse," + id + "900,0," + tail + "\r\n" + start +
               "2,1,2,shape,color,0,파랑,별,3개,2,color,0,perseverative,1200,mouse," + id + "2100,1,0" + tail + "\r\n";
    };
    const std::string v2 = v2_header + later_rows("2024-03-07T11:00:00", "");
    const std::string v3 = v3_header + later_rows("2024-03-08T12:00:00", "pictures") +
                           later_rows("2024-03-08T13:00:00", "words") +
                           later_rows("2024-03-08T14:00:00", "drawings");

    const LogRead<TrialRecord> second = read_trial_log(v2);
    ASSERT_EQ(second.rows.size(), 2u);
    EXPECT_EQ(second.skipped, 0);
    EXPECT_EQ(second.rows[1].correct_pile, 1);
    EXPECT_EQ(second.rows[1].card_mode, "words");
    const LogRead<TrialRecord> third = read_trial_log(v3);
    ASSERT_EQ(third.rows.size(), 4u);
    EXPECT_EQ(third.skipped, 2) << "a mode that is neither words nor pictures makes the row unreadable";
    EXPECT_EQ(third.rows[0].card_mode, "pictures");
    EXPECT_EQ(third.rows[2].card_mode, "words");
    EXPECT_TRUE(third.unknown_columns.empty());

    TempDir dir;
    write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", TRIAL_HEADER + joined(GOOD_TRIALS));
    write_bytes(dir.path() / "zemmik_69_trivane_v2_trials.csv", v2);
    write_bytes(dir.path() / "zemmik_69_trivane_v3_trials.csv", v3);
    const std::string html = report_html_from_dir(dir.path());
    EXPECT_NE(html.find("읽은 기록: 회차 5개, 카드 15장"), std::string::npos);
    EXPECT_EQ(count_of(html, "<td class=\"card-mode\">그림</td>"), 1u);
    EXPECT_EQ(count_of(html, "<td class=\"card-mode\">글자</td>"), 4u);
}

// A v3 trial file that a power cut left empty took rows without a header; its later rows went to a
// numbered sibling with the header, and the session's row to a sibling of a session file whose
// first line is another header. The report reads all of it, each file by the version of its name.
TEST(Report, numbered_files_are_read_and_a_trial_logs_version_comes_from_its_name) {
    const std::string v3_header = TRIAL_HEADER.substr(0, TRIAL_HEADER.size() - 2) +
                                  ",session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start,card_mode\r\n";
    const std::string start = "2024-03-08T12:00:00,1,";
    const std::string id = ",3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6b,1.0.0,linux,";
    const std::string first_rows = start + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse" + id + "900,0,,words\r\n" +
                                   start + "2,1,2,shape,color,0,파랑,별,3개,2,color,0,perseverative,1200,mouse" + id +
                                   "2100,1,0,words\r\n";
    const std::string later_row =
        start + "3,1,3,shape,color,1,노랑,네모,1개,1,shape,1,,700,keyboard" + id + "3000,1,,words\r\n";
    const std::string session_row =
        "zemmik_69_trivane,completed,2024-03-08T12:00:00,2024-03-08T12:05:00,300,ko,0,2,1,0,0,2\r\n";
    TempDir dir;
    write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", "");
    write_bytes(dir.path() / "zemmik_69_trivane_v3_trials.csv", first_rows);
    write_bytes(dir.path() / "zemmik_69_trivane_v3_trials.2.csv", v3_header + later_row);
    write_bytes(dir.path() / "zemmik_69_trivane_sessions.csv", "older,columns\r\n");
    write_bytes(dir.path() / "zemmik_69_trivane_sessions.2.csv", SESSION_HEADER + session_row);

    const LogSources sources = find_log_files(dir.path());
    ASSERT_EQ(sources.sessions.size(), 2u);
    ASSERT_EQ(sources.trials.size(), 3u);
    EXPECT_EQ(sources.trials[0].version, 1);
    EXPECT_EQ(sources.trials[1].version, 3);
    EXPECT_EQ(sources.trials[2].version, 3);
    EXPECT_EQ(read_trial_log(first_rows).rows.size(), 0u) << "guessed from its text, the file reads as version 1";

    const std::string html = report_html_from_dir(dir.path());
    // One session of three cards, joined to its row; only the other header's line is skipped.
    EXPECT_NE(html.find("읽은 기록: 회차 1개, 카드 3장, 회차 기록 줄 1개"), std::string::npos);
    EXPECT_NE(html.find("건너뛴 줄: 1줄 (회차 기록 1줄, 카드 기록 0줄)"), std::string::npos);
    EXPECT_NE(html.find("끝까지 함"), std::string::npos);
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

TEST(Report, mangled_logs_never_crash_and_never_add_rows) {
    const std::string good = TRIAL_HEADER + joined(GOOD_TRIALS);
    std::mt19937 random(20240305);
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text.erase(at, 1 + random() % 40); break;
            case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
            case 2: text[at] = "\",\r\n0-9\xEA"[random() % 9]; break;
            default: text.resize(at); break;
            }
        }
        const LogRead<TrialRecord> read = read_trial_log(text);
        EXPECT_LE(read.rows.size(), GOOD_TRIALS.size()) << text;
        const std::string html = build_report_html(text, text);
        EXPECT_NE(html.find("</html>"), std::string::npos);
    }
}

// The report sums each session as its rows come; however the rows are spread over the file or
// over numbered files, the page is the page of the rows in order.
TEST(Report, rows_out_of_order_or_spread_over_files_give_the_page_of_the_rows_in_order) {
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

// A log of years is read a batch of lines at a time on several threads: every row is taken once,
// in order, and each damaged line costs itself, wherever the batches begin and end.
TEST(Report, a_long_log_read_in_batches_gives_every_session_whole) {
    constexpr int SESSIONS = 2500;
    std::string trials = TRIAL_HEADER;
    int damaged = 0;
    for (int i = 0; i < SESSIONS; ++i) {
        char start[32];
        std::snprintf(start, sizeof start, "2024-01-%02dT%02d:%02d:00,1,", 1 + i / 1440, i % 1440 / 60, i % 60);
        for (std::size_t row = 0; row < 6; ++row) {
            trials += start + GOOD_TRIALS[row].substr(A.size());
            if ((i * 6 + static_cast<int>(row)) % 1999 == 0) {
                trials += std::string(start) + "7,1,7,colour\r\n";
                ++damaged;
            }
        }
    }
    const std::string html = build_report_html("", trials);
    EXPECT_NE(html.find("읽은 기록: 회차 2500개, 카드 15000장"), std::string::npos);
    EXPECT_NE(html.find("카드 기록 " + std::to_string(damaged) + "줄)"), std::string::npos);
    // The newest session's strip: its six answers and its one change.
    EXPECT_EQ(count_of(html, "class=\"mark-trial\""), 6u);
    EXPECT_EQ(count_of(html, "class=\"mark-switch\""), 1u);
}

// The newest session's answers are kept only once the session file says no later session has
// any; a session file that names a later one (its trial rows lost) costs a second reading, not
// the strip.
TEST(Report, the_newest_sessions_strip_stands_whatever_the_session_file_says) {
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

// Damaged lines, each put among the good rows: each costs itself and nothing more, however long
// it is and wherever it falls in the pieces that a file is read in.
TEST(Report, a_very_long_line_or_an_impossible_date_is_one_damaged_line) {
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

