#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <stdexcept>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/content/levels.h"
#include "game/flow/game_flow.h"
#include "game/records/trial_record.h"
#include "game/layout/trial_layout.h"
#include "shared/log_files.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"

TEST(Controller, whole_game_through_events_writes_one_completed_row) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);

    int answered = 0;
    int expected_correct = 0;
    while (h.game().state != GAME_STATES::GAME_COMPLETE) {
        if (h.game().state == GAME_STATES::LEVEL_COMPLETE) {
            // Alternate the ways of going on: a click, Return and a finger.
            const int way = h.game().level_manager->current_level_index() % 3;
            if (way == 0) push_click(5, 5);
            if (way == 1) push_key(SDLK_RETURN);
            if (way == 2) push_finger(0.5f, 0.5f);
            h.frames();
            continue;
        }
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        const int right = h.correct_index();
        // Every seventh answer is wrong on purpose; every fifth is given by keyboard.
        const int choice = answered % 7 == 3 ? (right + 1) % 4 : right;
        if (answered % 5 == 0) {
            for (int step = 0; step < choice; ++step) push_key(SDLK_DOWN);
            push_key(SDLK_SPACE);
            h.frames();
            h.wait_out_feedback();
        } else {
            h.answer_by_click(choice);
        }
        expected_correct += choice == right ? 1 : 0;
        ++answered;
    }

    EXPECT_EQ(answered, 237);
    EXPECT_EQ(h.game().total_trials, 237);
    EXPECT_EQ(h.game().total_score, expected_correct);
    EXPECT_FALSE(h.game().session_active);

    const auto rows = read_session_rows(h.session_file());
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row[0], "zemmik_69_trivane");
    EXPECT_EQ(row[1], "completed");
    EXPECT_EQ(row[5], "ko");
    EXPECT_EQ(std::stoi(row[7]) + std::stoi(row[8]), 237);
    EXPECT_EQ(row[7], std::to_string(expected_correct));
    EXPECT_EQ(row[11], row[7]);
    EXPECT_EQ(row[6] + row[9] + row[10], "000");

    // The next game starts from zero and opens a new session.
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().total_trials, 0);
    EXPECT_TRUE(h.game().session_active);
}

TEST(Controller, window_close_in_a_level_writes_one_stopped_row_and_on_the_menu_none) {
    {
        GameHarness h;
        push_quit();
        EXPECT_FALSE(h.frames());
        h.game()._finish_session("stopped");  // what shutdown does
        EXPECT_FALSE(std::filesystem::exists(h.session_file()));
    }
    GameHarness h;
    push_click(10, 10);
    h.frames();
    h.answer_by_click(h.correct_index());
    push_quit();
    push_key(SDLK_ESCAPE);  // behind the close: never handled
    EXPECT_FALSE(h.frames());
    h.game()._finish_session("stopped");
    const auto rows = read_session_rows(h.session_file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
    EXPECT_EQ(rows[0][7], "1");
}

TEST(Controller, escape_during_feedback_closes_the_session_and_a_new_game_starts_without_its_message) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    push_key(SDLK_SPACE);  // answers option 0
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_EQ(read_session_rows(h.session_file()).size(), 1u);
    EXPECT_GT(h.game().feedback_timer, 0);

    // The first card of the new game, by key or by press, shows no message of the last game.
    for (const bool by_press : {false, true}) {
        if (by_press) {
            h.frames(80);
            push_key(SDLK_SPACE);  // answers, then leaves during the message again
            h.frames();
            push_key(SDLK_ESCAPE);
            h.frames();
            ASSERT_GT(h.game().feedback_timer, 0);
            advance_event_clock(PRESS_GUARD_MS);
            push_click(720, 450);
        } else {
            push_key(SDLK_RETURN);
        }
        h.frames();
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING) << by_press;
        EXPECT_EQ(h.game().feedback_timer, 0) << by_press;
        EXPECT_TRUE(h.game().feedback_text.empty()) << by_press;
    }
}

TEST(Controller, two_spaces_in_one_frame_on_the_menu_start_and_answer_option_zero) {
    GameHarness h;
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().total_trials, 1);
    EXPECT_EQ(h.game().total_score, h.correct_index() == 0 ? 1 : 0);
}

TEST(Controller, feedback_shows_for_71_frames_then_the_next_trial) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    push_key(SDLK_SPACE);
    h.frames();  // the answer frame counts down once
    EXPECT_EQ(h.game().feedback_timer, 71);
    h.frames(70);
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().feedback_timer, 1);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().level_manager->get_level_info().question, 2);
    EXPECT_EQ(h.game().keyboard_focus_index, 0);
}

TEST(Controller, inputs_that_do_nothing_by_state) {
    GameHarness h;
    // Menu: Escape nothing, I opens the guide.
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    push_key(SDLK_i);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::LICENSE);
    // Guide: Space, Return, I, Left and Right do nothing; the wheel, Up/Down, PageUp/PageDown
    // and Home/End scroll it, never above its first line nor past its last.
    const int last = h.game().ui_renderer->guide_last_offset();
    const int page = h.game().ui_renderer->guide_page_lines();
    ASSERT_GE(last, 2) << "the guide's lines need scrolling at 1440 x 900";
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_i, SDLK_LEFT, SDLK_RIGHT}) push_key(key);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::LICENSE);
    EXPECT_EQ(h.game().license_scroll_offset, 0);
    struct Scroll {
        std::function<void()> input;
        int offset;
    };
    const std::vector<Scroll> scrolls{
        {[] { push_key(SDLK_DOWN); }, 1},
        {[] { push_key(SDLK_UP); }, 0},
        {[] { push_key(SDLK_UP); }, 0},
        {[] { push_wheel(-1); }, 1},
        {[] { push_wheel(50); }, 0},
        {[] { push_wheel(INT_MIN); push_wheel(INT_MIN); }, last},
        {[] { push_key(SDLK_DOWN); }, last},
        {[] { push_key(SDLK_HOME); }, 0},
        {[] { push_key(SDLK_PAGEDOWN); }, std::min(last, page)},
        {[] { push_key(SDLK_PAGEUP); }, 0},
        {[] { push_key(SDLK_END); }, last},
        {[] { push_wheel(INT_MAX); }, 0},
    };
    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        scrolls[i].input();
        h.frames();
        EXPECT_EQ(h.game().license_scroll_offset, scrolls[i].offset) << "step " << i;
    }
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_EQ(h.game().license_scroll_offset, 0);

    // Playing: I does nothing; a key repeat is no press; the wheel does not scroll the guide.
    push_key(SDLK_SPACE, /*repeat=*/true);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    push_finger(0.5f, 0.5f);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    push_key(SDLK_i);
    push_wheel(-5);
    push_key(SDLK_DOWN, /*repeat=*/true);
    push_click(h.game().option_rects[1].centerx(), h.game().option_rects[1].centery(), SDL_BUTTON_RIGHT);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().keyboard_focus_index, 0);
    EXPECT_EQ(h.game().license_scroll_offset, 0);

    // Feedback: presses, arrows and Space do nothing.
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    const int trials = h.game().total_trials;
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);
    push_click(h.game().option_rects[2].centerx(), h.game().option_rects[2].centery());
    h.frames();
    EXPECT_EQ(h.game().total_trials, trials);
    EXPECT_EQ(h.game().keyboard_focus_index, 0);
}

// The guide's extent takes the screens' font to measure, so it is measured when the guide first
// scrolls, once, and never while the game is built or the guide merely opens.
TEST(GuideExtent, is_measured_once_when_the_guide_first_scrolls) {
    Trial trial;
    trial.options = {"a", "b", "c", "d"};
    FixedLevels levels(trial);
    LanguageManager language;
    GameFlow flow(levels, language, 1, /*web=*/false, nullptr);
    int measured = 0;
    flow.set_guide_extent([&measured] {
        ++measured;
        return GameFlow::GuideExtent{7, 3};
    });
    ASSERT_TRUE(flow.page_action("guide"));
    ASSERT_EQ(flow.fields().state, GameState::License);
    EXPECT_EQ(measured, 0);

    flow.key(FlowKey::PageDown);
    EXPECT_EQ(flow.fields().license_scroll_offset, 3);
    flow.key(FlowKey::End);
    EXPECT_EQ(flow.fields().license_scroll_offset, 7);
    flow.scroll_guide(-100);
    EXPECT_EQ(flow.fields().license_scroll_offset, 7);
    EXPECT_EQ(measured, 1);
}

TEST(Controller, level_complete_keeps_the_session_on_space_and_escape_leaves_it_stopped) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    for (int i = 0; i < 10; ++i) h.answer_by_click(h.correct_index());
    ASSERT_EQ(h.game().state, GAME_STATES::LEVEL_COMPLETE);
    EXPECT_EQ(h.game().summary_lines, std::vector<std::string>{"이번 단계 점수 10 / 10"});
    push_key(SDLK_i);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::LEVEL_COMPLETE);
    EXPECT_TRUE(h.game().session_active);
    EXPECT_FALSE(std::filesystem::exists(h.session_file()));
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().level_manager->get_level_info().level, 2);
    EXPECT_EQ(h.game().level_manager->get_level_info().score, 0);
    EXPECT_EQ(h.game().total_score, 10);

    for (int i = 0; i < 10; ++i) h.answer_by_click(h.correct_index());
    ASSERT_EQ(h.game().state, GAME_STATES::LEVEL_COMPLETE);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_FALSE(h.game().session_active);
    const auto rows = read_session_rows(h.session_file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
}

namespace {

// Whether the focus ring's colour lies just above the option's top edge, where the ring runs.
bool ring_on(GameHarness& h, int option) {
    const Rect rect = h.game().option_rects[static_cast<std::size_t>(option)];
    for (int y = rect.y - 14; y < rect.y; ++y) {
        if (test_support::pixel_at(h.game().screen, rect.centerx(), y) == COLORS.ACCENT) return true;
    }
    return false;
}

}  // namespace

TEST(FocusRing, follows_a_pointer_answer_and_hides_on_the_next_trial_until_a_key) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_TRUE(ring_on(h, 0)) << "a keyboard start rings the first pile";

    h.click_option(3);
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_TRUE(ring_on(h, 3)) << "the ring moved to the pressed pile";
    EXPECT_FALSE(ring_on(h, 0));

    h.wait_out_feedback();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    for (int option = 0; option < 4; ++option) EXPECT_FALSE(ring_on(h, option)) << "pile " << option;

    // An arrow moves from the first pile as on any trial, and the ring shows where it went.
    push_key(SDLK_DOWN);
    h.frames();
    const int moved = h.game().keyboard_focus_index;
    EXPECT_NE(moved, 0);
    EXPECT_TRUE(ring_on(h, moved));
    EXPECT_FALSE(ring_on(h, 0));

    // After a keyboard answer the next trial shows the ring at once.
    push_key(SDLK_SPACE);
    h.frames();
    h.wait_out_feedback();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_TRUE(ring_on(h, 0));
}

TEST(FocusRing, a_page_button_pressed_by_pointer_starts_a_game_without_a_ring) {
    for (const bool by_pointer : {false, true}) {
        GameHarness h(HarnessOptions{.overlay = true});
        h.page().pointer_action = by_pointer;
        h.act("start");
        const auto& trial = h.game().drawn_frame().trial_screen;
        ASSERT_TRUE(trial.has_value());
        EXPECT_EQ(trial->focus_shown, !by_pointer) << "by pointer: " << by_pointer;
    }
}

TEST(LeaveButton, a_touch_screen_shows_one_in_play_that_leaves_as_escape_but_not_as_a_starts_second_tap) {
    const Rect button = leave_button_rect(1440);
    const auto finger_on_button = [&](std::uint64_t at_ms) {
        push_finger_at((static_cast<float>(button.centerx()) + 0.5f) / 1440.0f,
                       (static_cast<float>(button.centery()) + 0.5f) / 900.0f, at_ms);
    };
    // Where the button's outline runs; the heads-up bar's white without it.
    const auto outline_shown = [&](GameHarness& h) {
        return test_support::pixel_at(h.game().screen, button.x + 1, button.centery()) == COLORS.PANEL_BORDER;
    };

    // Keys and a mouse: no button, and a press there does nothing.
    {
        GameHarness h;
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        EXPECT_FALSE(outline_shown(h));
        push_click(button.centerx(), button.centery());
        h.frames();
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    }

    GameHarness h;
    const std::uint64_t start = test_event_clock();
    push_finger_at(0.5f, 0.5f, start);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_TRUE(outline_shown(h));
    EXPECT_EQ(h.game().drawn_frame().trial_screen->leave_label, "메인으로");

    // The second tap of the start lands on the button: it was meant for the start screen.
    finger_on_button(start + 150);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);

    // During the message too, a later tap leaves, and the session ends as stopped.
    advance_event_clock(800);
    h.click_option(1);
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_TRUE(outline_shown(h));
    finger_on_button(test_event_clock());
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    const auto rows = read_session_rows(h.session_file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
}

TEST(Controller, pointer_hit_test_uses_the_rect_edges) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    const Rect first = h.game().option_rects[0];
    const Rect second = h.game().option_rects[1];
    // The right and bottom edges lie outside; the 24-pixel gap belongs to no option; a press
    // off the surface hits nothing.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{first.right(), first.centery()},
                                                         {first.centerx(), first.bottom()},
                                                         {first.centerx(), second.y - 1},
                                                         {-5, first.centery()},
                                                         {99999, 99999}}) {
        push_click(x, y);
        h.frames();
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING) << x << "," << y;
    }
    push_click(first.right() - 1, first.bottom() - 1);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().total_trials, 1);
}

TEST(Controller, odd_inputs_never_crash_and_count_nothing) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    h.game()._handle_choice(-1);
    h.game()._handle_choice(4);
    h.game()._handle_choice(INT_MAX);
    EXPECT_EQ(h.game().total_trials, 0);
    // A burst of thousands of events in one frame: arrows, wheel, odd buttons, off-surface presses.
    for (int i = 0; i < 5000; ++i) {
        switch (i % 5) {
        case 0: push_key(i % 2 ? SDLK_UP : SDLK_DOWN); break;
        case 1: push_wheel(i); break;
        case 2: push_click(-i, i * 7, SDL_BUTTON_MIDDLE); break;
        case 3: push_finger(-3.0f, 7.0f); break;
        default: push_key(SDLK_a); break;
        }
    }
    h.frames();
    EXPECT_TRUE(h.game().state == GAME_STATES::PLAYING || h.game().state == GAME_STATES::FEEDBACK);
    EXPECT_LE(h.game().total_trials, 1);
}

namespace {

// A generator whose answer check fails, as a fault inside a frame would.
class FailingLevels : public LevelManager {
public:
    using LevelManager::LevelManager;
    bool check_answer(int) override { throw std::runtime_error("broken level generator"); }
};

// Ends a loop that runs too long (by failing too), and says so.
class FrameLimit : public FrameClock {
public:
    explicit FrameLimit(bool& hit) : hit_(hit) {}
    void tick(int) override {
        if (++frames_ > 100) {
            hit_ = true;
            throw std::runtime_error("frame limit");
        }
    }

private:
    bool& hit_;
    int frames_ = 0;
};

}  // namespace

TEST(Controller, failure_inside_a_frame_ends_the_run_in_order_with_a_stopped_row) {
    bool frame_limit_hit = false;
    GameHarness h({.levels = std::make_unique<FailingLevels>(std::make_shared<EngineRandomSource>(5)),
                   .clock = std::make_unique<FrameLimit>(frame_limit_hit),
                   .native_loop = true});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // so that the pushed events are queued
    drain_events();
    push_key(SDLK_SPACE);  // starts a game: the session opens
    push_key(SDLK_SPACE);  // answers: the generator fails inside this frame
    EXPECT_EQ(h.run_native(), 0);
    EXPECT_FALSE(frame_limit_hit);
    const auto rows = h.session_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
    drain_events();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Two one-trial levels, so level-complete and game-complete are one answer away.
std::unique_ptr<LevelProvider> two_short_levels() {
    Trial trial;
    trial.prompt = "빨강  별  1개";
    trial.options = {"a", "b", "c", "d"};
    trial.correct_index = 1;
    return std::make_unique<FixedLevels>(trial, 2);
}

// The surface point and the window fractions of option 1's centre at 1440 x 900.
constexpr int PILE_X = 720;
constexpr int PILE_Y = 467 + 115 / 2;

// A press at option 1's centre at a time of the tests' event clock, by mouse or by finger.
void press_pile_at(std::uint64_t at_ms, bool finger) {
    if (finger) {
        push_finger_at((PILE_X + 0.5f) / 1440.0f, (PILE_Y + 0.5f) / 900.0f, at_ms);
    } else {
        push_click_at(PILE_X, PILE_Y, at_ms);
    }
}

}  // namespace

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

TEST(Presses, a_finger_press_and_the_mouse_press_made_from_it_answer_once) {
    GameHarness h({.levels = two_short_levels()});
    push_key(SDLK_SPACE);
    h.frames();
    const std::uint64_t at = test_event_clock() + PRESS_GUARD_MS;
    press_pile_at(at, /*finger=*/true);
    push_click_at(PILE_X, PILE_Y, at, SDL_TOUCH_MOUSEID);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().total_trials, 1);
    h.wait_out_feedback();
    // Natively SDL is told not to make mouse presses from fingers at all.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

// The window shows the surface scaled to fit and centred: a press lands on what is drawn under
// it, in a window grown, shrunk, or of another shape, by mouse or by finger.
TEST(Presses, in_a_resized_window_a_press_lands_on_what_is_drawn_under_it) {
    struct Case {
        int window_w, window_h;
        double scale, left, top;  // where the 1440 x 900 surface is shown
    };
    for (const Case& c : {Case{1800, 1200, 1.25, 0, 37}, Case{1000, 600, 600.0 / 900, 20, 0},
                          Case{2560, 1440, 1.6, 128, 0}}) {
        for (const bool finger : {false, true}) {
            SCOPED_TRACE(std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + (finger ? " finger" : " mouse"));
            GameHarness h;
            push_key(SDLK_SPACE);
            h.frames();
            SDL_SetWindowSize(h.game().window, c.window_w, c.window_h);
            const Rect pile = h.game().option_rects[3];
            const double x = c.left + (pile.centerx() + 0.5) * c.scale;
            const double y = c.top + (pile.centery() + 0.5) * c.scale;
            if (finger) {
                push_finger_at(static_cast<float>(x / c.window_w), static_cast<float>(y / c.window_h),
                               test_event_clock() + PRESS_GUARD_MS);
            } else {
                push_click_at(static_cast<int>(x), static_cast<int>(y), test_event_clock() + PRESS_GUARD_MS);
            }
            h.frames();
            ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
            const auto rows = read_session_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0][11], "3");  // the fourth pile, counted from 0
        }
    }
}
