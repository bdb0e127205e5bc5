#include "game/records/session_recording.h"

#include <chrono>

#include "game/platform/platform_utils.h"
#include "shared/event_time.h"

SessionRecording::SessionRecording(const std::string& game_key, std::optional<std::filesystem::path> log_dir,
                                   std::shared_ptr<SessionClock> session_clock, LogStorage* storage)
    : session_logger(std::make_unique<SessionLogger>(game_key, log_dir ? std::move(*log_dir) : game_log_dir(),
                                                     std::move(session_clock))),
      trial_logger(std::make_unique<TrialLogger>(game_key, session_logger->log_dir, trial_log_columns(),
                                                 TRIAL_LOG_VERSION)),
      storage_(storage) {
    recover_left_session();
}

void SessionRecording::recover_left_session() {
    if (session_logger->recover_journal()) persist();
}

void SessionRecording::note_press(const char* input, std::uint64_t timestamp) { press_ = Press{input, timestamp}; }

void SessionRecording::clear_press() { press_.reset(); }

void SessionRecording::trial_presented(std::uint64_t ticks) {
    if (!trial_shown_at_) trial_shown_at_ = ticks;
}

void SessionRecording::flush_pending() { session_logger->flush_pending(); }

void SessionRecording::session_started(const std::string& language) {
    session_logger->start(language);
    trial_logger->start_session(session_logger->started_at.value_or(LocalDateTime{}));
    trial_recorder.reset();
    session_id_ = new_session_id();
}

void SessionRecording::trial_prepared() { trial_shown_at_.reset(); }

void SessionRecording::answered(const Trial& trial, const LevelInfo& info, int option, bool correct,
                                int total_score) {
    session_logger->increment(correct ? "correct_actions" : "wrong_actions");
    session_logger->set_metric("score", total_score);
    session_logger->save_journal();
    if (!trial_logger->active()) return;
    std::optional<long long> rt_ms;
    std::string input;
    if (press_) {
        input = press_->input;
        // A press made before the answers were on the screen has no response time.
        if (trial_shown_at_) {
            const std::int64_t elapsed = event_time_since(press_->timestamp, *trial_shown_at_);
            if (elapsed >= 0) rt_ms = elapsed;
        }
    }
    const TrialSession session{
        session_id_, app_version(), log_platform_name(),
        std::chrono::duration_cast<std::chrono::milliseconds>(session_logger->elapsed()).count()};
    trial_logger->log(trial_log_fields(trial_recorder.record(trial, info, option, correct, rt_ms, input, session)));
    persist();
}

void SessionRecording::session_ended(const std::string& status) {
    session_logger->finish(status);
    trial_logger->end_session();
    persist();
}

void SessionRecording::persist() {
    if (storage_ != nullptr) storage_->save();
}
