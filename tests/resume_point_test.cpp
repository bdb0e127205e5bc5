// Where the last training session of a player stopped, read from the ends of a folder's trial logs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/log_format/trial_record.h"
#include "game/records/resume_point.h"
#include "shared/csv.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace {

// One answer of a session as a row of the given log version.
struct Answer {
    int day;
    int level;
    int question;
    std::string player = "";
    std::string mode = "training";
};

std::string row(const Answer& a, int version, int trial) {
    TrialRecord r;
    r.level = a.level;
    r.question = a.question;
    r.rule = "color";
    r.card = {"빨강", "세모", "2개"};
    r.chosen_match = "color";
    r.correct = true;
    r.correct_pile = 0;
    r.player = a.player;
    r.mode = a.mode;
    r.start_level = 1;
    std::vector<std::string> fields{"2026-01-0" + std::to_string(a.day) + "T10:00:00", "1", std::to_string(trial)};
    const std::vector<std::string> game = trial_log_fields(r);
    fields.insert(fields.end(), game.begin(), game.begin() + static_cast<long>(trial_log_columns(version).size()));
    return csv_line(fields);
}

// Writes the answers as one trial log of the version into the folder.
void write_log(const std::filesystem::path& dir, int version, const std::vector<Answer>& answers,
               const std::string& file_suffix = "") {
    std::string text = csv_line(trial_log_header(version));
    int trial = 0;
    for (const Answer& a : answers) text += row(a, version, ++trial);
    std::filesystem::path file = dir / trial_log_file_name(GAME_KEY, version);
    if (!file_suffix.empty()) file.replace_extension(file_suffix + ".csv");
    write_bytes(file, text);
}

}  // namespace

TEST(ResumePoint, the_last_training_session_of_the_player_tells_the_level_it_stopped_at) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::string player;
        std::optional<int> level;
    };
    const std::vector<Case> cases{
        {"stopped inside level 2", {{1, 1, 10}, {1, 2, 1}, {1, 2, 3}}, "", 2},
        {"stopped after level 2's last card goes on at 3", {{1, 2, 9}, {1, 2, 10}}, "", 3},
        {"stopped inside the first level offers nothing", {{1, 1, 4}}, "", std::nullopt},
        {"played to the end offers nothing", {{1, 20, 15}}, "", std::nullopt},
        {"another player's later rows are passed over", {{1, 4, 2, "A7K2"}, {2, 6, 1, "B3M9"}}, "A7K2", 4},
        {"no code is the sessions without one", {{1, 5, 2}, {2, 7, 1, "B3M9"}}, "", 5},
        {"a later assessment is passed over", {{1, 3, 2, "A7K2"}, {2, 9, 1, "A7K2", "assessment"}}, "A7K2", 3},
        {"only assessments offer nothing", {{1, 9, 1, "A7K2", "assessment"}}, "A7K2", std::nullopt},
        {"no rows of the player", {{1, 3, 2, "B3M9"}}, "A7K2", std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_log(dir.path(), TRIAL_LOG_VERSION, c.answers);
        EXPECT_EQ(resume_level(dir.path(), GAME_KEY, c.player), c.level) << c.what;
    }
    TempDir empty;
    EXPECT_EQ(resume_level(empty.path(), GAME_KEY, ""), std::nullopt);
}

// Logs of the version before, which had no start_level, read as ever; a newer version's file holds
// the newer sessions, and a numbered sibling's later session counts.
TEST(ResumePoint, older_versions_and_numbered_files_are_read_too) {
    TempDir old_only;
    write_log(old_only.path(), 4, {{1, 6, 2, "A7K2"}});
    write_log(old_only.path(), 1, {{1, 8, 2}});
    EXPECT_EQ(resume_level(old_only.path(), GAME_KEY, "A7K2"), 6);
    EXPECT_EQ(resume_level(old_only.path(), GAME_KEY, ""), 8);

    TempDir both;
    write_log(both.path(), 4, {{1, 6, 2, "A7K2"}});
    write_log(both.path(), TRIAL_LOG_VERSION, {{2, 1, 3, "A7K2"}});
    EXPECT_EQ(resume_level(both.path(), GAME_KEY, "A7K2"), std::nullopt);

    TempDir numbered;
    write_log(numbered.path(), TRIAL_LOG_VERSION, {{1, 3, 2}});
    write_log(numbered.path(), TRIAL_LOG_VERSION, {{2, 11, 1}}, ".2");
    EXPECT_EQ(resume_level(numbered.path(), GAME_KEY, ""), 11);
}

// The search reads back from the end in chunks: a player's row far from the end, with damaged
// lines after it, is still found, and a file that ends in half a line loses only that line.
TEST(ResumePoint, a_long_log_is_read_back_across_its_chunks) {
    std::vector<Answer> answers{{1, 7, 3, "A7K2"}};
    for (int i = 0; i < 3000; ++i) answers.push_back({2, 1 + i % 20, 1, "B3M9"});
    TempDir dir;
    write_log(dir.path(), TRIAL_LOG_VERSION, answers);
    const auto file = dir.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION);
    ASSERT_GT(std::filesystem::file_size(file), 3u * 64 * 1024);
    write_bytes(file, read_file(file) + "not,a,row\r\n" + std::string(40000, 'x') + "\r\n2026-01-03T10:00");
    EXPECT_EQ(resume_level(dir.path(), GAME_KEY, "A7K2"), 7);
}
