#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/program_dir.h"

// A local calendar date and time, to the second.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // YYYY-MM-DDTHH:MM:SS.
    std::string iso() const;
};

// Where the logger reads the time; tests pass a fake.
class SessionClock {
public:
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

// One CSV field: quoted only when it holds a comma, a quote, CR or LF, with quotes doubled.
std::string csv_field(const std::string& value);
// Fields joined by commas and ended by CR LF.
std::string csv_line(const std::vector<std::string>& fields);

// Appends lines to a CSV file, writing the header first when the file is new. Lines that
// cannot be written are kept and tried again at the next append or flush, in order, so a
// directory or disk that fails for a while loses nothing while the program runs.
class CsvAppender {
public:
    CsvAppender(std::filesystem::path file, std::string header_line);

    // Queues a line and tries to write everything queued.
    void append(std::string line);
    // Tries to write what is still queued; true when nothing is left.
    bool flush();
    // Lines not yet written.
    std::size_t pending() const { return pending_.size(); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string header_line_;
    std::vector<std::string> pending_;
};

// Counts one play session and appends its row to `<game key>_sessions.csv` when it ends.
class SessionLogger {
public:
    // Counts sessions of game_key and writes their rows in log_dir; the system's clocks unless
    // another clock is given.
    SessionLogger(std::string game_key, std::filesystem::path log_dir, std::shared_ptr<SessionClock> clock = nullptr);
    ~SessionLogger();
    SessionLogger(const SessionLogger&) = delete;
    SessionLogger& operator=(const SessionLogger&) = delete;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active = false;
    std::optional<LocalDateTime> started_at;
    std::vector<std::pair<std::string, long long>> metrics;
    std::vector<std::pair<std::string, std::string>> metadata;

    // Opens a session (dropping an open one without a row).
    void start(const std::string& language = "ko");
    void increment(const std::string& key, long long amount = 1);
    void set_metric(const std::string& key, long long value);
    void set_metadata(const std::string& key, const std::string& value);
    // Closes the open session and appends its row; does nothing when none is open.
    void finish(const std::string& status);
    // Tries once more to write rows that an earlier finish could not write.
    bool flush_pending();

    static const std::vector<std::string>& COLUMNS();
    std::filesystem::path session_file() const;

private:
    long long metric(const std::string& key) const;

    std::shared_ptr<SessionClock> clock_;
    std::chrono::steady_clock::time_point started_monotonic_{};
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
// directory where an installed program's directory cannot be written. Decided once per run, so
// every row of a run lands in the same file. The user's data directory is the one under `names`.
std::filesystem::path default_log_dir(const UserDataNames& names);
