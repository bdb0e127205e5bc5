#include "game/records/session_recording.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "game/content/language.h"
#include "game/platform/platform_utils.h"
#include "shared/csv.h"
#include "shared/csv_appender.h"
#include "shared/durable_file.h"
#include "shared/event_time.h"
#include "shared/log_files.h"
#include "shared/session_journal.h"
#include "shared/text_lines.h"

SessionRecording::SessionRecording(const std::string& game_key, std::optional<std::filesystem::path> log_dir,
                                   std::shared_ptr<SessionClock> session_clock, LogStorage* storage,
                                   std::function<std::optional<std::filesystem::path>()> fallback_dir)
    : session_logger(std::make_unique<SessionLogger>(game_key, log_dir ? *log_dir : game_log_dir(),
                                                     std::move(session_clock))),
      trial_logger(std::make_unique<TrialLogger>(game_key, session_logger->log_dir, trial_log_columns(),
                                                 TRIAL_LOG_VERSION)),
      storage_(storage),
      fallback_dir_((fallback_dir || log_dir) ? std::move(fallback_dir) : game_fallback_log_dir) {
    session_logger->fallback_dir = fallback_dir_;
    std::error_code error;
    const bool journal_left = std::filesystem::exists(session_logger->journal_file(), error);
    recover_left_session();
    take_rows_saved_note(journal_left);
}

void SessionRecording::recover_left_session() {
    if (session_logger->recover_journal([this](SessionJournal& journal) { match_trial_rows(journal); })) persist();
}

void SessionRecording::match_trial_rows(SessionJournal& journal) const {
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // Every version's columns start with the ones before it, so these stand in the same place in all.
    const std::size_t started_at = column("session_started_at"), seq = column("session_seq"),
                      trial = column("trial"), correct = column("correct");
    const std::string started = journal.started_at.iso();
    // The journal's session is the last one of its run that started in that second; an answer
    // written twice counts once.
    int last_seq = 0;
    std::map<int, bool> answers;
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        const auto name = trial_log_file_name(session_logger->game_key, version);
        for (const std::filesystem::path& file : existing_numbered_files(session_logger->log_dir / name)) {
            const auto text = read_file_bytes(file);
            if (!text) continue;
            for (const std::string& line : split_lines(*text)) {
                const auto fields = parse_csv_line(line);
                if (!fields || fields->size() <= correct || (*fields)[started_at] != started) continue;
                const auto row_seq = parse_csv_number((*fields)[seq], 1, 1'000'000);
                const auto row_trial = parse_csv_number((*fields)[trial], 1, 1'000'000);
                const std::string& flag = (*fields)[correct];
                if (!row_seq || !row_trial || (flag != "0" && flag != "1")) continue;
                if (*row_seq < last_seq) continue;
                if (*row_seq > last_seq) answers.clear();
                last_seq = static_cast<int>(*row_seq);
                answers[static_cast<int>(*row_trial)] = flag == "1";
            }
        }
    }
    const long long right = std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.second; });
    const long long wrong = static_cast<long long>(answers.size()) - right;
    // This game's score is its count of right answers.
    for (const auto& least : {std::pair<std::string, long long>{"correct_actions", right},
                              {"wrong_actions", wrong}, {"score", right}}) {
        auto it = std::find_if(journal.metrics.begin(), journal.metrics.end(),
                               [&](const auto& m) { return m.first == least.first; });
        if (it == journal.metrics.end()) {
            journal.metrics.push_back(least);
        } else {
            it->second = std::max(it->second, least.second);
        }
    }
}

void SessionRecording::take_rows_saved_note(bool journal_left) {
    const std::string note_name = rows_saved_here_note_file_name(session_logger->game_key);
    std::vector<std::filesystem::path> folders{session_logger->log_dir};
    if (journal_left && fallback_dir_) {
        if (auto elsewhere = fallback_dir_(); elsewhere && *elsewhere != session_logger->log_dir) {
            folders.push_back(std::move(*elsewhere));
        }
    }
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        if (!std::filesystem::exists(folder / note_name, error)) continue;
        if (std::filesystem::remove(folder / note_name, error)) rows_saved_elsewhere_ = folder;
        return;
    }
}

void SessionRecording::note_press(const char* input, std::uint64_t timestamp) { press_ = Press{input, timestamp}; }

void SessionRecording::clear_press() { press_.reset(); }

void SessionRecording::trial_presented(std::uint64_t ticks) {
    if (!trial_shown_at_) trial_shown_at_ = ticks;
}

void SessionRecording::flush_pending() {
    const bool sessions_written = session_logger->flush_pending();
    if (trial_logger->flush_pending() && sessions_written) return;
    const std::filesystem::path& log_dir = session_logger->log_dir;
    const std::size_t unwritten = session_logger->pending() + trial_logger->pending();
    const auto fallback = fallback_dir_ ? fallback_dir_() : std::nullopt;
    if (fallback && *fallback != log_dir) {
        session_logger->flush_pending_into(*fallback);
        trial_logger->flush_pending_into(*fallback);
        const std::size_t left = session_logger->pending() + trial_logger->pending();
        if (left < unwritten) {
            replace_file(*fallback / rows_saved_here_note_file_name(session_logger->game_key),
                         "Rows that could not be written in " + log_dir.string() + " were saved here.\n");
            std::fprintf(stderr, "%s: %zu rows that could not be written in %s were saved in %s\n",
                         GAME_TITLE.data(), unwritten - left, log_dir.string().c_str(),
                         fallback->string().c_str());
        }
        if (left == 0) return;
    }
    std::fprintf(stderr, "%s: %zu rows could not be written in %s\n", GAME_TITLE.data(),
                 session_logger->pending() + trial_logger->pending(), log_dir.string().c_str());
}

void SessionRecording::session_started(const std::string& language, const SessionPlan& plan) {
    player_ = player_choice ? player_choice() : std::string();
    plan_ = plan;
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
    TrialSession session;
    session.session_id = session_id_;
    session.app_version = app_version();
    session.platform = log_platform_name();
    session.elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(session_logger->elapsed()).count();
    session.player = player_;
    session.mode = plan_.mode;
    // A plan with no schedule (a level provider without plans) logs no seed either.
    if (plan_.schedule_version > 0) {
        session.plan_seed = plan_.seed;
        session.schedule_version = plan_.schedule_version;
    }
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
