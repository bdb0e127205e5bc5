// The start screen's 이어서 하기 through real SDL events: a training session left at level 2 is
// offered again, drawn beside the start prompt, and a press there opens a session at level 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"
#include "support/surface_fixture.h"

using test_support::pixel_at;

namespace {

const std::string OFFER_AT_2 = "이어서 하기 (2단계부터)";

// The trial log of the log folder.
std::filesystem::path trial_log(const std::filesystem::path& dir) {
    return dir / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION);
}

// Plays the first level through, goes on to the second, answers its first card and leaves with Esc.
void play_to_level_2_and_leave(GameHarness& h) {
    push_key(SDLK_SPACE);
    h.frames();
    while (h.game().state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
    ASSERT_EQ(h.game().state, GAME_STATES::LEVEL_COMPLETE);
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().level_manager->get_level_info().level, 2);
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::MENU);
}

// The centre of the 이어서 하기 button.
std::pair<int, int> resume_centre() {
    const Rect button = resume_button_rect(SCREEN_WIDTH, SCREEN_HEIGHT);
    return {button.x + button.w / 2, button.y + button.h / 2};
}

// A training session that ended after level 20's last card, as its only row says.
void write_whole_game(const std::filesystem::path& dir) {
    TrialRecord r;
    r.level = TOTAL_LEVELS;
    r.question = 15;
    r.start_level = 1;
    std::vector<std::string> fields{"2026-01-01T10:00:00", "1", "237"};
    for (std::string& field : trial_log_fields(r)) fields.push_back(std::move(field));
    write_bytes(trial_log(dir), csv_line(trial_log_header(TRIAL_LOG_VERSION)) + csv_line(fields));
}

}  // namespace

TEST(StartScreenResume, a_session_left_at_level_2_is_taken_up_there_in_a_new_session) {
    TempDir logs;
    {
        GameHarness first({.log_dir = logs.path()});
        first.frames();
        EXPECT_EQ(first.game().drawn_frame().menu_resume_label, "");
        play_to_level_2_and_leave(first);
        first.frames();
        EXPECT_EQ(first.game().drawn_frame().menu_resume_label, OFFER_AT_2);
    }
    // The next start reads it from the end of the trial log.
    GameHarness h({.log_dir = logs.path()});
    h.frames();
    ASSERT_EQ(h.game().drawn_frame().menu_resume_label, OFFER_AT_2);
    const Rect button = resume_button_rect(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The button's outline and its white inside, beside the prompt, read back from the surface.
    EXPECT_EQ(pixel_at(h.game().screen, button.x + 1, button.y + button.h / 2), COLORS.HEADER);
    EXPECT_EQ(pixel_at(h.game().screen, button.x + 12, button.y + 8), COLORS.WHITE);
    const std::size_t rows_before = read_session_rows(trial_log(logs.path())).size();

    advance_event_clock(2000);
    const auto [x, y] = resume_centre();
    push_click(x, y);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().level_manager->get_level_info().level, 2);
    EXPECT_EQ(h.game().level_manager->get_level_info().question, 1);
    h.answer_by_click(h.correct_index());

    const auto rows = read_session_rows(trial_log(logs.path()));
    ASSERT_EQ(rows.size(), rows_before + 1);
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::vector<std::string>& first_row = rows.back();
    EXPECT_EQ(first_row[column("trial")], "1");
    EXPECT_EQ(first_row[column("level")], "2");
    EXPECT_EQ(first_row[column("start_level")], "2");
    EXPECT_NE(first_row[column("session_id")], rows.front()[column("session_id")]);
    EXPECT_EQ(rows.front()[column("start_level")], "1");
    // The new session left at once is offered again at the same level.
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.game().drawn_frame().menu_resume_label, OFFER_AT_2);
}

TEST(StartScreenResume, assessment_mode_and_a_whole_game_offer_nothing) {
    TempDir stopped;
    {
        GameHarness first({.log_dir = stopped.path()});
        play_to_level_2_and_leave(first);
    }
    GameHarness assessment({.log_dir = stopped.path(), .assessment = true});
    assessment.frames();
    EXPECT_EQ(assessment.game().drawn_frame().menu_resume_label, "");
    EXPECT_FALSE(assessment.game().flow.page_action("resume"));
    EXPECT_FALSE(assessment.game().flow.start_resumed_game());
    EXPECT_EQ(assessment.game().state, GAME_STATES::MENU);
    // A press where the button would be starts a whole game, as anywhere on the start screen.
    advance_event_clock(2000);
    const auto [x, y] = resume_centre();
    push_click(x, y);
    assessment.frames();
    EXPECT_EQ(assessment.game().level_manager->get_level_info().level, 1);

    TempDir whole;
    write_whole_game(whole.path());
    GameHarness h({.log_dir = whole.path()});
    h.frames();
    EXPECT_EQ(h.game().drawn_frame().menu_resume_label, "");
    EXPECT_FALSE(h.game().flow.page_action("resume"));
}

// A given code is the player whose sessions count: another code's stopped session is not offered.
TEST(StartScreenResume, only_the_players_own_session_is_offered) {
    TempDir logs;
    {
        GameHarness first({.log_dir = logs.path(), .player = "A7K2"});
        play_to_level_2_and_leave(first);
    }
    GameHarness same({.log_dir = logs.path(), .player = "A7K2"});
    same.frames();
    EXPECT_EQ(same.game().drawn_frame().menu_resume_label, OFFER_AT_2);
    GameHarness other({.log_dir = logs.path(), .player = "B3M9"});
    other.frames();
    EXPECT_EQ(other.game().drawn_frame().menu_resume_label, "");
}
