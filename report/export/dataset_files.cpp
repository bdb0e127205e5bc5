// Writing the logs as a Psych-DS dataset: its folder, its two tables and its description.
#include "report/export/dataset_files.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "game/log_format/trial_columns.h"
#include "game/log_format/trial_record.h"
#include "report/export/data_dictionary.h"
#include "report/logs/log_snapshot.h"
#include "report/measures/measure_table.h"
#include "report/measures/measure_text.h"
#include "shared/csv.h"
#include "shared/durable_file.h"
#include "shared/json_text.h"
#include "shared/system_session_clock.h"

namespace fs = std::filesystem;

namespace {

// A row's value in a column, empty in a column newer than the row's log version.
std::string trial_value(const TrialColumn& column, const TrialRecord& r, int version) {
    if (column.since > version) return {};
    if (column.write != nullptr) return column.write(r);
    // The logger's leading columns, which the record holds apart from the game's.
    if (column.name == "session_started_at") return r.session_started_at;
    if (column.name == "session_seq") return number(r.session_seq);
    return number(r.trial);
}

// Fields as one CSV line: RFC 4180 quoting, ended by a bare LF.
std::string csv_row(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    line += '\n';
    return line;
}

std::vector<std::string> names_of(const std::vector<ExportColumn>& columns) {
    std::vector<std::string> names;
    for (const ExportColumn& c : columns) names.push_back(c.name);
    return names;
}

// Why out_dir cannot take an export, or nothing when it can.
std::optional<std::string> refusal(const fs::path& out_dir) {
    std::error_code error;
    if (!fs::exists(out_dir, error)) return std::nullopt;
    if (!fs::is_directory(out_dir, error)) return out_dir.string() + " is not a folder";
    if (fs::is_empty(out_dir, error)) return std::nullopt;
    const auto description = read_file_bytes(out_dir / EXPORT_DESCRIPTION_FILE, 1 << 20);
    const std::string named = "\"name\": " + json_string(DATASET_NAME, JsonCharacters::Utf8);
    if (description && description->find(named) != std::string::npos) return std::nullopt;
    return out_dir.string() + " is not empty and holds no earlier export; nothing was written";
}

// A file this export created, written a line at a time; false from close() when any write failed.
class CsvFileOut {
public:
    explicit CsvFileOut(std::FILE* file) : file_(file) {}
    ~CsvFileOut() {
        if (file_ != nullptr) std::fclose(file_);
    }
    CsvFileOut(const CsvFileOut&) = delete;
    CsvFileOut& operator=(const CsvFileOut&) = delete;
    CsvFileOut& operator<<(const std::string& line) {
        ok_ = ok_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size();
        return *this;
    }
    bool close() {
        const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
        return ok_ && closed;
    }

private:
    std::FILE* file_;
    bool ok_ = true;
};

using SessionKey = std::tuple<std::string, int, std::string>;

// The first row of each session with its log version, and the trial numbers already written.
struct SessionSeen {
    TrialRecord first;
    int version = 1;
    std::vector<bool> trials;
};

}  // namespace

ExportResult export_dataset(const fs::path& log_dir, const fs::path& out_dir, std::string_view game_key) {
    // Every device's folder under log_dir, each session once, as the report reads them; each file
    // held open once, so that both tables come from the same bytes even if a file is replaced.
    LogTree tree = find_log_tree(log_dir, game_key);
    hold_log_files(tree.sources);
    return export_log_tree(tree, out_dir);
}

ExportResult export_log_tree(const LogTree& tree, const fs::path& out_dir) {
    ExportResult result;
    if (auto why = refusal(out_dir)) {
        result.error = std::move(*why);
        return result;
    }
    std::error_code error;
    fs::create_directories(out_dir / "data", error);
    // A link planted where data/ goes would carry the tables out of the export.
    if (!error && !fs::is_directory(fs::symlink_status(out_dir / "data", error))) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        result.error = "cannot make " + (out_dir / "data").string() + ": " + error.message();
        return result;
    }
    // The description first, so that a folder left half written is still known as ours.
    if (!replace_file(out_dir / EXPORT_DESCRIPTION_FILE, dataset_description_json())) {
        result.error = "cannot write " + (out_dir / EXPORT_DESCRIPTION_FILE).string();
        return result;
    }

    const LogSources& sources = tree.sources;
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());

    // The trial rows go straight from the logs to a hidden file outside data/, so that an
    // interrupted export leaves no file there that is not a table; it is moved into place at the end.
    const fs::path trials_file = out_dir / EXPORT_TRIALS_FILE;
    const fs::path partial = out_dir / ".trials_data.csv.partial";
    std::map<SessionKey, SessionSeen> seen;
    {
        // Written only through a name this run made: a partial file left by an earlier run, or a
        // link planted in its place, is unlinked, never opened.
        fs::remove(partial, error);
        std::FILE* file = create_new_file(partial);
        if (file == nullptr) {
            result.error = "cannot write " + trials_file.string();
            return result;
        }
        CsvFileOut out(file);
        out << csv_row(names_of(trial_export_columns()));
        const auto columns = trial_columns();
        std::vector<std::string> fields;
        const int damaged = for_each_trial_row(sources.trials, [&](const TrialRecord& row, int version) {
            auto [at, added] = seen.try_emplace(SessionKey{row.session_started_at, row.session_seq, row.session_id});
            SessionSeen& session = at->second;
            if (added) {
                session.first = row;
                session.version = version;
            }
            const auto trial = static_cast<std::size_t>(row.trial);
            if (session.trials.size() <= trial) session.trials.resize(trial + 1, false);
            if (session.trials[trial]) {
                ++result.skipped_trial_lines;
                return;
            }
            session.trials[trial] = true;
            fields.clear();
            for (const TrialColumn& column : columns) fields.push_back(trial_value(column, row, version));
            out << csv_row(fields);
            ++result.trial_rows;
        });
        result.skipped_trial_lines += damaged;
        if (!out.close()) {
            fs::remove(partial, error);
            result.error = "cannot write " + trials_file.string();
            return result;
        }
    }
    std::string sessions = csv_row(names_of(session_export_columns()));
    std::vector<const SessionSummary*> summaries;
    for (const std::vector<SessionSummary>* list : {&data.sessions, &data.future_sessions}) {
        for (const SessionSummary& summary : *list) summaries.push_back(&summary);
    }
    const std::vector<const TrialColumn*> identity = session_identity();
    for (const SessionSummary* each : summaries) {
        const SessionSummary& summary = *each;
        const auto found = seen.find(SessionKey{summary.started_at, summary.session_seq, summary.session_id});
        // Only a log that could not be held and changed between the two passes gets here.
        if (found == seen.end()) {
            fs::remove(partial, error);
            result.error = "a log file changed while it was read; nothing more was written, run the export again";
            return result;
        }
        const SessionSeen& first = found->second;
        std::vector<std::string> fields;
        for (const TrialColumn* column : identity) fields.push_back(trial_value(*column, first.first, first.version));
        for (const SessionColumn& column : session_columns()) fields.push_back(column.value(summary));
        for (const KindPrefix& kind : kind_prefixes()) {
            for (const Measure& measure : measures()) fields.push_back(measure.value(summary.measures.of(kind.kind)));
        }
        sessions += csv_row(fields);
        ++result.sessions;
    }
    // An earlier export's table goes first: a rename onto an existing file fails on Windows.
    fs::remove(trials_file, error);
    fs::rename(partial, trials_file, error);
    if (error) {
        fs::remove(partial, error);
        result.error = "cannot write " + trials_file.string();
        return result;
    }

    if (!replace_file(out_dir / EXPORT_SESSIONS_FILE, sessions)) {
        result.error = "cannot write " + (out_dir / EXPORT_SESSIONS_FILE).string();
        return result;
    }
    return result;
}
