#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/csv_appender.h"
#include "shared/local_date_time.h"

// Appends one row per answer to the trial log of the game's version (trial_log_file_name:
// `<game key>_v<N>_trials.csv` from version 2 on) beside the session file, at the moment of the
// answer, so that a crash loses nothing already answered. Every row starts with the session's
// start time, the session's number within this run and the answer's number within the session;
// the game supplies the rest of the row in the order of its own columns.
class TrialLogger {
public:
    // Writes the trial log of the version in log_dir (`<game key>_trials.csv` for version 1, see
    // trial_log_file_name), whose header is the leading columns then game_columns.
    TrialLogger(std::string game_key, std::filesystem::path log_dir, std::vector<std::string> game_columns,
                int version = 1);
    // Tries once more to write rows that could not be written, so they are not lost at exit.
    ~TrialLogger();
    // Not copyable: two loggers would number the same file's rows twice.
    TrialLogger(const TrialLogger&) = delete;
    TrialLogger& operator=(const TrialLogger&) = delete;

    // Opens a session: the next number of this run, and answers counted from 1 again.
    void start_session(const LocalDateTime& started_at);
    // Closes the session; answers are not written again until the next start.
    void end_session();
    // Appends one answer (missing fields are written empty, extra ones dropped); ignored while
    // no session is open.
    void log(std::vector<std::string> game_fields);
    // Tries once more to write rows that an earlier append could not write.
    bool flush_pending();
    // Writes the rows that could not be written to the trial log of the same name in `dir`
    // instead; true when none is left.
    bool flush_pending_into(const std::filesystem::path& dir);

    // Whether a session is open, so that answers are written.
    bool active() const { return active_; }
    // 0 before the first session of the run, then 1, 2, ...
    int session_seq() const { return session_seq_; }
    // Answers written (or queued) in the open session.
    int trial_count() const { return trial_count_; }
    // The trial log's path.
    std::filesystem::path file() const { return appender_.file(); }
    // Rows that could not be written yet.
    std::size_t pending() const { return appender_.pending(); }
    // Gives the folder that rows go to at once when log_dir cannot take them; asked only when
    // it is needed.
    void set_fallback_dir(std::function<std::optional<std::filesystem::path>()> dir) { appender_.fallback_dir = std::move(dir); }
    // The fallback folder once rows have gone there.
    const std::optional<std::filesystem::path>& fallback_used() const { return appender_.fallback_used(); }
    // Rows that the fallback folder took.
    std::size_t fallback_rows() const { return appender_.fallback_lines(); }

    // The three columns that lead every row.
    static const std::vector<std::string>& LEADING_COLUMNS();
    // A trial log's columns: the leading ones, then the game's.
    static std::vector<std::string> columns(const std::vector<std::string>& game_columns);

private:
    // How many fields each answer's game part is cut or padded to.
    std::size_t game_column_count_;
    // Writes the rows and keeps those that failed.
    CsvAppender appender_;
    // Whether a session is open.
    bool active_ = false;
    // The open session's start time as written in its rows.
    std::string started_at_;
    // The number of sessions started in this run.
    int session_seq_ = 0;
    // Answers logged in the open session.
    int trial_count_ = 0;
};
