#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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
// The rows of a trial log of the given version (1 to TRIAL_LOG_VERSION), read by the same rules
// and by that version's columns, with or without its header; a row must also agree with itself
// (the error type with the match and the rule, for one).
LogRead<TrialRecord> read_trial_log(std::string_view text, int version);
// The rows of a trial log whose version is not known, read by the columns of the newest version
// whose last column the text names, else by the first version's.
LogRead<TrialRecord> read_trial_log(std::string_view text);
// The version that read_trial_log takes a text of unknown version to be.
int guess_trial_log_version(std::string_view text);

// The longest line a reader takes, far beyond any real row; a longer one is cut off there and
// counted as damaged, so a damaged file cannot fill the memory.
inline constexpr std::size_t MAX_LOG_LINE_BYTES = 64 * 1024;

// One log file to read line by line, or a text already in memory.
struct LogSource {
    // The file to read; empty for a text in memory.
    std::filesystem::path file;
    // The text, when there is no file.
    std::string_view text;
    // The trial log's version to read it by (1 to TRIAL_LOG_VERSION); a session file has none.
    int version = 1;
};

// The log files of a game, in the order they are read.
struct LogSources {
    // The session file, then its numbered siblings.
    std::vector<LogSource> sessions;
    // The trial log of each version with its numbered siblings, the first version first.
    std::vector<LogSource> trials;
};

// The session file and every trial log version in log_dir with their numbered siblings, those
// that exist.
LogSources find_log_files(const std::filesystem::path& log_dir, std::string_view game_key = GAME_KEY);

// One session of the trial log with its measures, and its session row when one matches.
struct SessionSummary {
    // The session's start time, as in its trial rows.
    std::string started_at;
    // The session's number within its run of the game.
    int session_seq = 0;
    // The session's random identifier, as in its trial rows; empty in rows of the first log version.
    std::string session_id;
    // Its answers, each trial number once.
    std::size_t cards = 0;
    // The measures of those answers.
    SessionMeasures measures;
    // The session file's row of this session, when there is one.
    std::optional<SessionRow> session_row;
    // How the session showed the cards, "words" or "pictures", as its first trial row says.
    std::string card_mode = "words";
};

// What the report keeps of all the logs: a summary of each session, not its rows.
struct ReportData {
    // The trial rows grouped by session, oldest first, each joined to the session row of the same
    // start time.
    std::vector<SessionSummary> sessions;
    // The newest session's answers in the order answered, each trial number once.
    std::vector<TrialRecord> latest_trials;
    // The session files' rows, the lines they skipped and the columns they did not know.
    LogRead<SessionRow> session_read;
    // Trial lines skipped, a trial number seen twice in a session counted once more each time.
    int trial_skipped = 0;
    // Header names of the trial logs that the reader does not know.
    std::vector<std::string> trial_unknown_columns;
};

// Reads every source line by line, once, keeping per-session sums rather than rows; a session
// whose rows come out of order is read again from the trial logs to put them in order.
ReportData read_report_data(const LogSources& sources);

// Hands every readable row of the trial sources to keep with its source's version, in the order
// the files hold them, read by the rules read_report_data reads them by; the lines skipped.
int for_each_trial_row(const std::vector<LogSource>& sources,
                       const std::function<void(TrialRecord&& row, int version)>& keep);
