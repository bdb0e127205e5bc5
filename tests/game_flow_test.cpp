// The flow through the game's events: a whole game, what each state does with keys, presses
// and page buttons, the guide, the focus ring, the leave button and the study screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/content/levels.h"
#include "game/flow/game_flow.h"
#include "game/layout/leave_dialog_layout.h"
#include "game/layout/trial_layout.h"
#include "game/log_format/trial_record.h"
#include "shared/log_files.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"
#include "support/picture_scene.h"
#include "support/surface_fixture.h"

using test_support::frame_hash;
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

TEST(LeaveButton, a_touch_screen_shows_one_in_play_that_asks_before_leaving_but_not_as_a_starts_second_tap) {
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

    // During the message too, a later tap asks first, and 그만하기 ends the session as stopped.
    advance_event_clock(800);
    h.click_option(1);
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_TRUE(outline_shown(h));
    finger_on_button(test_event_clock());
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    ASSERT_TRUE(h.game().drawn_frame().trial_screen->leave_dialog);
    EXPECT_TRUE(read_session_rows(h.session_file()).empty());
    advance_event_clock(PRESS_GUARD_MS + 1);
    const Rect stop = leave_dialog_layout(1440, 900).stop;
    push_finger_at((static_cast<float>(stop.centerx()) + 0.5f) / 1440.0f,
                   (static_cast<float>(stop.centery()) + 0.5f) / 900.0f, test_event_clock());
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

TEST(StudyFlow, two_screens_and_a_panel_take_three_presses_before_an_answer) {
    Scene scene;
    scene.png("answer.png", 60, 60, RED);
    Trial trial = four_answer_trial("카드");
    trial.study_text = "정답은 셋";
    trial.option_images = std::vector<std::string>{"answer.png", "answer.png", "answer.png", "answer.png"};
    RecordingGame& game = scene.make({trial}, {{"첫째", "", {"가"}}, {"둘째", "missing.png", {"나"}}});

    std::vector<std::uint64_t> pictures;
    auto frame = [&] {
        game.run_frame();
        pictures.push_back(frame_hash(game.screen));
    };
    const Rect third{160, 328 + 2 * 139, 1120, 115};  // where the third answer will be

    push_key(SDLK_SPACE);
    frame();
    ASSERT_TRUE(game.level_study_active());
    push_key(SDLK_DOWN);
    push_key(SDLK_i);
    push_click(third.centerx(), third.centery());  // press 1: next screen, not an answer
    frame();
    EXPECT_EQ(game.study_index, 1);
    push_key(SDLK_RIGHT);
    push_key(SDLK_RETURN);  // press 2: past the last screen, to the study panel
    frame();
    EXPECT_FALSE(game.level_study_active());
    EXPECT_TRUE(game.study_phase);
    push_key(SDLK_UP);
    advance_event_clock(PRESS_GUARD_MS);  // each press below is one of its own, not a double press
    push_click(third.centerx(), third.centery());  // press 3: the answers appear
    frame();
    EXPECT_FALSE(game.study_phase);
    EXPECT_EQ(game.keyboard_focus_index, 0);
    EXPECT_TRUE(scene.levels().answers.empty());
    EXPECT_EQ(game.state, GAME_STATES::PLAYING);
    ASSERT_EQ(game.option_rects[2], third);
    advance_event_clock(PRESS_GUARD_MS);
    push_click(third.centerx(), third.centery());  // press 4 chooses the answer
    frame();
    EXPECT_EQ(scene.levels().answers, std::vector<int>{2});
    EXPECT_EQ(game.state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(game.total_trials, 1);

    // Each step shows a new picture although only changed frames are drawn.
    for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << "frame " << i;
}

TEST(StudyFlow, escape_leaves_a_study_screen_or_panel_for_the_menu_as_stopped) {
    for (int presses : {0, 1}) {
        SCOPED_TRACE(presses);
        Scene scene;
        Trial trial = four_answer_trial("카드");
        trial.study_text = "정답은 셋";
        RecordingGame& game = scene.make({trial}, {{"첫째", "", {}}});
        push_key(SDLK_SPACE);
        for (int i = 0; i < presses; ++i) push_key(SDLK_SPACE);
        game.run_frame();
        EXPECT_EQ(game.level_study_active(), presses == 0);
        EXPECT_TRUE(game.study_phase);
        push_key(SDLK_ESCAPE);
        game.run_frame();
        EXPECT_EQ(game.state, GAME_STATES::MENU);
        const auto rows = read_session_rows(scene.session_file());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(1), "stopped");
        EXPECT_TRUE(scene.levels().answers.empty());
    }
}
