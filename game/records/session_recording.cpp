#include "game/records/session_recording.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "game/content/language.h"
#include "game/platform/platform_utils.h"
#include "shared/csv.h"
#include "shared/csv_appender.h"
#include "shared/device_id.h"
#include "shared/durable_file.h"
#include "shared/event_time.h"
#include "shared/log_files.h"
#include "shared/session_journal.h"
#include "shared/tail_lines.h"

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
    trial_logger->set_fallback_dir(fallback_dir_);
    recover_left_session();
    take_rows_saved_note();
}

void SessionRecording::recover_left_session() {
    if (session_logger->recover_journal([this](SessionJournal& journal) { match_trial_rows(journal); })) persist();
}

namespace {

// How many lines of other sessions a search from a log's end passes over before it gives up: the
// session looked for is the last one written there, so its rows come first or not at all.
constexpr std::size_t LINES_PAST_OTHERS = 1000;

// A folder's name as UTF-8 text, whatever the system's code page (path::string may throw on Windows).
std::string utf8_name(const std::filesystem::path& folder) {
    const std::u8string name = folder.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

void SessionRecording::match_trial_rows(SessionJournal& journal) const {
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // Every version's columns start with the ones before it, so these stand in the same place in all.
    const std::size_t started_at = column("session_started_at"), seq = column("session_seq"),
                      trial = column("trial"), correct = column("correct"), id_column = column("session_id");
    const std::string started = journal.started_at.iso();
    const auto id = std::find_if(journal.metadata.begin(), journal.metadata.end(),
                                 [](const auto& m) { return m.first == "session_id"; });
    const std::string session_id = id != journal.metadata.end() ? id->second : std::string();
    // The session's rows are the last ones that its program wrote in each file, so each file is
    // read from its end, only as far as they go (or a few lines of others past them). Without an
    // id, the session is the last one of its run that started in that second; with one, its own
    // rows alone. An answer written twice (or in both folders) counts once.
    std::map<int, bool> answers;
    for (const std::filesystem::path& folder : session_logger->journal_folders()) {
        for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
            const auto name = trial_log_file_name(session_logger->game_key, version);
            for (const std::filesystem::path& file : existing_numbered_files(folder / name)) {
                std::optional<long long> session_seq;
                bool seen = false;
                std::size_t others = 0;
                for_each_line_from_end(file, [&](std::string_view line) {
                    const auto fields = parse_csv_line(line);
                    if (!fields || fields->size() <= correct) return true;
                    const bool ours = (*fields)[started_at] == started &&
                                      (session_id.empty() || fields->size() <= id_column ||
                                       (*fields)[id_column] == session_id);
                    const auto row_seq = parse_csv_number((*fields)[seq], 1, 1'000'000);
                    if (ours && session_id.empty() && session_seq && row_seq != session_seq) return false;
                    if (!ours) return !seen && ++others <= LINES_PAST_OTHERS;
                    seen = true;
                    session_seq = row_seq;
                    const auto row_trial = parse_csv_number((*fields)[trial], 1, 1'000'000);
                    const std::string& flag = (*fields)[correct];
                    if (row_trial && (flag == "0" || flag == "1")) answers[static_cast<int>(*row_trial)] = flag == "1";
                    return true;
                });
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

void SessionRecording::take_rows_saved_note() {
    const std::string note_name = rows_saved_here_note_file_name(session_logger->game_key);
    for (const std::filesystem::path& folder : session_logger->journal_folders()) {
        std::error_code error;
        if (!std::filesystem::exists(folder / note_name, error)) continue;
        if (std::filesystem::remove(folder / note_name, error)) rows_saved_elsewhere_ = folder;
        return;
    }
}

void SessionRecording::note_fallback() {
    if (fallback_noted_) return;
    auto folder = session_logger->fallback_used();
    if (!folder) folder = trial_logger->fallback_used();
    if (!folder) return;
    fallback_noted_ = true;
    // The note tells the next start, if this run never comes back to its start screen; the
    // device's id goes along, so that the rows there are read as this device's.
    replace_file(*folder / rows_saved_here_note_file_name(session_logger->game_key),
                 "Rows that could not be written in " + utf8_name(session_logger->log_dir) + " were saved here.\n");
    std::error_code error;
    if (const auto id = read_device_id(session_logger->log_dir);
        id && !std::filesystem::exists(*folder / DEVICE_ID_FILE_NAME, error)) {
        replace_file(*folder / DEVICE_ID_FILE_NAME, *id + "\n");
    }
    fallback_notice_ = folder;
}

std::optional<std::filesystem::path> SessionRecording::take_fallback_notice() {
    auto folder = std::move(fallback_notice_);
    fallback_notice_.reset();
    if (folder) {
        std::error_code error;
        std::filesystem::remove(*folder / rows_saved_here_note_file_name(session_logger->game_key), error);
    }
    return folder;
}

void SessionRecording::note_press(const char* input, std::uint64_t timestamp) { press_ = Press{input, timestamp}; }

void SessionRecording::clear_press() { press_.reset(); }

void SessionRecording::trial_presented(std::uint64_t ticks) {
    if (!trial_shown_at_) trial_shown_at_ = ticks;
}

void SessionRecording::flush_pending() {
    const bool sessions_written = session_logger->flush_pending();
    const bool trials_written = trial_logger->flush_pending();
    note_fallback();
    const std::filesystem::path& log_dir = session_logger->log_dir;
    const std::size_t saved = session_logger->fallback_rows() + trial_logger->fallback_rows();
    if (fallback_noted_ && saved > 0) {
        auto folder = session_logger->fallback_used();
        if (!folder) folder = trial_logger->fallback_used();
        std::fprintf(stderr, "%s: %zu rows that could not be written in %s were saved in %s\n", GAME_TITLE.data(),
                     saved, utf8_name(log_dir).c_str(), utf8_name(*folder).c_str());
    }
    if (sessions_written && trials_written) return;
    std::fprintf(stderr, "%s: %zu rows could not be written in %s\n", GAME_TITLE.data(),
                 session_logger->pending() + trial_logger->pending(), utf8_name(log_dir).c_str());
}

void SessionRecording::session_started(const std::string& language, const SessionPlan& plan) {
    player_ = player_choice ? player_choice() : std::string();
    plan_ = plan;
    session_id_ = new_session_id();
    session_logger->start(language, session_id_);
    trial_logger->start_session(session_logger->started_at.value_or(LocalDateTime{}));
    trial_recorder.reset();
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
    note_fallback();
    persist();
}

void SessionRecording::session_ended(const std::string& status) {
    session_logger->finish(status);
    trial_logger->end_session();
    note_fallback();
    persist();
}

void SessionRecording::persist() {
    if (storage_ != nullptr) storage_->save();
}
