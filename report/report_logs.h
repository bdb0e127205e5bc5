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
#include "report/card_sorting_measures.h"
#include "shared/local_date_time.h"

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
    // The folder of the tree that holds it, as an index of LogTree::folders; 0 outside a tree.
    int folder = 0;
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

// What a file-sync tool puts in the name of a conflict copy (Syncthing's
// `<name>.sync-conflict-<date>-<time>-<device><extension>`); such a file is not read.
inline constexpr std::string_view SYNC_CONFLICT_MARK = ".sync-conflict-";

// A folder of the tree that holds log files of the game: the logs of one device.
struct LogFolder {
    // The folder, as reached from the tree's top.
    std::filesystem::path path;
    // Its path relative to the tree's top with forward slashes, "." for the top itself.
    std::string relative;
    // The device: the id in the folder's device id file, else `relative`.
    std::string device;
};

// A zip file found in the tree, such as a browser's export of its logs.
struct LogZip {
    // The file.
    std::filesystem::path file;
    // Its path relative to the tree's top with forward slashes.
    std::string relative;
};

// Every log file of a game found under one folder, at any depth.
struct LogTree {
    // The folders that hold log files, in the order of their relative paths.
    std::vector<LogFolder> folders;
    // Their files in the order each folder's are read, each marked with its folder.
    LogSources sources;
    // Conflict copies of the game's log files left by a file-sync tool: counted, not read.
    int conflict_copies = 0;
    // Zip files, listed for a reader that can open them; their contents are not in `sources`.
    std::vector<LogZip> zips;
};

// The session files and trial logs of every version, numbered siblings included, in root and in
// every folder below it, each folder being one device's logs. Links to folders are not followed
// (one may lead back up the tree); a folder that cannot be read is passed over.
LogTree find_log_tree(const std::filesystem::path& root, std::string_view game_key = GAME_KEY);

// Adds another tree's folders, files and conflict copies (the contents of zips, unpacked) after
// the tree's own.
void add_log_tree(LogTree& tree, LogTree more);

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
    // The device whose folder held its first row.
    std::string device;
    // The player code of its first trial row; empty when none was given.
    std::string player;
};

// What the report read of one device.
struct DeviceSummary {
    // Its id, or the relative path of its folder when it has none.
    std::string device;
    // Its folders' relative paths: more than one when its logs were copied twice.
    std::vector<std::string> folders;
    // Its sessions, a session found under two devices counted for the first.
    std::size_t sessions = 0;
    // The start of its newest session not dated in the future; empty when there is none.
    std::string last_played;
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
    // Sessions that start after the report's "now" (a device's clock set wrong), oldest first:
    // kept out of `sessions`, so never taken for the newest.
    std::vector<SessionSummary> future_sessions;
    // The devices whose logs were read, in the order of their folders.
    std::vector<DeviceSummary> devices;
    // The files read: paths relative to the tree's top, or as given outside a tree.
    std::vector<std::string> files;
    // Conflict copies left by a file-sync tool, not read.
    int conflict_copies = 0;
};

// Reads every source line by line, once, keeping per-session sums rather than rows; a session
// whose rows come out of order is read again from the trial logs to put them in order. No session
// counts as dated in the future.
ReportData read_report_data(const LogSources& sources);

// Hands every readable row of the trial sources to keep with its source's version, in the order
// the files hold them, read by the rules read_report_data reads them by; the lines skipped.
int for_each_trial_row(const std::vector<LogSource>& sources,
                       const std::function<void(const TrialRecord& row, int version)>& keep);

// Reads a tree's files as read_report_data does, each session once: the same session_id found
// in several files or folders is one session, its answers merged by trial number, while a trial
// number repeated within one folder is a damaged line. Rows without a session_id are sessions of
// their device only, and a session file's row is joined only to sessions of its own device.
// Sessions that start after `now` go to future_sessions.
ReportData read_report_tree(const LogTree& tree, const LocalDateTime& now);

// "3 players, 5 sessions, 2 devices, 6 files read (1 conflict copy skipped)": what was read, for a
// terminal; the players are the distinct player codes given.
std::string read_summary_line(const ReportData& data);
