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

// Adds what a reader kept of another file to what it kept before.
template <typename Row>
void append_read(LogRead<Row>& into, LogRead<Row> more) {
    into.rows.insert(into.rows.end(), std::make_move_iterator(more.rows.begin()),
                     std::make_move_iterator(more.rows.end()));
    into.skipped += more.skipped;
    into.unknown_columns.insert(into.unknown_columns.end(), more.unknown_columns.begin(), more.unknown_columns.end());
}

// The session file's rows; a damaged, truncated or implausible line is skipped and counted.
LogRead<SessionRow> read_session_log(std::string_view text);
// The rows of a trial log of the given version (1 to TRIAL_LOG_VERSION), read by the same rules
// and by that version's columns, with or without its header; a row must also agree with itself
// (the error type with the match and the rule, for one).
LogRead<TrialRecord> read_trial_log(std::string_view text, int version);
// The rows of a trial log whose version is not known, read by the columns of the newest version
// whose last column the text names, else by the first version's.
LogRead<TrialRecord> read_trial_log(std::string_view text);

// The text of one trial log file and the version that its name gives.
struct TrialLogText {
    // 1 for `<key>_trials.csv`, N for `<key>_vN_trials.csv` and its numbered siblings.
    int version = 1;
    // The file's bytes.
    std::string text;
};

// The texts of a game's log files.
struct LogTexts {
    // The session file, then its numbered siblings, each with its own header.
    std::vector<std::string> sessions;
    // The trial log of each version with its numbered siblings, the first version first.
    std::vector<TrialLogText> trials;
};

// Reads the session file and the trial log of every version in log_dir, each with the numbered
// siblings that rows went to under another header; a file that is missing or cannot be read is
// left out.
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
