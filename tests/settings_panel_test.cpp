// The start screen's 설정: its two switches turned with real keys and presses, kept on the device
// for the next run, guarded against double presses, and offered natively only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/carer_settings_file.h"
#include "game/content/language.h"
#include "game/content/levels.h"
#include "game/layout/start_screen_layout.h"
#include "game/players_file.h"
#include "support/game_fixture.h"

namespace {

// A deliberate press at the middle of a rect, past the guard on double presses.
void press(const Rect& rect) {
    advance_event_clock(1000);
    push_click(rect.centerx(), rect.centery());
}

Rect row(int index) { return settings_row_rect(SCREEN_WIDTH, SCREEN_HEIGHT, index); }

CardMode session_card_mode(ChoiceGame& game) { return dynamic_cast<LevelManager&>(*game.level_manager).card_mode; }

}  // namespace

// S opens the panel, the arrows and Space turn the chooser on, Esc closes it and the chooser
// shows; a second game on the same data folder, as the program started again, opens on it.
TEST(SettingsPanel, the_chooser_turned_on_from_the_start_screen_is_on_after_a_restart) {
    TempDir data;
    TempDir logs;
    {
        GameHarness h({.log_dir = logs.path(), .data_dir = data.path()});
        h.frames();
        EXPECT_EQ(h.game().drawn_frame().menu_settings_label, fixed_text("settings_button"));
        EXPECT_FALSE(h.game().drawn_frame().chooser);
        push_key(SDLK_s);
        h.frames();
        const auto& panel = h.game().drawn_frame().settings;
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->rows.size(), 3u);
        EXPECT_EQ(panel->rows[0].label, fixed_text("switch_picture_cards"));
        EXPECT_EQ(panel->rows[1].label, fixed_text("switch_choose_player"));
        EXPECT_FALSE(panel->rows[1].on);
        push_key(SDLK_DOWN);
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().settings);
        EXPECT_TRUE(h.game().drawn_frame().settings->rows[1].on);
        EXPECT_EQ(h.game().state, GAME_STATES::MENU) << "Space on the panel starts no game";
        EXPECT_EQ(read_settings(h.settings_file()), (KeptSettings{std::nullopt, true}));
        push_key(SDLK_ESCAPE);
        h.frames();
        EXPECT_FALSE(h.game().drawn_frame().settings);
        EXPECT_TRUE(h.game().drawn_frame().chooser) << "the chooser shows once the panel closes";
    }
    GameHarness again({.log_dir = logs.path(), .data_dir = data.path()});
    again.frames();
    EXPECT_TRUE(again.game().drawn_frame().chooser);
    EXPECT_FALSE(std::filesystem::exists(logs.path() / CHOOSER_SETTING_FILE)) << "the log folder is left alone";
}

// By the pointer: 설정, then the picture cards' switch, then 닫기; the next session shows
// pictures, and turning the chooser off again leaves whoever plays.
TEST(SettingsPanel, presses_turn_the_picture_cards_on_for_the_next_session_and_the_chooser_off) {
    GameHarness h({.choose_player = true, .players = {{"A7K2", ""}}});
    h.frames();
    press(h.game().drawn_frame().chooser->buttons.at(0).rect);
    h.frames();
    ASSERT_FALSE(h.game().drawn_frame().chooser);
    press(settings_button_rect(SCREEN_WIDTH));
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().settings);
    EXPECT_TRUE(h.game().drawn_frame().settings->rows[1].on) << "the switch shows the command line's choice";
    press(row(0));
    press(row(1));
    press(row(2));
    h.frames(3);
    EXPECT_FALSE(h.game().drawn_frame().settings);
    EXPECT_FALSE(h.game().drawn_frame().chooser);
    EXPECT_FALSE(h.game().drawn_frame().menu_change_player);
    EXPECT_EQ(h.game().drawn_frame().menu_player, "A7K2");
    EXPECT_EQ(read_settings(h.settings_file()), (KeptSettings{true, false}));
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    EXPECT_EQ(session_card_mode(h.game()), CardMode::Pictures);
}

// On the chooser, S opens 설정 too (the chooser waits under it) and the chooser's switch turns it
// off; S typed into a new player's nickname is only a letter.
TEST(SettingsPanel, s_on_the_chooser_opens_the_panel_that_turns_the_chooser_off) {
    GameHarness h({.choose_player = true});
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    push_key(SDLK_s);
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().settings);
    EXPECT_FALSE(h.game().drawn_frame().chooser);
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_FALSE(h.game().drawn_frame().chooser);
    EXPECT_EQ(h.game().drawn_frame().menu_player, "");
    EXPECT_EQ(read_settings(h.settings_file()), (KeptSettings{std::nullopt, false}));

    GameHarness typing({.choose_player = true});
    typing.frames();
    const auto& buttons = typing.game().drawn_frame().chooser->buttons;
    const auto new_player = std::find_if(buttons.begin(), buttons.end(),
                                         [](const ChooserButton& b) { return b.action == ChooserAction::NewPlayer; });
    ASSERT_NE(new_player, buttons.end());
    press(new_player->rect);
    typing.frames();
    ASSERT_TRUE(typing.game().flow.takes_text());
    push_key(SDLK_s);
    push_text("s");
    typing.frames();
    EXPECT_FALSE(typing.game().drawn_frame().settings);
    EXPECT_EQ(typing.game().drawn_frame().chooser->nickname, "s");
}

// A double click on a switch turns it once: its second half is dropped.
TEST(SettingsPanel, a_double_click_turns_a_switch_once) {
    GameHarness h;
    h.frames();
    press(settings_button_rect(SCREEN_WIDTH));
    h.frames();
    const std::uint64_t at = test_event_clock() + 1000;
    push_click_at(row(0).centerx(), row(0).centery(), at);
    push_click_at(row(0).centerx(), row(0).centery(), at + 150);
    h.frames(2);
    ASSERT_TRUE(h.game().drawn_frame().settings);
    EXPECT_TRUE(h.game().drawn_frame().settings->rows[0].on);
}

// A file that cannot be written leaves the switch working for this run and says so on the panel;
// the browser's start screen, whose page has its own switches, offers no 설정.
TEST(SettingsPanel, a_file_that_cannot_be_kept_is_said_and_the_browser_offers_none) {
    {
        TempDir data;
        ASSERT_TRUE(write_players(data.path() / "settings.txt" / "x", {}));
        GameHarness h({.data_dir = data.path()});
        push_key(SDLK_s);
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().settings);
        EXPECT_EQ(h.game().drawn_frame().settings->line, fixed_text("settings_not_kept"));
        push_key(SDLK_ESCAPE);
        push_key(SDLK_SPACE);
        h.frames();
        EXPECT_EQ(session_card_mode(h.game()), CardMode::Pictures);
    }
    {
        GameHarness h({.overlay = true});
        push_key(SDLK_s);
        h.frames();
        EXPECT_TRUE(h.game().drawn_frame().menu_settings_label.empty());
        EXPECT_FALSE(h.game().drawn_frame().settings);
    }
}
