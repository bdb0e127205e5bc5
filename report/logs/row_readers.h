// The third step of reading a log: a table's values made into rows, the session file's and the
// trial log's by its version's columns, each row checked against itself.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/logs/log_lines.h"
#include "report/logs/log_sources.h"
#include "report/logs/table_reader.h"
#include "shared/shared_session_logger.h"

// What the report uses of one row of the session file.
struct SessionRow {
    // "completed" or "stopped".
    std::string status;
    // Start time as the logger writes it, "YYYY-MM-DDTHH:MM:SS".
    std::string started_at;
    // End time in the same form.
    std::string ended_at;
    // Length of the session in whole seconds.
    long long duration_seconds = 0;
    // Answers that were right.
    long long correct_actions = 0;
    // Answers that were wrong.
    long long wrong_actions = 0;
};

// Reads a session file's values into row; false when they are not a row (an unknown status, an
// impossible date, a counter that is no plain number).
bool make_session_row(const Fields& f, SessionRow& row);

// A row of the trial log by its columns: each read on its own, then each checked against the rest.
// A version's header is the table's first columns, so the i-th expected column is the table's
// i-th and no name is looked up. Every column sets its whole value, so the record of the line
// before needs no clearing; the fields of later versions' columns keep their defaults.
bool make_trial_row(const Fields& f, TrialRecord& r);

// The header of a trial log version, made once; a version out of range is taken as the nearest.
const std::vector<std::string>& trial_header(int version);

// Reads every source's table, handing each readable row to keep and the counts to `read`; with
// `parallel`, several threads read the rows, which keep takes in the same order.
template <typename Row, typename Keep>
void read_sources(std::span<const LogSource> sources, bool trials, LogRead<Row>& read, Keep& keep,
                  bool parallel = false) {
    for (const LogSource& source : sources) {
        const std::vector<std::string>& expected = trials ? trial_header(source.version) : SessionLogger::COLUMNS();
        bool (*make_row)(const Fields&, Row&) = nullptr;
        if constexpr (std::is_same_v<Row, TrialRecord>) {
            make_row = make_trial_row;
        } else {
            make_row = make_session_row;
        }
        TableReader<Row, Keep> table(expected, make_row, read, keep, parallel);
        for_each_line(source, table);
        table.finish();
    }
}

// The session file's rows; a damaged, truncated or implausible line is skipped and counted.
LogRead<SessionRow> read_session_log(std::string_view text);
// The rows of a trial log of the given version (1 to TRIAL_LOG_VERSION), read by the same rules
// and by that version's columns, with or without its header; a row must also agree with itself
// (the error type with the match and the rule, for one).
LogRead<TrialRecord> read_trial_log(std::string_view text, int version);
// The rows of a trial log whose version is not known, read by the columns of the newest version
// whose last column the text names, else by the first version's.
LogRead<TrialRecord> read_trial_log(std::string_view text);
// The version that read_trial_log takes a text of unknown version to be.
int guess_trial_log_version(std::string_view text);

