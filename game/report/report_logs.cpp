#include "game/report/report_logs.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <tuple>

#include "game/records/trial_columns.h"
#include "shared/csv.h"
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

// Cuts text handed in pieces into lines, each without its line end, and hands each to take(line,
// complete, cut): complete when it had its line end (only a file's last line can lack one), cut
// when it ran past MAX_LOG_LINE_BYTES and was dropped there. Only a line split between two pieces
// is copied.
template <typename Take>
class LineSplitter {
public:
    explicit LineSplitter(Take& take) : take_(take) {}

    // The next piece of the text.
    void feed(std::string_view piece) {
        if (first_) {
            // A byte-order mark left by an editor is not part of the first line.
            piece = without_byte_order_mark(piece);
            first_ = false;
        }
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            if (!cut_) {
                if (pending_.size() + part.size() > MAX_LOG_LINE_BYTES) {
                    cut_ = true;
                    std::string().swap(pending_);
                } else if (end == std::string_view::npos) {
                    pending_.append(part);
                } else if (pending_.empty()) {
                    complete_line(part);
                } else {
                    pending_.append(part);
                    complete_line(pending_);
                    pending_.clear();
                }
            }
            if (end == std::string_view::npos) return;
            if (cut_) {
                take_(std::string_view(), true, true);
                cut_ = false;
            }
            piece.remove_prefix(end + 1);
        }
    }

    // The text has ended: the last line, if it lacked its line end.
    void finish() {
        if (cut_) {
            take_(std::string_view(), false, true);
        } else if (!pending_.empty()) {
            take_(std::string_view(pending_), false, false);
        }
        pending_.clear();
        cut_ = false;
    }

private:
    void complete_line(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        take_(line, true, false);
    }

    Take& take_;
    std::string pending_;
    bool first_ = true;
    bool cut_ = false;
};

// Hands every line of a source to take, reading a file a piece at a time; a file that cannot be
// opened gives no lines.
template <typename Take>
void for_each_line(const LogSource& source, Take& take) {
    LineSplitter<Take> splitter(take);
    if (source.file.empty()) {
        splitter.feed(source.text);
    } else {
        std::ifstream in(source.file, std::ios::binary);
        if (!in) return;
        std::string buffer(1 << 20, '\0');
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0) break;
            splitter.feed(std::string_view(buffer.data(), got));
        }
    }
    splitter.finish();
}

// Reads a table line by line; its first line names its columns. Rows are read by those names, in
// whatever order the header gives them; when the first line lacks one of the expected names it is
// not a usable header, and every line is read in the expected order instead (so a damaged header
// costs one line, not the file). Each readable row goes to keep; the counts go to `read`.
template <typename Row, typename Keep>
class TableReader {
public:
    TableReader(const std::vector<std::string>& expected, std::optional<Row> (*make_row)(const Fields&),
                LogRead<Row>& read, Keep& keep)
        : expected_(expected), make_row_(make_row), read_(read), keep_(keep), position_(expected.size()),
          width_(expected.size()) {
        for (std::size_t i = 0; i < expected.size(); ++i) position_[i] = static_cast<int>(i);
        header_line_ = csv_line(expected);
        header_line_.resize(header_line_.size() - 2);
    }

    // One line of the table, as LineSplitter hands it.
    void operator()(std::string_view line, bool complete, bool cut) {
        if (!header_seen_) {
            if (!cut && complete && line.empty()) return;
            header_seen_ = true;
            if (!cut && take_header(line)) return;
        }
        if (cut) {
            ++read_.skipped;
            return;
        }
        if (complete && line.empty()) return;
        // A second header, as when two files were joined, is not a row.
        if (complete && line == header_line_) return;
        std::optional<Row> row;
        if (complete && parse_csv_fields(line, values_) && values_.size() == width_) {
            row = make_row_(Fields(expected_, position_, values_));
        }
        if (row) {
            keep_(std::move(*row));
        } else {
            ++read_.skipped;
        }
    }

private:
    // Takes the first line as the header when it names every expected column.
    bool take_header(std::string_view line) {
        const auto names = parse_csv_line(line);
        if (!names) return false;
        std::vector<int> found(expected_.size(), -1);
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            const auto at = std::find(names->begin(), names->end(), expected_[i]);
            if (at == names->end()) return false;
            found[i] = static_cast<int>(at - names->begin());
        }
        position_ = found;
        width_ = names->size();
        for (const std::string& name : *names) {
            if (std::find(expected_.begin(), expected_.end(), name) == expected_.end()) {
                read_.unknown_columns.push_back(name);
            }
        }
        return true;
    }

    const std::vector<std::string>& expected_;
    std::optional<Row> (*make_row_)(const Fields&);
    LogRead<Row>& read_;
    Keep& keep_;
    // Where each expected column stands in a line.
    std::vector<int> position_;
    std::size_t width_;
    std::string header_line_;
    bool header_seen_ = false;
    // The values of the line being read, their storage kept from line to line.
    std::vector<std::string> values_;
};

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

const std::vector<std::string>& trial_header(int version) {
    static const std::vector<std::vector<std::string>> headers = [] {
        std::vector<std::vector<std::string>> by_version;
        for (int v = 1; v <= TRIAL_LOG_VERSION; ++v) by_version.push_back(trial_log_header(v));
        return by_version;
    }();
    return headers[static_cast<std::size_t>(std::clamp(version, 1, TRIAL_LOG_VERSION) - 1)];
}

// Reads every source's table, handing each readable row to keep and the counts to `read`.
template <typename Row, typename Keep>
void read_sources(const std::vector<LogSource>& sources, bool trials, LogRead<Row>& read, Keep& keep) {
    for (const LogSource& source : sources) {
        const std::vector<std::string>& expected = trials ? trial_header(source.version) : SessionLogger::COLUMNS();
        std::optional<Row> (*make_row)(const Fields&) = nullptr;
        if constexpr (std::is_same_v<Row, TrialRecord>) {
            make_row = make_trial_row;
        } else {
            make_row = make_session_row;
        }
        TableReader<Row, Keep> table(expected, make_row, read, keep);
        for_each_line(source, table);
    }
}

template <typename Row>
LogRead<Row> read_table(std::string_view text, bool trials, int version) {
    LogRead<Row> result;
    const auto keep = [&](Row&& row) { result.rows.push_back(std::move(row)); };
    read_sources(std::vector<LogSource>{{{}, text, version}}, trials, result, keep);
    return result;
}

// The trial rows of one session, as summaries are keyed: oldest first.
using SessionKey = std::tuple<std::string, int, std::string>;

SessionKey key_of(const TrialRecord& t) { return {t.session_started_at, t.session_seq, t.session_id}; }

bool has_key(const SessionKey& key, const TrialRecord& t) {
    return std::get<1>(key) == t.session_seq && std::get<0>(key) == t.session_started_at &&
           std::get<2>(key) == t.session_id;
}

// What is kept of one session while the trial logs are read.
struct SessionSums {
    // Takes the session's answers while its rows keep coming in order; gone once closed.
    std::optional<SessionMeasurer> measurer;
    // The measures, once closed.
    SessionMeasures measures;
    // Answers taken.
    std::size_t cards = 0;
    // The card mode of the first answer.
    std::string card_mode = "words";
    // The trial numbers taken, as ascending ranges [first, last].
    std::vector<std::pair<int, int>> taken;
    // Rows whose trial number was already taken.
    int duplicates = 0;
    // A row came out of order: the session is read again at the end.
    bool reread = false;

    // Whether a row with this trial number was taken already.
    bool has_taken(int trial) const {
        const auto at = std::lower_bound(taken.begin(), taken.end(), trial,
                                         [](const std::pair<int, int>& range, int n) { return range.second < n; });
        return at != taken.end() && at->first <= trial;
    }
};

// Sums the trial rows session by session as they come. A session's rows usually come together and
// in order; one that comes back after another session's rows, or out of order, is marked to be
// read again rather than kept row by row.
class SessionCollector {
public:
    void operator()(TrialRecord&& t) {
        if (current_ == nullptr || !has_key(current_->first, t)) {
            close_current();
            const auto [at, added] = sessions_.try_emplace(key_of(t));
            if (added) at->second.measurer.emplace();
            current_ = &*at;
        }
        SessionSums& s = current_->second;
        if (s.has_taken(t.trial)) {
            ++s.duplicates;
            return;
        }
        if (s.reread || !s.measurer || (!s.taken.empty() && t.trial < s.taken.back().second)) {
            s.reread = true;
            return;
        }
        if (s.taken.empty()) s.card_mode = t.card_mode;
        if (!s.taken.empty() && s.taken.back().second + 1 == t.trial) {
            s.taken.back().second = t.trial;
        } else {
            s.taken.emplace_back(t.trial, t.trial);
        }
        ++s.cards;
        s.measurer->add(t);
        // Only the newest session's rows are kept, for its card-by-card strip.
        if (current_ == &*sessions_.rbegin()) {
            if (latest_key_ != current_->first) {
                latest_trials_.clear();
                latest_key_ = current_->first;
            }
            latest_trials_.push_back(std::move(t));
        }
    }

    // The sessions, oldest first, with the rows of those read again put in order.
    void finish(const std::vector<LogSource>& trial_sources, ReportData& data) {
        close_current();
        std::map<SessionKey, std::vector<TrialRecord>> again;
        for (auto& [key, s] : sessions_) {
            if (s.reread) again[key];
        }
        if (!again.empty()) {
            LogRead<TrialRecord> ignored;
            const auto keep = [&](TrialRecord&& t) {
                const auto at = again.find(key_of(t));
                if (at != again.end()) at->second.push_back(std::move(t));
            };
            read_sources(trial_sources, true, ignored, keep);
        }
        if (!sessions_.empty()) {
            const SessionKey& newest = sessions_.rbegin()->first;
            if (latest_key_ == newest) data.latest_trials = std::move(latest_trials_);
        }
        for (auto& [key, rows] : again) {
            SessionSums& s = sessions_.at(key);
            std::stable_sort(rows.begin(), rows.end(),
                             [](const TrialRecord& a, const TrialRecord& b) { return a.trial < b.trial; });
            const auto last = std::unique(
                rows.begin(), rows.end(), [](const TrialRecord& a, const TrialRecord& b) { return a.trial == b.trial; });
            s.duplicates = static_cast<int>(rows.end() - last);
            rows.erase(last, rows.end());
            s.cards = rows.size();
            s.card_mode = rows.empty() ? "words" : rows.front().card_mode;
            s.measures = measure_session(rows);
            if (key == sessions_.rbegin()->first) data.latest_trials = std::move(rows);
        }
        for (auto& [key, s] : sessions_) {
            data.trial_skipped += s.duplicates;
            SessionSummary summary;
            summary.started_at = std::get<0>(key);
            summary.session_seq = std::get<1>(key);
            summary.session_id = std::get<2>(key);
            summary.cards = s.cards;
            summary.measures = s.measures;
            summary.card_mode = s.card_mode;
            data.sessions.push_back(std::move(summary));
        }
    }

private:
    void close_current() {
        if (current_ == nullptr) return;
        SessionSums& s = current_->second;
        if (s.measurer) {
            s.measures = s.measurer->finish();
            s.measurer.reset();
        }
        current_ = nullptr;
    }

    std::map<SessionKey, SessionSums> sessions_;
    // The session whose rows came last; its measurer is the only one open.
    std::pair<const SessionKey, SessionSums>* current_ = nullptr;
    std::optional<SessionKey> latest_key_;
    std::vector<TrialRecord> latest_trials_;
};

// Joins each session to a row of the session file with its start time. Sessions of one run
// started in the same second share a start time: prefer the row whose answer count is this
// session's, then the first one not yet taken.
void join_session_rows(std::vector<SessionSummary>& sessions, const std::vector<SessionRow>& rows) {
    std::map<std::string_view, std::vector<std::size_t>> by_start;
    for (std::size_t i = 0; i < rows.size(); ++i) by_start[rows[i].started_at].push_back(i);
    std::vector<bool> used(rows.size(), false);
    for (SessionSummary& summary : sessions) {
        const auto same = by_start.find(summary.started_at);
        if (same == by_start.end()) continue;
        std::optional<std::size_t> match;
        for (const std::size_t i : same->second) {
            if (used[i]) continue;
            if (rows[i].correct_actions + rows[i].wrong_actions == static_cast<long long>(summary.cards)) {
                match = i;
                break;
            }
            if (!match) match = i;
        }
        if (match) {
            used[*match] = true;
            summary.session_row = rows[*match];
        }
    }
}

}  // namespace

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

LogSources find_log_files(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogSources sources;
    for (const std::filesystem::path& file : existing_numbered_files(log_dir / session_log_file_name(game_key))) {
        sources.sessions.push_back({file, {}, 1});
    }
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        for (const std::filesystem::path& file :
             existing_numbered_files(log_dir / trial_log_file_name(game_key, version))) {
            sources.trials.push_back({file, {}, version});
        }
    }
    return sources;
}

ReportData read_report_data(const LogSources& sources) {
    ReportData data;
    const auto keep_session = [&](SessionRow&& row) { data.session_read.rows.push_back(std::move(row)); };
    read_sources(sources.sessions, false, data.session_read, keep_session);
    LogRead<TrialRecord> trial_read;
    SessionCollector collector;
    read_sources(sources.trials, true, trial_read, collector);
    collector.finish(sources.trials, data);
    data.trial_skipped += trial_read.skipped;
    data.trial_unknown_columns = std::move(trial_read.unknown_columns);
    join_session_rows(data.sessions, data.session_read.rows);
    return data;
}

int for_each_trial_row(const std::vector<LogSource>& sources,
                       const std::function<void(TrialRecord&& row, int version)>& keep) {
    LogRead<TrialRecord> read;
    for (const LogSource& source : sources) {
        const auto keep_row = [&](TrialRecord&& row) { keep(std::move(row), source.version); };
        read_sources(std::vector<LogSource>{source}, true, read, keep_row);
    }
    return read.skipped;
}
