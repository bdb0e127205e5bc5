// The row readers: a damaged, truncated or implausible row skipped and counted, every trial log
// version read by its columns, and mangled text never read into extra rows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "report/logs/log_tree.h"
#include "report/logs/row_readers.h"
#include "report/report_page.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

TEST(RowReaders, damaged_rows_are_skipped_and_counted_and_the_good_ones_kept) {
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
    // A (six cards) and B (three) stopped before a whole level: no chart joins them, both are named.
    EXPECT_EQ(count_of(html, "class=\"mark-stopped\"") + count_of(html, "class=\"mark-completed\""), 0u);
    EXPECT_NE(html.find("짧게 멈춘 회차 2개"), std::string::npos);
    // The strip shows the latest session, B: three trials and one rule change.
    EXPECT_EQ(count_of(html, "class=\"mark-trial\""), 3u);
    EXPECT_EQ(count_of(html, "class=\"mark-switch\""), 1u);
    // One row per session in the measures; sessions short of a whole level are not split by where
    // the change came.
    EXPECT_EQ(count_of(html, "<tr><td>"), 2u);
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

// The three versions of the trial log side by side: rows before the third version count as
// shown in words, and the page says for each session how it showed the cards.
TEST(RowReaders, every_trial_log_version_is_read_and_each_sessions_card_mode_is_named) {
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

TEST(RowReaders, mangled_logs_never_crash_and_never_add_rows) {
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
