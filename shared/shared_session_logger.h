// The session logger: one row per play session in the session file, and the open session's journal.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/csv_appender.h"
#include "shared/local_date_time.h"
#include "shared/session_clock.h"

struct SessionJournal;

// Counts one play session and appends its row to `<game key>_sessions.csv` when it ends. While
// the session runs, a journal of it (`<game key>_open_session.txt`) is kept at its start and
// at each save_journal, and removed once its row is written; a journal that a killed program
// left behind becomes that session's "stopped" row at recover_journal. With a fallback folder,
// rows and the journal that log_dir cannot take go there at once; a row that no folder takes
// rides in every later journal until one does.
class SessionLogger {
public:
    // Counts sessions of game_key and writes their rows in log_dir; the system's clocks unless
    // another clock is given.
    SessionLogger(std::string game_key, std::filesystem::path log_dir, std::shared_ptr<SessionClock> clock = nullptr);
    // Tries once more to write rows that could not be written, so they are not lost at exit.
    ~SessionLogger();
    // Not copyable: two loggers would write the same file.
    SessionLogger(const SessionLogger&) = delete;
    SessionLogger& operator=(const SessionLogger&) = delete;

    // The game's key, written in each row's first column and naming the file.
    std::string game_key;
    // The directory the session file lives in.
    std::filesystem::path log_dir;
    // Whether a session is open; counting and finish do nothing otherwise.
    bool active = false;
    // When the open session started; empty while none is open.
    std::optional<LocalDateTime> started_at;
    // The open session's counters (levels cleared, right and wrong answers and so on), by name.
    std::vector<std::pair<std::string, long long>> metrics;
    // The open session's text values (the language), by name.
    std::vector<std::pair<std::string, std::string>> metadata;

    // Opens a session (dropping an open one without a row); its id, when given, goes into its
    // journal, so that recovery tells it from a session started in the same second.
    void start(const std::string& language = "ko", const std::string& session_id = {});
    // Adds amount to a counter of the open session (a new counter starts at 0).
    void increment(const std::string& key, long long amount = 1);
    // Sets a counter of the open session.
    void set_metric(const std::string& key, long long value);
    // Sets a text value of the open session.
    void set_metadata(const std::string& key, const std::string& value);
    // Closes the open session and appends its row; does nothing when none is open.
    void finish(const std::string& status);
    // Tries once more to write rows that an earlier finish could not write (in log_dir or the
    // fallback folder); the ended session's journal goes once they are written.
    bool flush_pending();
    // Writes the open session's journal as it stands now (after each answer).
    void save_journal();
    // Rows that could not be written yet.
    std::size_t pending() const { return appender_.pending(); }
    // Writes the rows that could not be written to the session file of the same name in `dir`
    // instead; true when none is left.
    bool flush_pending_into(const std::filesystem::path& dir);
    // Turns each journal left behind (in log_dir or the fallback folder) by a program that ended
    // without the session's row into a "stopped" row (ended at the journal's last update), unless
    // either folder has the session's row already (its start time, ended no earlier, no fewer
    // answers); the rows it held are written first, each once. `amend` may correct the journal's
    // values first. Stray temporary journals go. True when a row was written now.
    bool recover_journal(const std::function<void(SessionJournal&)>& amend = nullptr);
    // The directory that rows and the journal go to at once when log_dir cannot take them, if
    // any; asked only when it is needed, since asking may create it.
    std::function<std::optional<std::filesystem::path>()> fallback_dir;
    // The fallback folder once a row or the journal has gone there.
    std::optional<std::filesystem::path> fallback_used() const;
    // Whether the open session's last journal could be written in neither folder.
    bool journal_unsaved() const { return active && journal_unsaved_; }
    // Rows that the fallback folder took.
    std::size_t fallback_rows() const { return appender_.fallback_lines(); }
    // The folders a journal may be in: log_dir, and the fallback folder when there is another.
    std::vector<std::filesystem::path> journal_folders() const;

    // Time since the open session started, on the logger's monotonic clock.
    std::chrono::steady_clock::duration elapsed() const { return clock_->monotonic_now() - started_monotonic_; }

    // The session file's header names, in the order of a row's fields: six that describe the
    // session, then the COUNTERS.
    static const std::vector<std::string>& COLUMNS();
    // The session's counters, in the order of their columns; each starts at 0.
    static const std::vector<std::string>& COUNTERS();
    // The path of `<game key>_sessions.csv` in log_dir.
    std::filesystem::path session_file() const;
    // The path of the open session's journal in log_dir.
    std::filesystem::path journal_file() const;

private:
    // A counter's value, 0 when it is not set.
    long long metric(const std::string& key) const;
    // The open session as it stands now, timed by the clock.
    SessionJournal snapshot() const;
    // Appends the row of a session whose values are `session`, ended at its updated_at.
    void append_row(const std::string& status, const SessionJournal& session);
    // Whether a session file in the journal folders holds the session's row: its start time, ended
    // no earlier than the journal's last update, with no fewer answers.
    bool has_session_row(const SessionJournal& session) const;
    // Whether a session file in the journal folders holds `row` (with or without its line end).
    bool has_line(const std::string& row) const;
    // Writes the journal where the last one went, else in the other folder; false when neither took it.
    bool write_current_journal(const SessionJournal& journal);
    // Removes the journal (and temporary journals that a kill left) in every journal folder.
    void remove_journals();

    // Where the timestamps and the duration are read.
    std::shared_ptr<SessionClock> clock_;
    // The monotonic start time, for a duration that wall-clock jumps cannot spoil.
    std::chrono::steady_clock::time_point started_monotonic_{};
    // Writes the rows to the session file and keeps those that failed.
    CsvAppender appender_;
    // The folder the journal went to last.
    std::filesystem::path journal_dir_;
    // The fallback folder once the journal has gone there.
    std::optional<std::filesystem::path> journal_fallback_;
    // Whether the last journal could be written nowhere.
    bool journal_unsaved_ = false;
};
