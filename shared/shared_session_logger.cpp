// The session logger: counting a session, its row at the end, and its journal while it runs.
#include "shared/shared_session_logger.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "shared/csv.h"
#include "shared/durable_file.h"
#include "shared/log_files.h"
#include "shared/session_journal.h"
#include "shared/system_session_clock.h"
#include "shared/tail_lines.h"

const std::vector<std::string>& SessionLogger::COLUMNS() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> all{"game", "status", "started_at", "ended_at", "duration_seconds", "language"};
        all.insert(all.end(), COUNTERS().begin(), COUNTERS().end());
        return all;
    }();
    return columns;
}

const std::vector<std::string>& SessionLogger::COUNTERS() {
    static const std::vector<std::string> counters{"levels_cleared", "correct_actions", "wrong_actions",
                                                   "hints_used",     "restarts",        "score"};
    return counters;
}

SessionLogger::SessionLogger(std::string key, std::filesystem::path dir,
                             std::shared_ptr<SessionClock> clock)
    : game_key(std::move(key)),
      log_dir(std::move(dir)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemSessionClock>()),
      appender_(log_dir / session_log_file_name(game_key), csv_line(COLUMNS())),
      journal_dir_(log_dir) {
    appender_.fallback_dir = [this] { return fallback_dir ? fallback_dir() : std::nullopt; };
}

SessionLogger::~SessionLogger() { flush_pending(); }

std::filesystem::path SessionLogger::session_file() const { return appender_.file(); }

std::filesystem::path SessionLogger::journal_file() const { return log_dir / session_journal_file_name(game_key); }

void SessionLogger::start(const std::string& language, const std::string& session_id) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    active = true;
    started_at = clock_->local_now();
    started_monotonic_ = clock_->monotonic_now();
    metrics.clear();
    for (const std::string& counter : COUNTERS()) metrics.emplace_back(counter, 0);
    metadata = {{"language", language}};
    if (!session_id.empty()) metadata.emplace_back("session_id", session_id);
    save_journal();
}

void SessionLogger::increment(const std::string& key, long long amount) {
    if (!active) return;
    set_metric(key, metric(key) + amount);
}

void SessionLogger::set_metric(const std::string& key, long long value) {
    if (!active) return;
    auto it = std::find_if(metrics.begin(), metrics.end(), [&](const auto& m) { return m.first == key; });
    if (it != metrics.end()) {
        it->second = value;
    } else {
        metrics.emplace_back(key, value);
    }
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
    if (!active) return;
    auto it = std::find_if(metadata.begin(), metadata.end(), [&](const auto& m) { return m.first == key; });
    if (it != metadata.end()) {
        it->second = value;
    } else {
        metadata.emplace_back(key, value);
    }
}

long long SessionLogger::metric(const std::string& key) const {
    auto it = std::find_if(metrics.begin(), metrics.end(), [&](const auto& m) { return m.first == key; });
    return it != metrics.end() ? it->second : 0;
}

SessionJournal SessionLogger::snapshot() const {
    // The duration comes from the monotonic clock, so a wall-clock jump cannot make it negative.
    return {started_at.value_or(LocalDateTime{}), clock_->local_now(),
            std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed()).count()), metadata,
            metrics, appender_.pending_lines()};
}

void SessionLogger::append_row(const std::string& status, const SessionJournal& session) {
    auto language = std::find_if(session.metadata.begin(), session.metadata.end(),
                                 [](const auto& m) { return m.first == "language"; });
    std::vector<std::string> row{game_key,
                                 status,
                                 session.started_at.iso(),
                                 session.updated_at.iso(),
                                 std::to_string(session.duration_seconds),
                                 language != session.metadata.end() ? language->second : "ko"};
    for (const std::string& counter : COUNTERS()) {
        auto it = std::find_if(session.metrics.begin(), session.metrics.end(),
                               [&](const auto& m) { return m.first == counter; });
        row.push_back(std::to_string(it != session.metrics.end() ? it->second : 0));
    }
    appender_.append(csv_line(row));
}

void SessionLogger::finish(const std::string& status) {
    if (!active || !started_at) return;
    append_row(status, snapshot());
    // The journal goes once the row is on disk; a row that no folder took rides in the journal,
    // and in every later session's, until one does.
    if (appender_.pending() == 0) {
        remove_journals();
    } else {
        write_current_journal(snapshot());
    }
    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

void SessionLogger::save_journal() {
    if (!active || !started_at) return;
    journal_unsaved_ = !write_current_journal(snapshot());
}

std::optional<std::filesystem::path> SessionLogger::fallback_used() const {
    return journal_fallback_ ? journal_fallback_ : appender_.fallback_used();
}

std::vector<std::filesystem::path> SessionLogger::journal_folders() const {
    std::vector<std::filesystem::path> folders{log_dir};
    if (fallback_dir) {
        if (auto elsewhere = fallback_dir(); elsewhere && *elsewhere != log_dir) folders.push_back(std::move(*elsewhere));
    }
    return folders;
}

bool SessionLogger::write_current_journal(const SessionJournal& journal) {
    const std::string name = session_journal_file_name(game_key);
    if (write_journal(journal_dir_ / name, journal)) return true;
    std::optional<std::filesystem::path> other;
    if (journal_dir_ != log_dir) {
        other = log_dir;
    } else if (fallback_dir) {
        other = fallback_dir();
    }
    if (!other || *other == journal_dir_) return false;
    std::error_code error;
    std::filesystem::create_directories(*other, error);
    if (!write_journal(*other / name, journal)) return false;
    // The older journal goes where it can; one that stays behind is older than its session's row,
    // which recovery then finds.
    std::filesystem::remove(journal_dir_ / name, error);
    journal_dir_ = *other;
    if (*other != log_dir) journal_fallback_ = other;
    return true;
}

void SessionLogger::remove_journals() {
    const std::string name = session_journal_file_name(game_key);
    std::vector<std::filesystem::path> folders{log_dir};
    if (journal_dir_ != log_dir) folders.push_back(journal_dir_);
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        std::filesystem::remove(folder / name, error);
    }
}

namespace {

// The counter's value in a journal, 0 when it is not there.
long long journal_count(const SessionJournal& journal, std::string_view name) {
    for (const auto& [key, value] : journal.metrics) {
        if (key == name) return value;
    }
    return 0;
}

// The journal's text value, empty when it is not there.
std::string journal_text_value(const SessionJournal& journal, std::string_view name) {
    for (const auto& [key, value] : journal.metadata) {
        if (key == name) return value;
    }
    return {};
}

// Removes the temporary journals that a program killed while replacing one left in `folder`.
void remove_stray_journals(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    const std::u8string prefix = std::filesystem::path(name + ".").u8string();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Compared as UTF-8: another file's name need not fit the system's code page.
        const std::u8string entry = it->path().filename().u8string();
        if (entry.size() > prefix.size() && entry.starts_with(prefix) && entry.ends_with(u8".tmp")) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

bool SessionLogger::recover_journal(const std::function<void(SessionJournal&)>& amend) {
    const std::string name = session_journal_file_name(game_key);
    const std::vector<std::filesystem::path> folders = journal_folders();
    // One journal a session (by its id, or its start for a journal without one): the latest.
    std::vector<SessionJournal> sessions;
    for (const std::filesystem::path& folder : folders) {
        remove_stray_journals(folder, name);
        auto journal = read_journal(folder / name);
        if (!journal) continue;
        const auto key = [](const SessionJournal& j) {
            return std::pair(journal_text_value(j, "session_id"), j.started_at.iso());
        };
        auto same = std::find_if(sessions.begin(), sessions.end(), [&](const auto& s) { return key(s) == key(*journal); });
        if (same == sessions.end()) {
            sessions.push_back(std::move(*journal));
        } else if (journal->updated_at.iso() > same->updated_at.iso() || journal->held_rows.size() > same->held_rows.size()) {
            *same = std::move(*journal);
        }
    }
    if (sessions.empty()) return false;
    std::vector<std::string> written;
    for (const SessionJournal& journal : sessions) {
        for (const std::string& row : journal.held_rows) {
            if (std::find(written.begin(), written.end(), row) != written.end() || has_line(row)) continue;
            appender_.append(row);
            written.push_back(row);
        }
    }
    bool recovered = false;
    for (SessionJournal& journal : sessions) {
        if (has_session_row(journal)) continue;
        if (amend) amend(journal);
        append_row("stopped", journal);
        recovered = true;
    }
    // While rows wait in memory the journals stay: they still give those rows at the next start.
    if (appender_.pending() == 0) {
        for (const std::filesystem::path& folder : folders) {
            std::error_code error;
            std::filesystem::remove(folder / name, error);
        }
    }
    return recovered || !written.empty();
}

namespace {

// How many rows from a session file's end a search reads: the session looked for ended last, or
// just before the sessions that a start recovered.
constexpr std::size_t ROWS_FROM_END = 1000;

// Hands take the fields of each of the last ROWS_FROM_END session rows in `folders`' session files
// named `file_name`, the latest first, until take returns false.
void for_each_session_row(const std::vector<std::filesystem::path>& folders, const std::string& file_name,
                          const std::function<bool(const std::vector<std::string>&)>& take) {
    for (const std::filesystem::path& folder : folders) {
        bool going = true;
        for (const std::filesystem::path& file : existing_numbered_files(folder / file_name)) {
            std::size_t rows = 0;
            for_each_line_from_end(file, [&](std::string_view line) {
                const auto fields = parse_csv_line(line);
                if (fields && fields->size() > 8) going = take(*fields);
                return going && ++rows < ROWS_FROM_END;
            });
            if (!going) return;
        }
    }
}

}  // namespace

bool SessionLogger::has_session_row(const SessionJournal& session) const {
    const std::string started = session.started_at.iso(), updated = session.updated_at.iso();
    const long long answers = journal_count(session, "correct_actions") + journal_count(session, "wrong_actions");
    bool found = false;
    for_each_session_row(journal_folders(), appender_.file().filename().string(), [&](const auto& fields) {
        const auto right = parse_csv_number(fields[7], 0, 1'000'000'000), wrong = parse_csv_number(fields[8], 0, 1'000'000'000);
        // A session before this one in the same second ended before this journal's last update,
        // unless both had no answers at all.
        found = fields[2] == started && fields[3] >= updated && right && wrong && *right + *wrong >= answers;
        return !found;
    });
    return found;
}

bool SessionLogger::has_line(const std::string& row) const {
    std::string_view wanted = row;
    while (wanted.ends_with('\n') || wanted.ends_with('\r')) wanted.remove_suffix(1);
    const auto fields = parse_csv_line(wanted);
    if (!fields || fields->size() <= 8) return false;
    bool found = false;
    for_each_session_row(journal_folders(), appender_.file().filename().string(), [&](const auto& other) {
        found = other == *fields;
        return !found;
    });
    return found;
}

bool SessionLogger::flush_pending() {
    if (!appender_.flush()) return false;
    if (!active) remove_journals();
    return true;
}

bool SessionLogger::flush_pending_into(const std::filesystem::path& dir) { return appender_.flush_into(dir); }
