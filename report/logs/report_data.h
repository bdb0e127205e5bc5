// What the report keeps of all the logs, a summary of each session and of each device rather than
// their rows, and the reading of a folder's or a tree's logs into it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/card_sorting_measures.h"
#include "report/logs/log_sources.h"
#include "report/logs/log_tree.h"
#include "report/logs/row_readers.h"
#include "report/logs/table_reader.h"
#include "shared/local_date_time.h"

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
    // The level it started at, as its first trial row says: above 1 for a session that took a
    // stopped one up again there, which is not a whole game.
    int start_level = 1;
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
    // Folders of the tree that could not be entered, not read.
    int unread_folders = 0;
    // Log files inside zips left unread by the zip reader's bounds.
    int skipped_zip_entries = 0;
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

// "3 players, 5 sessions, 2 devices, 6 files read (1 conflict copy skipped), 51 damaged lines
// skipped": what was read, for a terminal, with what was left unread when anything was; the
// players are the distinct player codes given.
std::string read_summary_line(const ReportData& data);
