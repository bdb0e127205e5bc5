// The table reader: columns by the header's names in any order, a damaged header costing one line,
// and rows read in batches on several threads handed on whole and in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/logs/row_readers.h"
#include "report/report_page.h"
#include "support/log_texts.h"

namespace {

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

TEST(TableReader, columns_are_read_by_name_and_a_damaged_header_costs_one_line) {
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

TEST(TableReader, columns_in_another_order_with_an_unknown_one_read_to_the_same_records) {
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

// A log of years is read a batch of lines at a time on several threads: every row is taken once,
// in order, and each damaged line costs itself, wherever the batches begin and end.
TEST(TableReader, a_long_log_read_in_batches_gives_every_session_whole) {
    constexpr int SESSION_COUNT = 2500;
    std::string trials = TRIAL_HEADER;
    int damaged = 0;
    for (int i = 0; i < SESSION_COUNT; ++i) {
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
