#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/card_sorting_measures.h"
#include "game/trial_record.h"

// This game's key in the names of its log files.
inline constexpr std::string_view REPORT_GAME_KEY = "zemmik_69_trivane";

// What the report uses of one row of the session file.
struct SessionRow {
    std::string status;
    std::string started_at;
    std::string ended_at;
    long long duration_seconds = 0;
    long long correct_actions = 0;
    long long wrong_actions = 0;
};

// What a reader kept of one file: the rows it could read and the lines it had to skip.
template <typename Row>
struct LogRead {
    std::vector<Row> rows;
    int skipped = 0;
    // Header names that the reader does not know; their values are not read.
    std::vector<std::string> unknown_columns;
};

// The session file's rows; a damaged, truncated or implausible line is skipped and counted.
LogRead<SessionRow> read_session_log(std::string_view text);
// The trial log's rows, read by the same rules; a row must also agree with itself (the error
// type with the match and the rule, for one).
LogRead<TrialRecord> read_trial_log(std::string_view text);

// One session of the trial log with its measures, and its session row when one matches.
struct SessionSummary {
    std::string started_at;
    int session_seq = 0;
    // In the order answered.
    std::vector<TrialRecord> trials;
    SessionMeasures measures;
    std::optional<SessionRow> session_row;
};

// The trial rows grouped by session, oldest first, each joined to the session row of the same
// start time; a trial number seen twice in a session is kept once and counted in `duplicates`.
std::vector<SessionSummary> summarize_sessions(std::vector<TrialRecord> trials,
                                               const std::vector<SessionRow>& session_rows, int& duplicates);

// The whole results page, self-contained, from the texts of the two files (either may be empty).
std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv);

std::filesystem::path session_log_path(const std::filesystem::path& log_dir, std::string_view game_key);
std::filesystem::path trial_log_path(const std::filesystem::path& log_dir, std::string_view game_key);
std::filesystem::path report_path(const std::filesystem::path& log_dir, std::string_view game_key);

// Reads both logs in log_dir (a missing one counts as empty) and writes the page beside them;
// the page's path, or nothing when it could not be written. The logs are only read.
std::optional<std::filesystem::path> write_report(const std::filesystem::path& log_dir,
                                                  std::string_view game_key = REPORT_GAME_KEY);
