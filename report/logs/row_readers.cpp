// The session file's and the trial log's rows made from a table's values, and the readers of a
// whole text of either.
#include "report/logs/row_readers.h"

#include <algorithm>

#include "game/log_format/trial_columns.h"
#include "shared/local_date_time.h"

namespace {

// The rows of a text in memory, read as a file of it would be.
template <typename Row>
LogRead<Row> read_table(std::string_view text, bool trials, int version) {
    LogRead<Row> result;
    const auto keep = [&](const Row& row) { result.rows.push_back(row); };
    read_sources(std::vector<LogSource>{{{}, text, version}}, trials, result, keep);
    return result;
}

}  // namespace

bool make_session_row(const Fields& f, SessionRow& row) {
    if (f["game"].empty() || (f["status"] != "completed" && f["status"] != "stopped")) return false;
    if (!is_local_date_time(f["started_at"]) || !is_local_date_time(f["ended_at"])) return false;
    const auto count = [&](std::string_view name) { return parse_csv_number(f[name], 0, 1'000'000'000); };
    const auto duration = count("duration_seconds");
    if (!duration) return false;
    // Every counter must be a plain number, shown by the report or not.
    for (const std::string& name : SessionLogger::COUNTERS()) {
        if (!count(name)) return false;
    }
    row = SessionRow{std::string(f["status"]), std::string(f["started_at"]), std::string(f["ended_at"]), *duration,
                     *count("correct_actions"), *count("wrong_actions")};
    return true;
}

bool make_trial_row(const Fields& f, TrialRecord& r) {
    const std::span<const TrialColumn> columns = trial_columns().first(f.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].read(f.at(i), r)) return false;
    }
    for (const TrialColumn& column : columns) {
        if (column.agrees != nullptr && !column.agrees(r)) return false;
    }
    return true;
}

const std::vector<std::string>& trial_header(int version) {
    static const std::vector<std::vector<std::string>> headers = [] {
        std::vector<std::vector<std::string>> by_version;
        for (int v = 1; v <= TRIAL_LOG_VERSION; ++v) by_version.push_back(trial_log_header(v));
        return by_version;
    }();
    return headers[static_cast<std::size_t>(std::clamp(version, 1, TRIAL_LOG_VERSION) - 1)];
}

LogRead<SessionRow> read_session_log(std::string_view text) { return read_table<SessionRow>(text, false, 1); }

LogRead<TrialRecord> read_trial_log(std::string_view text, int version) {
    return read_table<TrialRecord>(text, true, version);
}

int guess_trial_log_version(std::string_view text) {
    // A damaged header then costs one line, as with any file.
    for (int version = TRIAL_LOG_VERSION; version > 1; --version) {
        if (text.find(trial_log_header(version).back()) != std::string_view::npos) return version;
    }
    return 1;
}

LogRead<TrialRecord> read_trial_log(std::string_view text) {
    return read_trial_log(text, guess_trial_log_version(text));
}
