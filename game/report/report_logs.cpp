#include "game/report/report_logs.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include "game/records/trial_columns.h"
#include "shared/csv.h"
#include "shared/durable_file.h"
#include "shared/local_date_time.h"
#include "shared/log_files.h"
#include "shared/shared_session_logger.h"
#include "shared/text_lines.h"

namespace {

// The values of one line, each reached by the name of its column.
class Fields {
public:
    Fields(const std::vector<std::string>& names, const std::vector<int>& position,
           const std::vector<std::string>& values)
        : names_(names), position_(position), values_(values) {}

    // How many columns the table reads.
    std::size_t size() const { return names_.size(); }
    // The value of the table's i-th expected column.
    const std::string& at(std::size_t i) const { return values_[static_cast<std::size_t>(position_[i])]; }
    // The value in the named column; the name must be one of the table's expected names.
    const std::string& operator[](std::string_view name) const {
        const auto at = std::find(names_.begin(), names_.end(), name);
        if (at == names_.end()) throw std::logic_error("no column named " + std::string(name));
        return values_[static_cast<std::size_t>(position_[static_cast<std::size_t>(at - names_.begin())])];
    }

private:
    const std::vector<std::string>& names_;
    const std::vector<int>& position_;
    const std::vector<std::string>& values_;
};

// Reads a file whose first line names its columns. Rows are read by those names, in whatever
// order the header gives them; when the first line lacks one of the expected names it is not a
// usable header, and every line is read in the expected order instead (so a damaged header
// costs one line, not the file).
template <typename Row>
LogRead<Row> read_table(std::string_view text, const std::vector<std::string>& expected,
                        std::optional<Row> (*make_row)(const Fields&)) {
    LogRead<Row> result;
    // A byte-order mark left by an editor is not part of the first name.
    text = without_byte_order_mark(text);
    const std::vector<std::string> lines = split_lines(text);
    // Every line had its line end but the last of a file cut short.
    const auto complete = [&](std::size_t index) { return index + 1 < lines.size() || text.ends_with('\n'); };
    const std::string expected_header = csv_line(expected);
    // Where each expected column stands in a line.
    std::vector<int> position(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) position[i] = static_cast<int>(i);
    std::size_t width = expected.size();
    std::size_t first_row = 0;

    std::size_t first = 0;
    while (first < lines.size() && complete(first) && lines[first].empty()) ++first;
    if (first < lines.size()) {
        const auto names = parse_csv_line(lines[first]);
        bool has_all = names.has_value();
        std::vector<int> found(expected.size(), -1);
        if (names) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const auto at = std::find(names->begin(), names->end(), expected[i]);
                if (at == names->end()) {
                    has_all = false;
                } else {
                    found[i] = static_cast<int>(at - names->begin());
                }
            }
        }
        if (has_all) {
            position = found;
            width = names->size();
            first_row = first + 1;
            for (const std::string& name : *names) {
                if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                    result.unknown_columns.push_back(name);
                }
            }
        } else {
            first_row = first;
        }
    }

    for (std::size_t index = first_row; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (complete(index) && line.empty()) continue;
        // A second header, as when two files were joined, is not a row.
        if (complete(index) && line + "\r\n" == expected_header) continue;
        const auto fields = complete(index) ? parse_csv_line(line) : std::nullopt;
        std::optional<Row> row;
        if (fields && fields->size() == width) row = make_row(Fields(expected, position, *fields));
        if (row) {
            result.rows.push_back(std::move(*row));
        } else {
            ++result.skipped;
        }
    }
    return result;
}

std::optional<SessionRow> make_session_row(const Fields& f) {
    if (f["game"].empty() || (f["status"] != "completed" && f["status"] != "stopped")) return std::nullopt;
    if (!is_local_date_time(f["started_at"]) || !is_local_date_time(f["ended_at"])) return std::nullopt;
    const auto count = [&](std::string_view name) { return parse_csv_number(f[name], 0, 1'000'000'000); };
    const auto duration = count("duration_seconds");
    if (!duration) return std::nullopt;
    // Every counter must be a plain number, shown by the report or not.
    for (const std::string& name : SessionLogger::COUNTERS()) {
        if (!count(name)) return std::nullopt;
    }
    return SessionRow{f["status"], f["started_at"], f["ended_at"], *duration, *count("correct_actions"),
                      *count("wrong_actions")};
}

// A row of the trial log by its columns: each read on its own, then each checked against the rest.
// A version's header is the table's first columns, so the i-th expected column is the table's
// i-th and no name is looked up.
std::optional<TrialRecord> make_trial_row(const Fields& f) {
    const std::span<const TrialColumn> columns = trial_columns().first(f.size());
    TrialRecord r;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].read(f.at(i), r)) return std::nullopt;
    }
    for (const TrialColumn& column : columns) {
        if (column.agrees != nullptr && !column.agrees(r)) return std::nullopt;
    }
    return r;
}

}  // namespace

LogRead<SessionRow> read_session_log(std::string_view text) {
    return read_table<SessionRow>(text, SessionLogger::COLUMNS(), make_session_row);
}

LogRead<TrialRecord> read_trial_log(std::string_view text, int version) {
    static const std::vector<std::vector<std::string>> headers = [] {
        std::vector<std::vector<std::string>> by_version;
        for (int v = 1; v <= TRIAL_LOG_VERSION; ++v) by_version.push_back(trial_log_header(v));
        return by_version;
    }();
    const std::size_t index = static_cast<std::size_t>(std::clamp(version, 1, TRIAL_LOG_VERSION) - 1);
    return read_table<TrialRecord>(text, headers[index], make_trial_row);
}

LogRead<TrialRecord> read_trial_log(std::string_view text) {
    // A damaged header then costs one line, as with any file.
    for (int version = TRIAL_LOG_VERSION; version > 1; --version) {
        if (text.find(trial_log_header(version).back()) != std::string_view::npos) return read_trial_log(text, version);
    }
    return read_trial_log(text, 1);
}

LogTexts read_log_texts(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogTexts texts;
    for (const std::filesystem::path& file : existing_numbered_files(log_dir / session_log_file_name(game_key))) {
        if (auto text = read_file_bytes(file)) texts.sessions.push_back(std::move(*text));
    }
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        for (const std::filesystem::path& file :
             existing_numbered_files(log_dir / trial_log_file_name(game_key, version))) {
            if (auto text = read_file_bytes(file)) texts.trials.push_back({version, std::move(*text)});
        }
    }
    return texts;
}

std::vector<SessionSummary> summarize_sessions(std::vector<TrialRecord> trials,
                                               const std::vector<SessionRow>& session_rows, int& duplicates) {
    duplicates = 0;
    std::map<std::tuple<std::string, int, std::string>, std::vector<TrialRecord>> by_session;
    for (TrialRecord& t : trials) {
        auto& rows = by_session[{t.session_started_at, t.session_seq, t.session_id}];
        rows.push_back(std::move(t));
    }
    std::vector<SessionSummary> sessions;
    std::vector<bool> used(session_rows.size(), false);
    for (auto& [key, rows] : by_session) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TrialRecord& a, const TrialRecord& b) { return a.trial < b.trial; });
        const auto last = std::unique(rows.begin(), rows.end(),
                                      [](const TrialRecord& a, const TrialRecord& b) { return a.trial == b.trial; });
        duplicates += static_cast<int>(rows.end() - last);
        rows.erase(last, rows.end());

        SessionSummary summary;
        summary.started_at = std::get<0>(key);
        summary.session_seq = std::get<1>(key);
        summary.measures = measure_session(rows);
        if (!rows.empty()) summary.card_mode = rows.front().card_mode;
        // Sessions of one run started in the same second share a start time: prefer the row
        // whose answer count is this session's, then the first one not yet taken.
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < session_rows.size(); ++i) {
            if (used[i] || session_rows[i].started_at != std::get<0>(key)) continue;
            const long long answers = session_rows[i].correct_actions + session_rows[i].wrong_actions;
            if (answers == static_cast<long long>(rows.size())) {
                match = i;
                break;
            }
            if (!match) match = i;
        }
        if (match) {
            used[*match] = true;
            summary.session_row = session_rows[*match];
        }
        summary.trials = std::move(rows);
        sessions.push_back(std::move(summary));
    }
    return sessions;
}
