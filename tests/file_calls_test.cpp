// Faults injected at each write, sync and rename of the logs, and what a restart finds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "game/content/levels.h"
#include "game/log_format/trial_record.h"
#include "game/records/session_recording.h"
#include "report/logs/row_readers.h"
#include "shared/log_files.h"
#include "support/faulty_file_calls.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int ANSWERS = 5;

// The session's answers by trial number, how many times each is in the two folders' trial logs.
std::map<int, int> answers_in(const std::vector<fs::path>& folders) {
    std::map<int, int> answers;
    for (const fs::path& folder : folders) {
        const auto read = read_trial_log(read_file(folder / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION)),
                                         TRIAL_LOG_VERSION);
        for (const TrialRecord& row : read.rows) ++answers[row.trial];
    }
    return answers;
}

}  // namespace

// Each write, sync and rename of the session file, the trial log and the journal fails in turn,
// in the log folder for good, that time alone, or in both folders; the program closes or is
// killed after the fifth answer, and starts again. Every answer is then in one of the two folders
// once, and the session's row counts them all, or the start screen was told that rows were not saved.
TEST(FileFaults, at_every_step_of_a_write_every_answer_is_kept_once_or_the_loss_is_told) {
    const fs::path root = fs::temp_directory_path() / ("trivane_faults_" + std::to_string(::getpid()));
    const fs::path logs = root / "program" / "session_logs", data = root / "data" / "session_logs";
    struct File {
        const char* name;
        std::vector<Call> calls;
    };
    const std::vector<File> files{{"_sessions.csv", {Call::Write, Call::Sync}},
                                  {"_trials.csv", {Call::Write, Call::Sync}},
                                  {"_open_session.txt", {Call::Write, Call::Sync, Call::Rename}}};
    enum class Fault { ForGood, Once, BothFolders };
    for (const File& file : files) {
        for (const Call call : file.calls) {
            for (const Fault fault : {Fault::ForGood, Fault::Once, Fault::BothFolders}) {
                for (const bool killed : {false, true}) {
                    for (int from = 1;; ++from) {
                        SCOPED_TRACE(std::string(file.name) + " call " + std::to_string(static_cast<int>(call)) +
                                     " from " + std::to_string(from) + " fault " +
                                     std::to_string(static_cast<int>(fault)) + (killed ? " killed" : " closed"));
                        fs::remove_all(root);
                        const auto fallback = [&]() -> std::optional<fs::path> { return data; };
                        FaultyCalls calls(file.name, fault == Fault::BothFolders ? std::nullopt : std::optional(logs),
                                          call, from, fault == Fault::Once);
                        bool told_unsaved = false;
                        {
                            InstalledCalls installed(&calls);
                            SessionRecording recording(std::string(GAME_KEY), logs, nullptr, nullptr, fallback);
                            LevelManager levels;
                            levels.start_level(0);
                            recording.session_started("ko", {});
                            for (int i = 0; i < ANSWERS; ++i) {
                                const Trial& trial = *levels.get_current_trial();
                                recording.answered(trial, levels.get_level_info(), trial.correct_index, true,
                                                   1);
                            }
                            if (killed) {
                                told_unsaved = recording.has_unsaved();
                                calls.killed = true;
                            } else {
                                recording.session_ended("stopped");
                                told_unsaved = recording.has_unsaved();
                                testing::internal::CaptureStderr();
                                recording.flush_pending();
                                testing::internal::GetCapturedStderr();
                            }
                        }
                        const int calls_seen = calls.seen;
                        { SessionRecording next(std::string(GAME_KEY), logs, nullptr, nullptr, fallback); }
                        const std::map<int, int> answers = answers_in({logs, data});
                        long long counted = 0;
                        int session_rows = 0;
                        for (const fs::path& folder : {logs, data}) {
                            for (const auto& row : read_session_rows(folder / session_log_file_name(GAME_KEY))) {
                                ++session_rows;
                                counted += std::stoll(row[7]) + std::stoll(row[8]);
                            }
                        }
                        if (!told_unsaved) {
                            EXPECT_EQ(answers.size(), static_cast<std::size_t>(ANSWERS));
                            for (const auto& [trial, times] : answers) EXPECT_EQ(times, 1) << "trial " << trial;
                            EXPECT_EQ(session_rows, 1);
                            EXPECT_EQ(counted, ANSWERS);
                        } else {
                            EXPECT_EQ(fault, Fault::BothFolders);
                            EXPECT_LE(session_rows, 1);
                        }
                        for (const fs::path& folder : {logs, data}) {
                            std::error_code error;
                            for (const auto& entry : fs::directory_iterator(folder, error)) {
                                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
                                EXPECT_NE(entry.path().filename(), session_journal_file_name(GAME_KEY)) << entry.path();
                            }
                        }
                        // The last step is the one after the file's last call of the kind.
                        if (from > calls_seen) break;
                    }
                }
            }
        }
    }
    fs::remove_all(root);
}
