#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/players_file.h"
#include "shared/durable_file.h"
#include "support/chooser_presses.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::vector<PlayerEntry> TWO_PLAYERS{{"A7K2", "김 할머니"}, {"M3QX", ""}};

// The labels of the chooser's buttons, in their order.
std::vector<std::string> labels(GameHarness& h) {
    std::vector<std::string> shown;
    for (const ChooserButton& b : chooser(h).buttons) shown.push_back(b.label);
    return shown;
}

// Every byte of every file under the folder, one after another.
std::string folder_bytes(const fs::path& folder) {
    std::string bytes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += read_file(entry.path());
    }
    return bytes;
}

// Chooses the list's first player by a press, plays one answer and leaves with Esc.
void play_first(GameHarness& h) {
    press(h, button(h, ChooserAction::Player).rect);
    press(h, Rect{0, SCREEN_HEIGHT - 60, 40, 40});
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
}

}  // namespace

// 이용자 고치기, a player, a new nickname and 이 별명으로 바꾸기: the chooser names the player anew
// under the same code, the players file keeps it, and the sessions still carry the code alone.
TEST(PlayerChooserEdit, a_renamed_player_keeps_the_code_and_the_chooser_shows_the_new_nickname) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    press(h, button(h, ChooserAction::Manage).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::Manage);
    press(h, button(h, ChooserAction::Player).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::Edit);
    EXPECT_EQ(chooser(h).nickname, "김 할머니");
    EXPECT_NE(chooser(h).line.find("A7K2"), std::string::npos);
    for (int i = 0; i < 5; ++i) push_key(SDLK_BACKSPACE);
    push_text("김순자");
    h.frames();
    press(h, button(h, ChooserAction::Accept).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::Manage);
    EXPECT_EQ(labels(h).front(), "A7K2 (김순자)");
    EXPECT_EQ(read_players(h.players_file()), (std::vector<PlayerEntry>{{"A7K2", "김순자"}, {"M3QX", ""}}));

    press(h, button(h, ChooserAction::Cancel).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::List);
    EXPECT_EQ(labels(h).front(), "A7K2 (김순자)");
    play_first(h);
    const std::string logs = folder_bytes(h.logs.path());
    EXPECT_NE(logs.find("A7K2"), std::string::npos);
    EXPECT_EQ(logs.find("김순자"), std::string::npos);
}

// By keys alone: the arrows reach 이용자 고치기 and a player, what is typed goes into the field,
// and Enter there takes the nickname; Esc goes back a step at a time.
TEST(PlayerChooserEdit, keys_reach_the_form_and_enter_in_the_field_takes_the_nickname) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    push_key(SDLK_RIGHT);
    push_key(SDLK_UP);
    h.frames();
    ASSERT_EQ(chooser(h).buttons[static_cast<std::size_t>(chooser(h).focus)].action, ChooserAction::Manage);
    push_key(SDLK_RETURN);
    push_key(SDLK_RIGHT);
    push_key(SDLK_RETURN);
    h.frames();
    ASSERT_EQ(chooser(h).mode, ChooserMode::Edit);
    EXPECT_EQ(chooser(h).buttons[static_cast<std::size_t>(chooser(h).focus)].action, ChooserAction::Nickname);
    push_text("박");
    push_key(SDLK_RETURN);
    h.frames();
    ASSERT_EQ(chooser(h).mode, ChooserMode::Manage);
    EXPECT_EQ(chooser(h).focus, 1) << "the ring stays on the player just renamed";
    EXPECT_EQ(read_players(h.players_file()).back(), (PlayerEntry{"M3QX", "박"}));
    push_key(SDLK_RETURN);
    h.frames();
    ASSERT_EQ(chooser(h).mode, ChooserMode::Edit);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(chooser(h).mode, ChooserMode::Manage);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(chooser(h).mode, ChooserMode::List);
    EXPECT_EQ(labels(h)[1], "M3QX (박)");
}

// 목록에서 숨기기 takes a player off the list and touches none of their records; the players file
// keeps them, the next start leaves them off too, and 다시 보이기 brings them back.
TEST(PlayerChooserEdit, a_hidden_player_leaves_the_list_keeps_every_record_and_comes_back) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    play_first(h);
    const std::string records = folder_bytes(h.logs.path());
    ASSERT_NE(records.find("A7K2"), std::string::npos);

    press(h, button(h, ChooserAction::Manage).rect);
    press(h, button(h, ChooserAction::Player).rect);
    press(h, button(h, ChooserAction::Hide).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::Manage);
    EXPECT_EQ(labels(h).front(), "A7K2 (김 할머니) · 숨김");
    EXPECT_TRUE(chooser(h).buttons.front().hidden_player);
    press(h, button(h, ChooserAction::Cancel).rect);
    EXPECT_EQ(labels(h), (std::vector<std::string>{"M3QX", "새 이용자", "이용자 고치기"}));
    EXPECT_EQ(folder_bytes(h.logs.path()), records);
    const std::vector<PlayerEntry> kept = read_players(h.players_file());
    EXPECT_EQ(kept, (std::vector<PlayerEntry>{{"A7K2", "김 할머니", true}, {"M3QX", ""}}));

    GameHarness next({.choose_player = true, .players = kept});
    next.frames();
    EXPECT_EQ(labels(next).front(), "M3QX");
    press(next, button(next, ChooserAction::Manage).rect);
    press(next, button(next, ChooserAction::Player).rect);
    EXPECT_THROW(button(next, ChooserAction::Hide), std::logic_error);
    press(next, button(next, ChooserAction::Show).rect);
    push_key(SDLK_ESCAPE);
    next.frames();
    EXPECT_EQ(labels(next), (std::vector<std::string>{"A7K2 (김 할머니)", "M3QX", "새 이용자", "이용자 고치기"}));
    EXPECT_EQ(read_players(next.players_file()), TWO_PLAYERS);
}

// With every player hidden the list says where they are.
TEST(PlayerChooserEdit, with_every_player_hidden_the_list_says_where_they_are) {
    GameHarness h({.choose_player = true, .players = {{"A7K2", "", true}}});
    h.frames();
    EXPECT_EQ(chooser(h).line, "모든 이용자가 숨겨져 있습니다. 이용자 고치기에서 다시 보이게 할 수 있습니다.");
    EXPECT_EQ(labels(h), (std::vector<std::string>{"새 이용자", "이용자 고치기"}));
}

// The second press of a double tap on a form's 돌아가기 lands on 이용자 고치기's own 돌아가기
// underneath; it is dropped, so one tap goes back one step.
TEST(PlayerChooserEdit, a_double_tap_on_the_forms_back_button_goes_back_one_step) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    press(h, button(h, ChooserAction::Manage).rect);
    press(h, button(h, ChooserAction::Player).rect);
    const Rect back = button(h, ChooserAction::Cancel).rect;
    const int x = back.x + 60;
    const int y = back.bottom() - 10;
    advance_event_clock(PRESS_GUARD_MS);
    const std::uint64_t at = test_event_clock();
    push_click_at(x, y, at);
    push_click_at(x, y, at + 150);
    h.frames();
    ASSERT_EQ(chooser(h).mode, ChooserMode::Manage);
    ASSERT_TRUE(button(h, ChooserAction::Cancel).rect.contains(x, y)) << "the second press lands on a button";
    advance_event_clock(PRESS_GUARD_MS);
    push_click_at(x, y, test_event_clock());
    h.frames();
    EXPECT_EQ(chooser(h).mode, ChooserMode::List);
}
