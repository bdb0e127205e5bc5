// The guard on double presses: on its own, and in a game whose screens give way under a press.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/content/constants.h"
#include "game/flow/press_guard.h"
#include "game/log_format/trial_record.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/pile_presses.h"

TEST(PressGuard, drops_only_presses_soon_after_a_change_to_a_screen_that_takes_presses) {
    const auto mark = [](GameState state, int study_index = 0) {
        ScreenMark screen;
        screen.state = state;
        screen.study_index = study_index;
        return screen;
    };
    const ScreenMark menu = mark(GameState::Menu);
    const ScreenMark playing = mark(GameState::Playing);
    const ScreenMark feedback = mark(GameState::Feedback);
    const ScreenMark study = mark(GameState::Playing, 1);
    struct Case {
        const char* what;
        std::optional<std::uint64_t> at;
        ScreenMark before, after;
        bool arms;
    };
    const Case cases[] = {
        {"a press that changed the screen", 1000, menu, playing, true},
        {"a press that moved to the next study screen", 1000, playing, study, true},
        {"an answer, which brings only the message", 1000, playing, feedback, false},
        {"a press that changed nothing", 1000, playing, playing, false},
        {"a press without a time", std::nullopt, menu, playing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressGuard guard;
        EXPECT_FALSE(guard.drops(1000));
        guard.note(c.at, c.before, c.after);
        EXPECT_EQ(guard.drops(1000), c.arms);
        EXPECT_EQ(guard.drops(1000 + PRESS_GUARD_MS - 1), c.arms);
        EXPECT_EQ(guard.drops(999), c.arms) << "a press from before the change";
        EXPECT_FALSE(guard.drops(1000 + PRESS_GUARD_MS));
        EXPECT_FALSE(guard.drops(std::nullopt));
    }
}

TEST(Presses, a_double_press_on_a_screen_that_gives_way_is_not_taken_by_the_next_one) {
    enum class Screen { Menu, LevelComplete, GameComplete };
    struct Case {
        Screen screen;
        int answers_to_reach;  // by keys, from the menu
        std::string_view after_first;
    };
    const std::vector<Case> cases{{Screen::Menu, 0, GAME_STATES::PLAYING},
                                  {Screen::LevelComplete, 1, GAME_STATES::PLAYING},
                                  {Screen::GameComplete, 2, GAME_STATES::MENU}};
    for (const Case& c : cases) {
        for (const bool finger : {false, true}) {
            for (const bool same_frame : {false, true}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(c.screen)) + (finger ? " finger" : " mouse") +
                             (same_frame ? " in one frame" : " in two frames"));
                GameHarness h({.levels = two_short_levels()});
                for (int k = 0; k < c.answers_to_reach; ++k) {
                    push_key(SDLK_SPACE);  // starts the game, or goes on to the next level
                    push_key(SDLK_DOWN);
                    push_key(SDLK_SPACE);
                    h.frames();
                    h.wait_out_feedback();
                }
                const std::filesystem::path trial_log = h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION);
                const std::size_t rows = h.session_rows().size();
                const std::size_t trial_rows = read_session_rows(trial_log).size();
                const int trials = h.game().total_trials;

                // Two presses 150 ms apart on the event clock: the first changes the screen, the
                // second lands on a pile of the next screen and is dropped.
                const std::uint64_t first = test_event_clock();
                press_pile_at(first, finger);
                if (!same_frame) h.frames();
                press_pile_at(first + 150, finger);
                h.frames();
                EXPECT_EQ(h.game().state, c.after_first);
                EXPECT_EQ(h.game().total_trials, trials);
                EXPECT_EQ(h.session_rows().size(), rows);
                EXPECT_EQ(read_session_rows(trial_log).size(), trial_rows);

                // A press after the guard is taken: an answer, or on the menu a new game.
                press_pile_at(first + PRESS_GUARD_MS + 1, finger);
                h.frames();
                if (c.screen == Screen::GameComplete) {
                    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
                } else {
                    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
                    EXPECT_EQ(h.game().total_trials, trials + 1);
                    EXPECT_EQ(read_session_rows(trial_log).size(), trial_rows + 1);
                }
            }
        }
    }
}

// The event stamps are 32 bits: a press weeks after the last screen change made by a pointer,
// and across the stamps' wrap at 2^32 ms, is still taken and timed.
TEST(Presses, a_machine_left_on_for_weeks_still_takes_and_times_pointer_presses) {
    const auto columns = trial_log_header(TRIAL_LOG_VERSION);
    const auto rt_column = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), "rt_ms") - columns.begin());
    for (const std::uint64_t idle : {(1ULL << 31) - 1, 1ULL << 31, (1ULL << 32) + 5}) {
        SCOPED_TRACE(idle);
        GameHarness h;
        push_click_at(720, 450, test_event_clock());  // a pointer starts the game
        h.frames();
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        for (std::uint64_t left = idle; left > 0; left -= std::min<std::uint64_t>(left, 1U << 30)) {
            advance_event_clock(static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 1U << 30)));
        }
        push_key(SDLK_SPACE);  // answers by key, so the next card is shown at the new time
        h.frames();
        h.wait_out_feedback();
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        advance_event_clock(250);
        const Rect pile = h.game().option_rects[3];
        push_click_at(pile.centerx(), pile.centery(), test_event_clock());
        h.frames();
        ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
        const auto rows = read_session_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
        ASSERT_EQ(rows.size(), 2u);
        const long long rt = std::stoll(rows[1].at(rt_column));
        EXPECT_GE(rt, 250);
        EXPECT_LT(rt, 60'000);
    }
}
