#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/csv.h"
#include "shared/local_date_time.h"
#include "shared/program_dir.h"

// Where the logger reads the time; tests pass a fake.
class SessionClock {
public:
    // Lets the logger own a fake clock through this base.
    virtual ~SessionClock() = default;
    // The local wall-clock time, for the two timestamps of a row.
    virtual LocalDateTime local_now() = 0;
    // A clock that never jumps, for the duration.
    virtual std::chrono::steady_clock::time_point monotonic_now() = 0;
};

// The system's clocks.
class SystemSessionClock : public SessionClock {
public:
    LocalDateTime local_now() override;
    std::chrono::steady_clock::time_point monotonic_now() override;
};

// Writes a block to an open file and makes it reach the disk; false when any of it failed.
using CsvWriter = std::function<bool(std::FILE*, const std::string&)>;

// The file and those of its numbered siblings (`<stem>.2<extension>`, `<stem>.3<extension>`, ...)
// that exist, in that order: every file that rows under one name may have gone to.
std::vector<std::filesystem::path> existing_numbered_files(const std::filesystem::path& file);

// Appends lines to a CSV file, writing the header first when the file is new or empty. Lines that
// cannot be written are kept and tried again at the next append or flush, in order, so a
// directory or disk that fails for a while loses nothing while the program runs. Each write
// reaches the disk before append returns. A file whose first line is another header is left
// alone: the lines go to the first of `<stem>.2.csv`, `<stem>.3.csv`, ... that is absent or
// has this header. A last line cut short (a crash) is ended first, so the next line stands
// on its own.
class CsvAppender {
public:
    // Writes to file; header_line (with its line end) goes first when the file is new; writer
    // writes and syncs each block (tests pass one that fails).
    CsvAppender(std::filesystem::path file, std::string header_line, CsvWriter writer = nullptr);

    // Queues a line and tries to write everything queued.
    void append(std::string line);
    // Tries to write what is still queued; true when nothing is left.
    bool flush();
    // Writes what is still queued to the file of the same name in `dir` instead (its header
    // first when that file is new); true when nothing is left.
    bool flush_into(const std::filesystem::path& dir);
    // Lines not yet written.
    std::size_t pending() const { return pending_.size(); }
    // The path given, for loggers that report where their rows go.
    const std::filesystem::path& file() const { return file_; }
    // Where the next lines go: the file, or the first numbered sibling that is absent or has
    // this header.
    std::filesystem::path target_file() const;

private:
    // The file appended to.
    std::filesystem::path file_;
    // Written before the first line of a new file.
    std::string header_line_;
    // Writes and syncs one block.
    CsvWriter writer_;
    // Lines queued and not yet written, oldest first.
    std::vector<std::string> pending_;
    // The file that the last flush wrote whole rows to: it has our header and ends with a full
    // line, so later flushes need not read it again.
    std::optional<std::filesystem::path> written_to_;
};

struct SessionJournal;

// Counts one play session and appends its row to `<game key>_sessions.csv` when it ends. While
// the session runs, a journal of it (`<game key>_open_session.txt`) is kept at its start and
// at each save_journal, and removed once its row is written; a journal that a killed program
// left behind becomes that session's "stopped" row at recover_journal.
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

    // Opens a session (dropping an open one without a row).
    void start(const std::string& language = "ko");
    // Adds amount to a counter of the open session (a new counter starts at 0).
    void increment(const std::string& key, long long amount = 1);
    // Sets a counter of the open session.
    void set_metric(const std::string& key, long long value);
    // Sets a text value of the open session.
    void set_metadata(const std::string& key, const std::string& value);
    // Closes the open session and appends its row; does nothing when none is open.
    void finish(const std::string& status);
    // Tries once more to write rows that an earlier finish could not write.
    bool flush_pending();
    // Writes the open session's journal as it stands now (after each answer).
    void save_journal();
    // Rows that could not be written yet.
    std::size_t pending() const { return appender_.pending(); }
    // Writes the rows that could not be written to the session file of the same name in `dir`
    // instead; true when none is left.
    bool flush_pending_into(const std::filesystem::path& dir);
    // Turns a journal left behind by a program that ended without the session's row into a
    // "stopped" row (ended at the journal's last update), unless a row with its start time is
    // already there or in the fallback directory; `amend` may correct the journal's values
    // first. True when such a row was written now.
    bool recover_journal(const std::function<void(SessionJournal&)>& amend = nullptr);
    // The directory that rows go to when log_dir cannot take them at close, if any; asked only
    // when it is needed, since asking may create it.
    std::function<std::optional<std::filesystem::path>()> fallback_dir;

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
    // Whether the session file in `dir` (or a numbered sibling) holds a row that started at
    // `started_at`.
    bool has_row_started_at(const std::filesystem::path& dir, const std::string& started_at) const;

    // Where the timestamps and the duration are read.
    std::shared_ptr<SessionClock> clock_;
    // The monotonic start time, for a duration that wall-clock jumps cannot spoil.
    std::chrono::steady_clock::time_point started_monotonic_{};
    // Writes the rows to the session file and keeps those that failed.
    CsvAppender appender_;
};

// Whether files can be made in `dir`, or, while it does not exist, in the directory that would
// hold it; found by making and removing a file, since permission bits do not tell (Windows ACLs,
// read-only mounts, root).
bool can_write_files_in(const std::filesystem::path& dir);

// `session_logs` in `program_dir` when that can be written, otherwise `session_logs` in the user's
// data directory (asked for only then, since asking creates it); the program's place again when
// there is no user data directory.
std::filesystem::path log_dir_for(const std::filesystem::path& program_dir,
                                  const std::function<std::optional<std::filesystem::path>()>& user_data_dir);

// The logs' directory for this run: beside the program's own files, or in the user's data
// directory where an installed program's directory cannot be written; the caller keeps its
// first answer for the run, so every row of a run lands in the same file. The user's data
// directory is the one under `names`.
std::filesystem::path default_log_dir(const UserDataNames& names);
