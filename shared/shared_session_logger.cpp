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
#include "shared/text_lines.h"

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
      appender_(log_dir / session_log_file_name(game_key), csv_line(COLUMNS())) {}

SessionLogger::~SessionLogger() { flush_pending(); }

std::filesystem::path SessionLogger::session_file() const { return appender_.file(); }

std::filesystem::path SessionLogger::journal_file() const { return log_dir / session_journal_file_name(game_key); }

void SessionLogger::start(const std::string& language) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    active = true;
    started_at = clock_->local_now();
    started_monotonic_ = clock_->monotonic_now();
    metrics.clear();
    for (const std::string& counter : COUNTERS()) metrics.emplace_back(counter, 0);
    metadata = {{"language", language}};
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
            metrics};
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
    // The journal goes once the row is on disk; while the row waits in memory, the journal
    // still gives the session a row if the program is killed.
    std::error_code error;
    if (appender_.pending() == 0) std::filesystem::remove(journal_file(), error);

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

void SessionLogger::save_journal() {
    if (!active || !started_at) return;
    write_journal(journal_file(), snapshot());
}

bool SessionLogger::recover_journal(const std::function<void(SessionJournal&)>& amend) {
    auto journal = read_journal(journal_file());
    if (!journal) return false;
    const std::string started = journal->started_at.iso();
    // A session whose row went to the fallback directory at close has its row there.
    bool missing = !has_row_started_at(log_dir, started);
    if (missing && fallback_dir) {
        if (const auto elsewhere = fallback_dir(); elsewhere && *elsewhere != log_dir) {
            missing = !has_row_started_at(*elsewhere, started);
        }
    }
    if (missing) {
        if (amend) amend(*journal);
        append_row("stopped", *journal);
    }
    std::error_code error;
    if (appender_.pending() == 0) std::filesystem::remove(journal_file(), error);
    return missing;
}

bool SessionLogger::has_row_started_at(const std::filesystem::path& dir, const std::string& started_at_text) const {
    for (const std::filesystem::path& file : existing_numbered_files(dir / appender_.file().filename())) {
        const auto text = read_file_bytes(file);
        if (!text) continue;
        // started_at is a row's third field, and never its last.
        for (const std::string& line : split_lines(*text)) {
            // A last line cut between its CR and its LF still counts.
            std::string_view row = line;
            if (row.ends_with('\r')) row.remove_suffix(1);
            const auto fields = parse_csv_line(row);
            if (fields && fields->size() > 3 && (*fields)[2] == started_at_text) return true;
        }
    }
    return false;
}

bool SessionLogger::flush_pending() { return appender_.flush(); }

bool SessionLogger::flush_pending_into(const std::filesystem::path& dir) { return appender_.flush_into(dir); }
