#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/game_flow.h"
#include "game/platform/log_storage.h"
#include "game/records/trial_record.h"
#include "shared/shared_session_logger.h"
#include "shared/trial_logger.h"

// Records what the flow reports: the session row, one trial-log row per answer with the press
// that gave it and the time its trial was first presented. It never asks the screen.
class SessionRecording : public FlowListener {
public:
    // Logs under game_key in log_dir (default: this program's log directory). Where the files
    // are kept in a storage (the browser's), it is asked to save them after every row. A session that a killed
    // program left open gets its "stopped" row here.
    SessionRecording(const std::string& game_key, std::optional<std::filesystem::path> log_dir,
                     std::shared_ptr<SessionClock> session_clock, LogStorage* storage);
    // Owns the loggers: never copied.
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // The session file's counters and row.
    std::unique_ptr<SessionLogger> session_logger;
    // One row per answer, beside the session file.
    std::unique_ptr<TrialLogger> trial_logger;
    // Follows the rule changes of the session.
    TrialRecorder trial_recorder;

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
    // Writes rows kept back by earlier failures, if it can (at shutdown).
    void flush_pending();

    // The FlowListener events: a session opens, a trial is prepared, an answer, a session ends.
    void session_started(const std::string& language) override;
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

    // The storage that keeps the files; null natively.
    LogStorage* storage_;
    // The press being handled, if any.
    std::optional<Press> press_;
    // When the current trial's answers were first presented.
    std::optional<std::uint64_t> trial_shown_at_;
    // The open session's random id, written in each of its rows.
    std::string session_id_;
};
