#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/flow_listener.h"
#include "game/platform/log_storage.h"
#include "game/log_format/trial_recorder.h"
#include "shared/shared_session_logger.h"
#include "shared/trial_logger.h"

// Records what the flow reports: the session row, one trial-log row per answer with the press
// that gave it and the time its trial was first presented. It never asks the screen.
class SessionRecording : public FlowListener {
public:
    // Logs under game_key in log_dir (default: this program's log directory). Where the files
    // are kept in a storage (the browser's), it is asked to save them after every row. A session
    // that a killed program left open (its journal in either folder) gets its "stopped" row here.
    // Rows and the journal that log_dir cannot take go at once to fallback_dir (default: the
    // user's data folder when log_dir is the program's own; none for a log_dir given alone).
    SessionRecording(const std::string& game_key, std::optional<std::filesystem::path> log_dir,
                     std::shared_ptr<SessionClock> session_clock, LogStorage* storage,
                     std::function<std::optional<std::filesystem::path>()> fallback_dir = nullptr);
    // Owns the loggers: never copied.
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // The session file's counters and row.
    std::unique_ptr<SessionLogger> session_logger;
    // One row per answer, beside the session file.
    std::unique_ptr<TrialLogger> trial_logger;
    // Follows the rule changes of the session.
    TrialRecorder trial_recorder;
    // Asked for the player's code when a session opens; unset or empty logs no player.
    std::function<std::string()> player_choice;

    // The press being handled: how it was made ("keyboard", "mouse", "touch") and its event
    // time in ms on the event clock.
    void note_press(const char* input, std::uint64_t timestamp);
    // No press is being handled (the frame's events are done, or the event was no press).
    void clear_press();
    // The loop presented a frame that shows the current trial's answers, at `ticks` ms on the
    // event clock; the first such frame of a trial is its shown time.
    void trial_presented(std::uint64_t ticks);
    // A session that a killed program left open gets its "stopped" row now; done when the
    // recording is built, and again in the browser once the stored logs are in place.
    void recover_left_session();
    // Writes rows kept back by earlier failures, if it can (at shutdown); one line on standard
    // error says how many went to the fallback folder, and one how many no folder took.
    void flush_pending();
    // Whether rows wait that neither folder has taken yet (kept in memory and tried again at each
    // row), or the open session's journal could be written in neither.
    bool has_unsaved() const {
        return session_logger->pending() + trial_logger->pending() > 0 || session_logger->journal_unsaved();
    }
    // The fallback folder, once, after rows or the journal first went there in this run; its note
    // for the next start goes then, since the start screen is to tell it now.
    std::optional<std::filesystem::path> take_fallback_notice();
    // The folder that took the rows which the last run could not write at its close, as the
    // note found at construction says; the note is then removed, so it is told once.
    const std::optional<std::filesystem::path>& rows_saved_elsewhere() const { return rows_saved_elsewhere_; }

    // The FlowListener events: a session opens, a trial is prepared, an answer, a session ends.
    void session_started(const std::string& language, const SessionPlan& plan) override;
    void trial_prepared() override;
    void answered(const Trial& trial, const LevelInfo& info, int option, bool correct, int total_score) override;
    void session_ended(const std::string& status) override;

private:
    // The press that may give the next answer.
    struct Press {
        // "keyboard", "mouse" or "touch".
        const char* input;
        // The event time, ms on the event clock.
        std::uint64_t timestamp;
    };
    // Asks the storage to keep the log files.
    void persist();
    // Raises the journal's counts of right and wrong answers to those of its session's rows in
    // the trial log, which a journal that could not be replaced may lag behind.
    void match_trial_rows(SessionJournal& journal) const;
    // Reads and removes the note of rows saved elsewhere, in the log directory or the fallback folder.
    void take_rows_saved_note();
    // Once rows or the journal first go to the fallback folder: its note, the device's id there,
    // and the notice for the start screen.
    void note_fallback();

    // The storage that keeps the files; null natively.
    LogStorage* storage_;
    // The press being handled, if any.
    std::optional<Press> press_;
    // When the current trial's answers were first presented.
    std::optional<std::uint64_t> trial_shown_at_;
    // The open session's random id, written in each of its rows.
    std::string session_id_;
    // The running session's player code, empty for none.
    std::string player_;
    // How the running session's plans are made.
    SessionPlan plan_;
    // The folder that rows go to when the log directory cannot take them at the close.
    std::function<std::optional<std::filesystem::path>()> fallback_dir_;
    // Where the last run's unwritten rows went, when a note said so at construction.
    std::optional<std::filesystem::path> rows_saved_elsewhere_;
    // Whether this run has noted that the fallback folder took rows.
    bool fallback_noted_ = false;
    // The fallback folder until the start screen has taken the notice.
    std::optional<std::filesystem::path> fallback_notice_;
};
