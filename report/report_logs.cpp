#include "report/report_logs.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

#include "game/records/trial_columns.h"
#include "shared/csv.h"
#include "shared/csv_appender.h"
#include "shared/device_id.h"
#include "shared/local_date_time.h"
#include "shared/log_files.h"
#include "shared/shared_session_logger.h"
#include "shared/text_lines.h"

namespace {

// The values of one line, each reached by the name of its column.
class Fields {
public:
    Fields(const std::vector<std::string>& names, const std::vector<int>& position,
           const std::vector<std::string_view>& values)
        : names_(names), position_(position), values_(values) {}

    // How many columns the table reads.
    std::size_t size() const { return names_.size(); }
    // The value of the table's i-th expected column.
    std::string_view at(std::size_t i) const { return values_[static_cast<std::size_t>(position_[i])]; }
    // The value in the named column; the name must be one of the table's expected names.
    std::string_view operator[](std::string_view name) const {
        const auto at = std::find(names_.begin(), names_.end(), name);
        if (at == names_.end()) throw std::logic_error("no column named " + std::string(name));
        return values_[static_cast<std::size_t>(position_[static_cast<std::size_t>(at - names_.begin())])];
    }

private:
    const std::vector<std::string>& names_;
    const std::vector<int>& position_;
    const std::vector<std::string_view>& values_;
};

// A header naming more columns than this is no header of these logs.
constexpr std::size_t MAX_HEADER_COLUMNS = 256;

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
// costs one line, not the file). Each readable row goes to keep, which copies what it keeps: the
// row is read into the same object line after line, its strings keeping their storage; the
// counts go to `read`.
//
// With `parallel`, other threads read the rows, a batch of lines each, while this one splits the
// lines and hands the rows to keep in the table's order; finish() hands on the last. A batch's
// rows, once handed on, are read into again by a later batch, so no row's storage is made anew.
template <typename Row, typename Keep>
class TableReader {
public:
    TableReader(const std::vector<std::string>& expected, bool (*make_row)(const Fields&, Row&), LogRead<Row>& read,
                Keep& keep, bool parallel = false)
        : expected_(expected), make_row_(make_row), read_(read), keep_(keep), position_(expected.size()),
          width_(expected.size()), batches_at_once_(parallel ? reading_threads() : 0) {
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
        if (!complete) {
            ++read_.skipped;
        } else if (batches_at_once_ > 0) {
            if (!batch_) batch_ = spare_batch();
            batch_->text.append(line);
            batch_->ends.push_back(batch_->text.size());
            if (batch_->ends.size() == BATCH_LINES) send_batch();
        } else if (read_row(line, values_, unquoted_, row_)) {
            keep_(std::as_const(row_));
        } else {
            ++read_.skipped;
        }
    }

    // The table has ended: hands on the rows still being read.
    void finish() {
        if (batch_) send_batch();
        while (!reading_.empty()) hand_on_batch();
    }

private:
    // Lines that a thread reads at a time.
    static constexpr std::size_t BATCH_LINES = 4096;

    // Lines, one after another in `text`, each ending where `ends` says, and the rows read from
    // them: the first `read` of `rows` (the other lines are none).
    struct Batch {
        std::string text;
        std::vector<std::size_t> ends;
        std::vector<Row> rows;
        std::size_t read = 0;
    };

    // How many batches are read at once: one a core, eight at most; none (everything on this
    // thread) where there is one core or, in the browser, no threads.
    static std::size_t reading_threads() {
#ifdef __EMSCRIPTEN__
        return 0;
#else
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 1 ? std::min<std::size_t>(cores, 8) : 0;
#endif
    }

    // One row by the header; false when the line is not one. A line of more fields than the
    // header's is not split past them, so that a line of nothing but commas costs no storage.
    bool read_row(std::string_view line, std::vector<std::string_view>& values, std::string& unquoted,
                  Row& row) const {
        return split_csv_fields(line, values, unquoted, width_) && values.size() == width_ &&
               make_row_(Fields(expected_, position_, values), row);
    }

    // A batch whose rows were handed on, emptied, or a new one.
    std::unique_ptr<Batch> spare_batch() {
        if (spare_.empty()) return std::make_unique<Batch>();
        std::unique_ptr<Batch> batch = std::move(spare_.back());
        spare_.pop_back();
        batch->text.clear();
        batch->ends.clear();
        batch->read = 0;
        return batch;
    }

    // Has a thread read the gathered lines, first handing on the oldest batch when enough are
    // being read. Every row of a batch comes from this table's lines, so a row read into again
    // only ever changes the columns that the table has.
    void send_batch() {
        // Never called in the browser (reading_threads() is 0 there), which has no threads to link.
#ifndef __EMSCRIPTEN__
        while (reading_.size() >= batches_at_once_) hand_on_batch();
        reading_.push_back(std::async(std::launch::async, [this, batch = std::move(batch_)]() mutable {
            std::vector<std::string_view> values;
            std::string unquoted;
            if (batch->rows.size() < batch->ends.size()) batch->rows.resize(batch->ends.size());
            std::size_t start = 0;
            for (const std::size_t end : batch->ends) {
                const std::string_view line = std::string_view(batch->text).substr(start, end - start);
                if (read_row(line, values, unquoted, batch->rows[batch->read])) ++batch->read;
                start = end;
            }
            return std::move(batch);
        }));
#endif
        batch_.reset();
    }

    // Hands the oldest batch's rows to keep, keeping the batch to read into again.
    void hand_on_batch() {
        std::unique_ptr<Batch> batch = reading_.front().get();
        reading_.pop_front();
        for (std::size_t i = 0; i < batch->read; ++i) keep_(std::as_const(batch->rows[i]));
        read_.skipped += static_cast<int>(batch->ends.size() - batch->read);
        spare_.push_back(std::move(batch));
    }

    // Takes the first line as the header when it names every expected column.
    bool take_header(std::string_view line) {
        std::vector<std::string_view> names;
        std::string unquoted;
        if (!split_csv_fields(line, names, unquoted, MAX_HEADER_COLUMNS)) return false;
        std::vector<int> found(expected_.size(), -1);
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            const auto at = std::find(names.begin(), names.end(), expected_[i]);
            if (at == names.end()) return false;
            found[i] = static_cast<int>(at - names.begin());
        }
        position_ = found;
        width_ = names.size();
        for (const std::string_view name : names) {
            if (std::find(expected_.begin(), expected_.end(), name) == expected_.end()) {
                read_.unknown_columns.emplace_back(name);
            }
        }
        return true;
    }

    const std::vector<std::string>& expected_;
    bool (*make_row_)(const Fields&, Row&);
    LogRead<Row>& read_;
    Keep& keep_;
    // Where each expected column stands in a line.
    std::vector<int> position_;
    std::size_t width_;
    std::string header_line_;
    bool header_seen_ = false;
    // The values of the line being read: views into it, or into unquoted_.
    std::vector<std::string_view> values_;
    std::string unquoted_;
    // The row being read.
    Row row_{};
    // With rows read by other threads: how many batches at most at once, the lines gathered for
    // the next one, the batches being read (oldest first), and those to read into again.
    std::size_t batches_at_once_;
    std::unique_ptr<Batch> batch_;
    std::deque<std::future<std::unique_ptr<Batch>>> reading_;
    std::vector<std::unique_ptr<Batch>> spare_;
};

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

// A row of the trial log by its columns: each read on its own, then each checked against the rest.
// A version's header is the table's first columns, so the i-th expected column is the table's
// i-th and no name is looked up. Every column sets its whole value, so the record of the line
// before needs no clearing; the fields of later versions' columns keep their defaults.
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

template <typename Row>
LogRead<Row> read_table(std::string_view text, bool trials, int version) {
    LogRead<Row> result;
    const auto keep = [&](const Row& row) { result.rows.push_back(row); };
    read_sources(std::vector<LogSource>{{{}, text, version}}, trials, result, keep);
    return result;
}

// The trial rows of one session, as summaries are keyed, oldest first: the start time, the number
// in its run and the session_id; for rows without a session_id also the device, so that two
// devices' sessions of the same second stay apart (-1 where the session_id tells them apart).
using SessionKey = std::tuple<std::string, int, std::string, int>;

SessionKey key_of(const TrialRecord& t, int device) {
    return {t.session_started_at, t.session_seq, t.session_id, t.session_id.empty() ? device : -1};
}

bool has_key(const SessionKey& key, const TrialRecord& t, int device) {
    return std::get<1>(key) == t.session_seq && std::get<0>(key) == t.session_started_at &&
           std::get<2>(key) == t.session_id && std::get<3>(key) == (t.session_id.empty() ? device : -1);
}

// Where the rows being read come from.
struct RowPlace {
    // The folder, as an index of the tree's folders.
    int folder = 0;
    // The device that the folder belongs to.
    int device = 0;
};

// The source's folder and that folder's device by device_of_folder (device 0 past its end).
RowPlace place_of(const LogSource& source, const std::vector<int>& device_of_folder) {
    const auto folder = static_cast<std::size_t>(source.folder);
    return {source.folder, folder < device_of_folder.size() ? device_of_folder[folder] : 0};
}

// A set of trial numbers, kept as ascending ranges [first, last].
class TrialSet {
public:
    bool contains(int trial) const {
        const std::size_t at = first_not_below(trial);
        return at < ranges_.size() && ranges_[at].first <= trial;
    }

    void insert(int trial) {
        const std::size_t at = first_not_below(trial);
        if (at < ranges_.size() && ranges_[at].first <= trial) return;
        const bool joins_before = at > 0 && ranges_[at - 1].second + 1 == trial;
        const bool joins_after = at < ranges_.size() && ranges_[at].first - 1 == trial;
        const auto position = ranges_.begin() + static_cast<std::ptrdiff_t>(at);
        if (joins_before && joins_after) {
            ranges_[at - 1].second = ranges_[at].second;
            ranges_.erase(position);
        } else if (joins_before) {
            ranges_[at - 1].second = trial;
        } else if (joins_after) {
            ranges_[at].first = trial;
        } else {
            ranges_.insert(position, {trial, trial});
        }
    }

    bool empty() const { return ranges_.empty(); }
    // The highest number; the set must not be empty.
    int last() const { return ranges_.back().second; }

private:
    // The index of the first range that ends at or after trial.
    std::size_t first_not_below(int trial) const {
        const auto at = std::lower_bound(ranges_.begin(), ranges_.end(), trial,
                                         [](const std::pair<int, int>& range, int n) { return range.second < n; });
        return static_cast<std::size_t>(at - ranges_.begin());
    }

    std::vector<std::pair<int, int>> ranges_;
};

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
    // The player code of the first answer.
    std::string player;
    // The trial numbers taken.
    TrialSet taken;
    // The trial numbers of each folder's rows: a number met again in another folder is a copy of
    // the same answer, met again in the same folder a damaged line.
    std::map<int, TrialSet> seen;
    // Rows whose trial number their folder had already given.
    int duplicates = 0;
    // A row came out of order: the session is read again at the end.
    bool reread = false;
    // The devices whose folders held its rows, the first first.
    std::vector<int> devices;
};

// A session as the collector hands it on: its summary and the devices that held its rows.
struct CollectedSession {
    // Its summary, without a session row yet.
    SessionSummary summary;
    // The devices whose folders held its rows, the first first.
    std::vector<int> devices;
};

// Sums the trial rows session by session as they come. A session's rows usually come together and
// in order; one that comes back after another session's rows, or out of order, is marked to be
// read again rather than kept row by row.
class SessionCollector {
public:
    // device_of_folder maps each folder to its device; sessions that start after now_iso (empty:
    // none) are never taken for the newest.
    SessionCollector(const std::vector<int>& device_of_folder, const std::string& now_iso)
        : device_of_folder_(device_of_folder), after_now_{now_iso + '\x01', 0, {}, 0}, has_now_(!now_iso.empty()) {}

    // The newest start among the session file's rows with answers (that do not start after now):
    // only a session starting then or later keeps its rows as they are read. Without one, every
    // session that is the newest when read keeps them.
    void expect_newest_start(std::string start) { newest_start_ = std::move(start); }

    // Reads the trial logs, each with its folder known, counting their damaged lines in `read`.
    void read(std::span<const LogSource> sources, LogRead<TrialRecord>& read) {
        read_placed(sources, read, *this, true);
    }

    void operator()(const TrialRecord& t) {
        if (current_ == nullptr || !has_key(current_->first, t, place_.device)) {
            close_current();
            const auto [at, added] = sessions_.try_emplace(key_of(t, place_.device));
            if (added) at->second.measurer.emplace();
            current_ = &*at;
            // Sessions are added only here, so which one is the newest holds until the next change.
            // One that starts before the newest session row with answers will not stay the newest.
            keep_current_rows_ = current_ == newest() && std::get<0>(current_->first) >= newest_start_;
            if (keep_current_rows_ && latest_key_ != current_->first) {
                latest_count_ = 0;
                latest_key_ = current_->first;
            }
        }
        SessionSums& s = current_->second;
        if (std::find(s.devices.begin(), s.devices.end(), place_.device) == s.devices.end()) {
            s.devices.push_back(place_.device);
        }
        TrialSet& seen = s.seen[place_.folder];
        if (seen.contains(t.trial)) {
            ++s.duplicates;
            return;
        }
        seen.insert(t.trial);
        if (s.taken.contains(t.trial)) return;
        if (s.reread || !s.measurer || (!s.taken.empty() && t.trial < s.taken.last())) {
            s.reread = true;
            return;
        }
        if (s.taken.empty()) {
            s.card_mode = t.card_mode;
            s.player = t.player;
        }
        s.taken.insert(t.trial);
        ++s.cards;
        s.measurer->add(t);
        // Only the newest session's rows are kept, for its card-by-card strip. Read in time
        // order, each session is the newest while it is read: its rows go over those of the one
        // before, in records that keep their strings' storage.
        if (keep_current_rows_) {
            if (latest_count_ < latest_trials_.size()) latest_trials_[latest_count_] = t;
            else latest_trials_.push_back(t);
            ++latest_count_;
        }
    }

    // The sessions, oldest first, with the rows of those read again put in order; the newest
    // session's answers go to data.latest_trials.
    std::vector<CollectedSession> finish(std::span<const LogSource> trial_sources, ReportData& data) {
        close_current();
        // The rows of each session read again, each with its folder; so are the newest session's
        // when it started before the session file said (its rows were not kept).
        std::map<SessionKey, std::vector<std::pair<int, TrialRecord>>> again;
        for (auto& [key, s] : sessions_) {
            if (s.reread) again[key];
        }
        const auto* newest_entry = newest();
        if (newest_entry != nullptr && latest_key_ != newest_entry->first) again[newest_entry->first];
        if (!again.empty()) {
            LogRead<TrialRecord> ignored;
            const auto keep = [&](const TrialRecord& t) {
                const auto at = again.find(key_of(t, place_.device));
                if (at != again.end()) at->second.emplace_back(place_.folder, t);
            };
            read_placed(trial_sources, ignored, keep);
        }
        if (newest_entry != nullptr && latest_key_ == newest_entry->first) {
            latest_trials_.resize(latest_count_);
            data.latest_trials = std::move(latest_trials_);
        }
        for (auto& [key, placed] : again) {
            SessionSums& s = sessions_.at(key);
            std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                return std::tie(a.second.trial, a.first) < std::tie(b.second.trial, b.first);
            });
            // A trial number twice from one folder is a damaged line; from two, one answer copied.
            std::vector<TrialRecord> rows;
            s.duplicates = 0;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                if (i > 0 && placed[i].second.trial == placed[i - 1].second.trial) {
                    if (placed[i].first == placed[i - 1].first) ++s.duplicates;
                    continue;
                }
                rows.push_back(std::move(placed[i].second));
            }
            s.cards = rows.size();
            s.card_mode = rows.empty() ? "words" : rows.front().card_mode;
            s.player = rows.empty() ? "" : rows.front().player;
            s.measures = measure_session(rows);
            if (newest_entry != nullptr && key == newest_entry->first) data.latest_trials = std::move(rows);
        }
        std::vector<CollectedSession> collected;
        for (auto& [key, s] : sessions_) {
            data.trial_skipped += s.duplicates;
            CollectedSession c;
            c.summary.started_at = std::get<0>(key);
            c.summary.session_seq = std::get<1>(key);
            c.summary.session_id = std::get<2>(key);
            c.summary.cards = s.cards;
            c.summary.measures = s.measures;
            c.summary.card_mode = s.card_mode;
            c.summary.player = s.player;
            c.devices = s.devices;
            collected.push_back(std::move(c));
        }
        return collected;
    }

private:
    // Reads the trial sources one by one, with place_ telling keep where each row comes from
    // (every row of a source is handed on before the next is read); `parallel` as read_sources.
    template <typename Keep>
    void read_placed(std::span<const LogSource> sources, LogRead<TrialRecord>& read, Keep& keep,
                     bool parallel = false) {
        for (const LogSource& source : sources) {
            place_ = place_of(source, device_of_folder_);
            read_sources(std::span(&source, 1), true, read, keep, parallel);
        }
    }

    // The newest session that does not start after now; null when there is none.
    std::pair<const SessionKey, SessionSums>* newest() {
        const auto end = has_now_ ? sessions_.lower_bound(after_now_) : sessions_.end();
        return end == sessions_.begin() ? nullptr : &*std::prev(end);
    }

    void close_current() {
        if (current_ == nullptr) return;
        SessionSums& s = current_->second;
        if (s.measurer) {
            s.measures = s.measurer->finish();
            s.measurer.reset();
        }
        current_ = nullptr;
    }

    const std::vector<int>& device_of_folder_;
    // A key after every session that starts at now or before, and before every later one: the
    // start times all have one length, and now with a byte added sorts between.
    SessionKey after_now_;
    bool has_now_;
    RowPlace place_;
    std::map<SessionKey, SessionSums> sessions_;
    // The session whose rows came last; its measurer is the only one open.
    std::pair<const SessionKey, SessionSums>* current_ = nullptr;
    // Whether current_'s rows are kept: it is the newest session that does not start after now,
    // and none of the session file's rows with answers starts after it.
    bool keep_current_rows_ = false;
    // The start of the newest session row with answers that does not start after now.
    std::string newest_start_;
    std::optional<SessionKey> latest_key_;
    // The newest session's rows: the first latest_count_ of latest_trials_.
    std::vector<TrialRecord> latest_trials_;
    std::size_t latest_count_ = 0;
};

// Joins each session to a row of the session file with its start time, from a device that held
// the session's rows. Sessions of one run started in the same second share a start time: prefer
// the row whose answer count is this session's, then the first one not yet taken.
void join_session_rows(std::vector<CollectedSession>& sessions, const std::vector<SessionRow>& rows,
                       const std::vector<int>& row_device) {
    std::map<std::string_view, std::vector<std::size_t>> by_start;
    for (std::size_t i = 0; i < rows.size(); ++i) by_start[rows[i].started_at].push_back(i);
    std::vector<bool> used(rows.size(), false);
    for (CollectedSession& session : sessions) {
        const auto same = by_start.find(session.summary.started_at);
        if (same == by_start.end()) continue;
        std::optional<std::size_t> match;
        for (const std::size_t i : same->second) {
            if (used[i]) continue;
            if (std::find(session.devices.begin(), session.devices.end(), row_device[i]) == session.devices.end()) {
                continue;
            }
            if (rows[i].correct_actions + rows[i].wrong_actions == static_cast<long long>(session.summary.cards)) {
                match = i;
                break;
            }
            if (!match) match = i;
        }
        if (match) {
            used[*match] = true;
            session.summary.session_row = rows[*match];
        }
    }
}

// Reads the session files and the trial logs of the sources; devices names each device and lists
// its folders, device_of_folder gives each folder's device. Sessions that start after now_iso
// (empty: none) go apart.
ReportData read_logs(const LogSources& sources, const std::vector<int>& device_of_folder,
                     std::vector<DeviceSummary> devices, const std::string& now_iso) {
    ReportData data;
    // A session row met again in another folder of the same device is a copy of the same row.
    std::vector<int> row_device;
    std::map<std::pair<int, std::string>, int> first_folder_of_row;
    for (const LogSource& source : sources.sessions) {
        const int device = place_of(source, device_of_folder).device;
        const auto keep_session = [&](const SessionRow& row) {
            std::string whole = row.status + ',' + row.started_at + ',' + row.ended_at + ',' +
                                std::to_string(row.duration_seconds) + ',' + std::to_string(row.correct_actions) + ',' +
                                std::to_string(row.wrong_actions);
            const auto [at, added] = first_folder_of_row.try_emplace({device, std::move(whole)}, source.folder);
            if (!added && at->second != source.folder) return;
            data.session_read.rows.push_back(row);
            row_device.push_back(device);
        };
        read_sources(std::span(&source, 1), false, data.session_read, keep_session);
    }
    LogRead<TrialRecord> trial_read;
    SessionCollector collector(device_of_folder, now_iso);
    std::string newest_start;
    for (const SessionRow& row : data.session_read.rows) {
        if (row.correct_actions + row.wrong_actions > 0 && (now_iso.empty() || row.started_at <= now_iso)) {
            newest_start = std::max(newest_start, row.started_at);
        }
    }
    collector.expect_newest_start(std::move(newest_start));
    collector.read(sources.trials, trial_read);
    std::vector<CollectedSession> collected = collector.finish(sources.trials, data);
    data.trial_skipped += trial_read.skipped;
    data.trial_unknown_columns = std::move(trial_read.unknown_columns);
    join_session_rows(collected, data.session_read.rows, row_device);
    for (CollectedSession& c : collected) {
        const bool future = !now_iso.empty() && c.summary.started_at > now_iso;
        DeviceSummary& device = devices[static_cast<std::size_t>(c.devices.front())];
        c.summary.device = device.device;
        ++device.sessions;
        if (!future) device.last_played = std::max(device.last_played, c.summary.started_at);
        (future ? data.future_sessions : data.sessions).push_back(std::move(c.summary));
    }
    data.devices = std::move(devices);
    return data;
}

// The place of a log file of the game in its folder by its name: the trial log's version (0 for
// the session file) and its number among its numbered siblings (1 for the file itself).
std::optional<std::pair<int, int>> log_file_place(const std::string& name, std::string_view game_key) {
    for (int version = 0; version <= TRIAL_LOG_VERSION; ++version) {
        const std::string file =
            version == 0 ? session_log_file_name(game_key) : trial_log_file_name(game_key, version);
        if (name == file) return std::pair{version, 1};
        const std::string stem = file.substr(0, file.size() - 4) + ".";
        if (name.size() <= stem.size() + 4 || !name.starts_with(stem) || !name.ends_with(".csv")) continue;
        const std::string_view number = std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
        if (number.front() == '0') continue;
        if (const auto n = parse_csv_number(number, 2, 1'000'000)) return std::pair{version, static_cast<int>(*n)};
    }
    return std::nullopt;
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
    DeviceSummary device{".", {"."}, 0, {}};
    ReportData data = read_logs(sources, {0}, {device}, {});
    for (const std::vector<LogSource>* list : {&sources.sessions, &sources.trials}) {
        for (const LogSource& source : *list) {
            if (!source.file.empty()) data.files.push_back(source.file.string());
        }
    }
    return data;
}

LogTree find_log_tree(const std::filesystem::path& root, std::string_view game_key) {
    LogTree tree;
    // A found file: its trial log version (0 for the session file), number and path.
    struct Found {
        int version = 0;
        int number = 1;
        std::filesystem::path file;
    };
    std::vector<std::pair<LogFolder, std::vector<Found>>> found_folders;
    std::set<std::filesystem::path> visited;
    // Folders still to look in, with their relative paths; the last one next.
    std::vector<std::pair<std::filesystem::path, std::string>> pending{{root, "."}};
    while (!pending.empty()) {
        const auto [dir, relative] = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        // A folder mounted twice in the tree is read once.
        const std::filesystem::path real = std::filesystem::canonical(dir, error);
        if (error || !visited.insert(real).second) continue;
        std::vector<Found> found;
        std::vector<std::filesystem::path> below;
        for (std::filesystem::directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied,
                                                    error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code kind_error;
            // A link to a folder may lead back up the tree or out of it: it is not followed.
            if (it->is_directory(kind_error) && !it->is_symlink(kind_error)) {
                below.push_back(it->path());
                continue;
            }
            if (!it->is_regular_file(kind_error)) continue;
            const std::string name = it->path().filename().string();
            if (it->path().extension() == ".zip") {
                tree.zips.push_back({it->path(), relative == "." ? name : relative + "/" + name});
            } else if (name.starts_with(game_key) && name.find(SYNC_CONFLICT_MARK) != std::string::npos) {
                ++tree.conflict_copies;
            } else if (const auto place = log_file_place(name, game_key)) {
                found.push_back({place->first, place->second, it->path()});
            }
        }
        // Put on the list in reverse order of name, so that they are taken in order.
        std::sort(below.rbegin(), below.rend());
        for (const std::filesystem::path& sub : below) {
            const std::string name = sub.filename().string();
            pending.emplace_back(sub, relative == "." ? name : relative + "/" + name);
        }
        if (found.empty()) continue;
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return std::tie(a.version, a.number) < std::tie(b.version, b.number);
        });
        const std::string device = read_device_id(dir).value_or(relative);
        found_folders.push_back({LogFolder{dir, relative, device}, std::move(found)});
    }
    std::sort(found_folders.begin(), found_folders.end(),
              [](const auto& a, const auto& b) { return a.first.relative < b.first.relative; });
    for (auto& [folder, files] : found_folders) {
        const int index = static_cast<int>(tree.folders.size());
        tree.folders.push_back(std::move(folder));
        for (const Found& f : files) {
            std::vector<LogSource>& list = f.version == 0 ? tree.sources.sessions : tree.sources.trials;
            list.push_back({f.file, {}, std::max(1, f.version), index});
        }
    }
    return tree;
}

void add_log_tree(LogTree& tree, LogTree more) {
    const int offset = static_cast<int>(tree.folders.size());
    std::move(more.folders.begin(), more.folders.end(), std::back_inserter(tree.folders));
    for (const auto& [list, more_list] : {std::pair{&tree.sources.sessions, &more.sources.sessions},
                                          std::pair{&tree.sources.trials, &more.sources.trials}}) {
        for (LogSource& source : *more_list) {
            source.folder += offset;
            list->push_back(std::move(source));
        }
    }
    tree.conflict_copies += more.conflict_copies;
}

ReportData read_report_tree(const LogTree& tree, const LocalDateTime& now) {
    std::vector<DeviceSummary> devices;
    std::vector<int> device_of_folder;
    for (const LogFolder& folder : tree.folders) {
        auto same = std::find_if(devices.begin(), devices.end(),
                                 [&](const DeviceSummary& d) { return d.device == folder.device; });
        if (same == devices.end()) same = devices.insert(devices.end(), DeviceSummary{folder.device, {}, 0, {}});
        same->folders.push_back(folder.relative);
        device_of_folder.push_back(static_cast<int>(same - devices.begin()));
    }
    ReportData data = read_logs(tree.sources, device_of_folder, std::move(devices), now.iso());
    for (std::size_t f = 0; f < tree.folders.size(); ++f) {
        for (const std::vector<LogSource>* list : {&tree.sources.sessions, &tree.sources.trials}) {
            for (const LogSource& source : *list) {
                if (static_cast<std::size_t>(source.folder) != f) continue;
                const std::string name = source.file.filename().string();
                data.files.push_back(tree.folders[f].relative == "." ? name : tree.folders[f].relative + "/" + name);
            }
        }
    }
    data.conflict_copies = tree.conflict_copies;
    return data;
}

int for_each_trial_row(const std::vector<LogSource>& sources,
                       const std::function<void(const TrialRecord& row, int version)>& keep) {
    LogRead<TrialRecord> read;
    for (const LogSource& source : sources) {
        const auto keep_row = [&](const TrialRecord& row) { keep(row, source.version); };
        read_sources(std::vector<LogSource>{source}, true, read, keep_row);
    }
    return read.skipped;
}

std::string read_summary_line(const ReportData& data) {
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::set<std::string> players;
    for (const std::vector<SessionSummary>* list : {&data.sessions, &data.future_sessions}) {
        for (const SessionSummary& s : *list) {
            if (!s.player.empty()) players.insert(s.player);
        }
    }
    std::string line = count(players.size(), "player", "players") + ", " +
                       count(data.sessions.size() + data.future_sessions.size(), "session", "sessions") + ", " +
                       count(data.devices.size(), "device", "devices") + ", " +
                       count(data.files.size(), "file", "files") + " read";
    if (data.conflict_copies > 0) {
        line += " (" + count(static_cast<std::size_t>(data.conflict_copies), "conflict copy", "conflict copies") +
                " skipped)";
    }
    return line;
}
