// The trial log's columns: every version's header as its files have it, and a recorded answer read back
// as it was recorded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/log_format/trial_columns.h"
#include "game/log_format/trial_record.h"
#include "game/log_format/trial_recorder.h"
#include "report/logs/row_readers.h"
#include "shared/csv.h"
#include "shared/trial_logger.h"

// The files of versions 1 to 5 are out there: their headers keep their bytes whatever version
// is written now. The header the logger writes from the game's columns is the one the report
// reads by.
TEST(TrialColumns, every_versions_header_is_the_one_its_files_have) {
    const std::string v1 =
        "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,"
        "count,chosen,chosen_match,correct,error_type,rt_ms,input";
    const std::string v2 = v1 + ",session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start";
    const std::string v3 = v2 + ",card_mode";
    const std::string v4 = v3 + ",player,mode,plan_seed,schedule_version";
    const std::string v5 = v4 + ",start_level";
    EXPECT_EQ(csv_line(trial_log_header(5)), v5 + "\r\n");
    EXPECT_EQ(csv_line(trial_log_header(4)), v4 + "\r\n");
    EXPECT_EQ(csv_line(trial_log_header(1)), v1 + "\r\n");
    EXPECT_EQ(csv_line(trial_log_header(2)), v2 + "\r\n");
    EXPECT_EQ(csv_line(trial_log_header(3)), v3 + "\r\n");
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        EXPECT_EQ(TrialLogger::columns(trial_log_columns(version)), trial_log_header(version)) << version;
    }
    EXPECT_EQ(trial_log_header(0), trial_log_header(1));
    EXPECT_EQ(trial_log_header(TRIAL_LOG_VERSION + 1), trial_log_header(TRIAL_LOG_VERSION));
    EXPECT_EQ(trial_log_fields(TrialRecord{}).size(), trial_log_columns().size());
}

// What a recorder fills is what the report reads back from the row: every column's writer and
// reader agree.
TEST(TrialColumns, a_recorded_answer_reads_back_as_it_was_recorded) {
    Trial trial;
    trial.rule = "shape";
    trial.card = Card{"빨강", "세모", "2개"};
    trial.piles = {Card{"빨강", "별", "4개"}, Card{"초록", "세모", "1개"}, Card{"노랑", "별", "2개"},
                   Card{"파랑", "네모", "3개"}};
    trial.correct_index = 1;
    TrialSession session;
    session.session_id = "00000000-0000-4000-8000-000000000000";
    session.app_version = "1.0.0";
    session.platform = "linux";
    session.elapsed_ms = 1234;
    session.player = "A7K2";
    session.mode = "assessment";
    session.plan_seed = MAX_PLAN_SEED;
    session.schedule_version = SCHEDULE_VERSION;
    TrialRecorder recorder;
    const TrialRecord first = recorder.record(trial, LevelInfo{1, 1, 15, 0}, 0, false, 900, "mouse", session);
    trial.rule = "color";
    trial.correct_index = 0;
    const TrialRecord record = recorder.record(trial, LevelInfo{1, 2, 15, 0}, 0, true, std::nullopt, "", session);
    const auto line = [](int number, const TrialRecord& answer) {
        std::vector<std::string> row{"2024-03-05T09:30:05", "1", std::to_string(number)};
        for (const std::string& field : trial_log_fields(answer)) row.push_back(field);
        return csv_line(row);
    };

    const LogRead<TrialRecord> read = read_trial_log(csv_line(trial_log_header(TRIAL_LOG_VERSION)) + line(2, record));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(trial_log_fields(read.rows[0]), trial_log_fields(record));
    EXPECT_EQ(read.rows[0].elapsed_ms, 1234);
    EXPECT_EQ(read.rows[0].change_at_level_start, false);
    EXPECT_EQ(read.rows[0].trials_since_switch, 0);
    EXPECT_EQ(read.rows[0].plan_seed, MAX_PLAN_SEED);

    // Row after row, an empty value after a filled one reads as none, and a filled one after an
    // empty one as itself.
    const LogRead<TrialRecord> rows = read_trial_log(csv_line(trial_log_header(TRIAL_LOG_VERSION)) + line(2, record) +
                                                     line(3, first) + line(4, record));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(trial_log_fields(rows.rows[0]), trial_log_fields(record));
    EXPECT_EQ(trial_log_fields(rows.rows[1]), trial_log_fields(first));
    EXPECT_EQ(rows.rows[1].trials_since_switch, std::nullopt);
    EXPECT_EQ(rows.rows[1].change_at_level_start, std::nullopt);
    EXPECT_EQ(rows.rows[2].rt_ms, std::nullopt);
    EXPECT_EQ(trial_log_fields(rows.rows[2]), trial_log_fields(record));
}

// A new column fails here until the export can tell a researcher what it holds.
TEST(TrialColumns, every_column_is_described_for_the_export_and_named_once) {
    std::set<std::string_view> names;
    for (const TrialColumn& column : trial_columns()) {
        EXPECT_FALSE(column.description.empty()) << "the trial-log column " << column.name << " has no description";
        EXPECT_TRUE(names.insert(column.name).second) << "two columns named " << column.name;
        if (column.range != nullptr) {
            const ValueRange range = column.range();
            EXPECT_TRUE(range.min_value || range.max_value) << column.name;
            if (range.min_value && range.max_value) {
                EXPECT_LT(*range.min_value, *range.max_value) << column.name;
            }
        }
    }
}
