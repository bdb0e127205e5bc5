// The 메인으로 dialog through the real game: finger presses and keys as SDL events, the dialog
// read back from the drawn pixels, and the logs, which it leaves alone until 그만하기.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/content/constants.h"
#include "game/flow/leave_dialog.h"
#include "game/layout/leave_dialog_layout.h"
#include "game/layout/trial_layout.h"
#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"

using test_support::frame_hash;
using test_support::pixel_at;

namespace {

const LeaveDialogLayout DIALOG = leave_dialog_layout(1440, 900);

// A finger on the rectangle's centre at a time of the tests' event clock, and one frame.
void tap_at(GameHarness& h, const Rect& rect, std::uint64_t at_ms) {
    push_finger_at((static_cast<float>(rect.centerx()) + 0.5f) / 1440.0f,
                   (static_cast<float>(rect.centery()) + 0.5f) / 900.0f, at_ms);
    h.frames();
}

// A deliberate tap: the player has looked at the screen, past the guard on double presses.
void tap(GameHarness& h, const Rect& rect) {
    advance_event_clock(PRESS_GUARD_MS + 1);
    tap_at(h, rect, test_event_clock());
}

// A key press and one frame.
void key(GameHarness& h, SDL_Keycode code) {
    push_key(code);
    h.frames();
}

// A level started by a finger, as on a touch screen, which shows its drawn 메인으로.
void start_by_touch(GameHarness& h) {
    tap_at(h, Rect{700, 450, 1, 1}, test_event_clock());
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    ASSERT_FALSE(h.game().drawn_frame().trial_screen->leave_label.empty());
}

// The dialog's panel outline on the surface.
bool dialog_drawn(GameHarness& h) {
    return pixel_at(h.game().screen, DIALOG.panel.x + 1, DIALOG.panel.centery()) == COLORS.PANEL_BORDER;
}

// The button whose left side the keyboard's orange ring runs along; none where neither has it.
std::optional<LeaveChoice> ring_on(GameHarness& h) {
    const auto ringed = [&](const Rect& button) {
        return pixel_at(h.game().screen, button.x - 5, button.centery()) == COLORS.ACCENT;
    };
    if (ringed(DIALOG.keep_playing) && !ringed(DIALOG.stop)) return LeaveChoice::KeepPlaying;
    if (ringed(DIALOG.stop) && !ringed(DIALOG.keep_playing)) return LeaveChoice::Stop;
    return std::nullopt;
}

// The trial log.
std::filesystem::path trial_log(GameHarness& h) { return h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION); }

// The trial log's data rows.
std::size_t trial_rows(GameHarness& h) { return read_session_rows(trial_log(h)).size(); }

// The last trial row's rt_ms, found by the header.
long long last_rt_ms(GameHarness& h) {
    const std::string bytes = read_file(trial_log(h));
    const std::vector<std::string> names = parse_csv_line(bytes.substr(0, bytes.find_first_of("\r\n"))).value();
    const auto column = static_cast<std::size_t>(std::find(names.begin(), names.end(), "rt_ms") - names.begin());
    return std::stoll(read_session_rows(trial_log(h)).back().at(column));
}

}  // namespace

TEST(LeaveDialog, a_tap_on_the_leave_button_asks_first_and_only_stop_ends_the_session_as_stopped) {
    GameHarness h;
    start_by_touch(h);
    h.click_option(h.correct_index());
    h.wait_out_feedback();
    ASSERT_EQ(trial_rows(h), 1u);

    tap(h, leave_button_rect(1440));
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_TRUE(dialog_drawn(h));
    EXPECT_EQ(ring_on(h), LeaveChoice::KeepPlaying);
    // It waits as long as the player needs, and writes nothing while it shows.
    h.frames(300);
    EXPECT_TRUE(dialog_drawn(h));
    EXPECT_TRUE(h.session_rows().empty());
    EXPECT_EQ(trial_rows(h), 1u);

    tap(h, DIALOG.stop);
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_FALSE(dialog_drawn(h));
    const auto rows = h.session_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
    EXPECT_EQ(trial_rows(h), 1u);
}

TEST(LeaveDialog, keep_playing_goes_back_to_the_same_card_with_nothing_written_and_no_answer_lost) {
    // 계속하기 by a tap, by Enter on it (the keyboard starts there) and by Esc.
    const std::vector<std::pair<std::string, std::function<void(GameHarness&)>>> ways{
        {"tap", [](GameHarness& h) { tap(h, DIALOG.keep_playing); }},
        {"enter", [](GameHarness& h) { key(h, SDLK_RETURN); }},
        {"escape", [](GameHarness& h) { key(h, SDLK_ESCAPE); }},
    };
    for (const auto& [way, keep_playing] : ways) {
        SCOPED_TRACE(way);
        GameHarness h;
        start_by_touch(h);
        const std::uint64_t card = frame_hash(h.game().screen);
        const std::string prompt = h.game().level_manager->get_current_trial()->prompt;

        tap(h, leave_button_rect(1440));
        ASSERT_TRUE(dialog_drawn(h));
        // A long look at the question, which is no time spent on the card.
        advance_event_clock(20000);
        keep_playing(h);
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
        EXPECT_EQ(frame_hash(h.game().screen), card) << "the same card, drawn as it was";
        EXPECT_EQ(h.game().level_manager->get_current_trial()->prompt, prompt);
        EXPECT_EQ(h.game().total_trials, 0);
        EXPECT_TRUE(h.session_rows().empty());

        // The card is answered once, as if the dialog had never shown.
        h.click_option(h.correct_index());
        EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
        EXPECT_EQ(h.game().total_trials, 1);
        EXPECT_EQ(trial_rows(h), 1u);
        EXPECT_LT(last_rt_ms(h), 20000) << "the card's time runs from its showing again";
    }
}

TEST(LeaveDialog, over_the_message_it_holds_the_message_and_keep_playing_lets_it_run_out) {
    GameHarness h;
    start_by_touch(h);
    const std::string first = h.game().level_manager->get_current_trial()->prompt;
    h.click_option(h.correct_index());
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    tap(h, leave_button_rect(1440));
    ASSERT_TRUE(dialog_drawn(h));
    h.frames(400);
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK) << "the message waits under the dialog";

    tap(h, DIALOG.keep_playing);
    EXPECT_FALSE(dialog_drawn(h));
    h.wait_out_feedback();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_NE(h.game().level_manager->get_current_trial()->prompt, first);
    EXPECT_EQ(h.game().total_trials, 1);
    EXPECT_EQ(trial_rows(h), 1u);
    EXPECT_TRUE(h.session_rows().empty());
}

TEST(LeaveDialog, a_press_right_after_it_opens_chooses_nothing_and_the_card_under_it_takes_none) {
    for (const Rect& button : {DIALOG.keep_playing, DIALOG.stop}) {
        SCOPED_TRACE(button.x);
        GameHarness h;
        start_by_touch(h);
        advance_event_clock(PRESS_GUARD_MS + 1);
        const std::uint64_t opened = test_event_clock();
        tap_at(h, leave_button_rect(1440), opened);
        ASSERT_TRUE(dialog_drawn(h));

        // The second half of a double tap, or a finger resting a moment too long.
        tap_at(h, button, opened + 150);
        tap_at(h, button, opened + PRESS_GUARD_MS - 50);
        EXPECT_TRUE(dialog_drawn(h));
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
        EXPECT_TRUE(h.session_rows().empty());

        // Later taps on the piles around it answer nothing either.
        for (const Rect& pile : h.game().option_rects) tap(h, pile);
        EXPECT_TRUE(dialog_drawn(h));
        EXPECT_EQ(h.game().total_trials, 0);
        EXPECT_EQ(trial_rows(h), 0u);
    }

    // 계속하기 stands over a pile: the second half of a double tap on it answers nothing.
    GameHarness h;
    start_by_touch(h);
    tap(h, leave_button_rect(1440));
    tap(h, DIALOG.keep_playing);
    ASSERT_FALSE(dialog_drawn(h));
    tap_at(h, DIALOG.keep_playing, test_event_clock() + 150);
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(h.game().total_trials, 0);
}

TEST(LeaveDialog, tab_and_the_arrows_move_between_its_buttons_and_enter_presses_the_one_they_are_on) {
    GameHarness h;
    start_by_touch(h);
    tap(h, leave_button_rect(1440));
    ASSERT_EQ(ring_on(h), LeaveChoice::KeepPlaying);
    const std::vector<std::pair<SDL_Keycode, LeaveChoice>> steps{
        {SDLK_TAB, LeaveChoice::Stop},   {SDLK_TAB, LeaveChoice::KeepPlaying}, {SDLK_RIGHT, LeaveChoice::Stop},
        {SDLK_RIGHT, LeaveChoice::Stop}, {SDLK_LEFT, LeaveChoice::KeepPlaying}, {SDLK_DOWN, LeaveChoice::Stop},
    };
    for (const auto& [code, ringed] : steps) {
        key(h, code);
        EXPECT_EQ(ring_on(h), ringed) << SDL_GetKeyName(code);
        EXPECT_EQ(h.game().total_trials, 0);
    }
    EXPECT_TRUE(h.session_rows().empty());
    key(h, SDLK_SPACE);
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    ASSERT_EQ(h.session_rows().size(), 1u);
    EXPECT_EQ(h.session_rows()[0][1], "stopped");
}
