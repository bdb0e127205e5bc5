#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/constants.h"
#include "game/records/trial_record.h"
#include "game/report/card_sorting_measures.h"

// What the report uses of one row of the session file.
struct SessionRow {
    // "completed" or "stopped".
    std::string status;
    // Start time as the logger writes it, "YYYY-MM-DDTHH:MM:SS".
    std::string started_at;
    // End time in the same form.
    std::string ended_at;
    // Length of the session in whole seconds.
    long long duration_seconds = 0;
    // Answers that were right.
    long long correct_actions = 0;
    // Answers that were wrong.
    long long wrong_actions = 0;
};

// What a reader kept of one file: the rows it could read and the lines it had to skip.
template <typename Row>
struct LogRead {
    // The readable rows, in the file's order.
    std::vector<Row> rows;
    // Lines that were not rows: damaged, truncated or implausible.
    int skipped = 0;
    // Header names that the reader does not know; their values are not read.
    std::vector<std::string> unknown_columns;
};

// The session file's rows; a damaged, truncated or implausible line is skipped and counted.
LogRead<SessionRow> read_session_log(std::string_view text);
// The trial log's rows, read by the same rules; a row must also agree with itself (the error
// type with the match and the rule, for one).
LogRead<TrialRecord> read_trial_log(std::string_view text);

// The texts of a game's log files.
struct LogTexts {
    // The session file.
    std::string sessions;
    // The trial log of each version, the first version first.
    std::vector<std::string> trials;
};

// Reads the session file and the trial log of every version in log_dir; a file that is missing
// or cannot be read is empty.
LogTexts read_log_texts(const std::filesystem::path& log_dir, std::string_view game_key = GAME_KEY);

// One session of the trial log with its measures, and its session row when one matches.
struct SessionSummary {
    // The session's start time, as in its trial rows.
    std::string started_at;
    // The session's number within its run of the game.
    int session_seq = 0;
    // In the order answered.
    std::vector<TrialRecord> trials;
    // The measures of those trials.
    SessionMeasures measures;
    // The session file's row of this session, when there is one.
    std::optional<SessionRow> session_row;
    // How the session showed the cards, "words" or "pictures", as its first trial row says.
    std::string card_mode = "words";
};

// The trial rows grouped by session, oldest first, each joined to the session row of the same
// start time; a trial number seen twice in a session is kept once and counted in `duplicates`.
std::vector<SessionSummary> summarize_sessions(std::vector<TrialRecord> trials,
                                               const std::vector<SessionRow>& session_rows, int& duplicates);
