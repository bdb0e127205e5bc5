#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/game.h"
#include "game/layout/leave_dialog_layout.h"
#include "game/layout/trial_layout.h"
#include "game/log_format/trial_record.h"
#include "game/players_file.h"
#include "shared/durable_file.h"
#include "shared/log_files.h"
#include "support/chooser_presses.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::vector<PlayerEntry> TWO_PLAYERS{{"A7K2", "김 할머니"}, {"M3QX", ""}};

// The player column of every row in the trial log.
std::vector<std::string> logged_players(const GameHarness& h) {
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto column = static_cast<std::size_t>(std::find(header.begin(), header.end(), "player") - header.begin());
    std::vector<std::string> players;
    for (const auto& row : read_session_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION))) {
        players.push_back(row.at(column));
    }
    return players;
}

// Starts a game from the start screen by a press away from its buttons, answers `answers`
// trials and leaves with Esc.
void play(GameHarness& h, int answers) {
    press(h, Rect{0, SCREEN_HEIGHT - 60, 40, 40});
    ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
    for (int i = 0; i < answers; ++i) h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
}

// Every byte of every file under the folder, one after another.
std::string folder_bytes(const fs::path& folder) {
    std::string bytes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += read_file(entry.path());
    }
    return bytes;
}

}  // namespace

// Suggested codes are read aloud and copied by hand: only characters that no one takes for
// another, never a code the device already has.
TEST(PlayerChooser, suggested_codes_avoid_look_alikes_and_codes_already_taken) {
    std::uint32_t next = 0;
    const auto counting = [&next] { return next++; };
    // The first draw gives "3467", which is taken; the next one is not.
    EXPECT_EQ(suggested_code(counting, {{"3467", ""}}), "9ACD");

    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        const std::string code = suggested_code([&] { return static_cast<std::uint32_t>(random()); }, {});
        ASSERT_EQ(code.size(), SUGGESTED_CODE_LENGTH);
        EXPECT_EQ(code.find_first_of("0O1IL2Z5S8B"), std::string::npos) << code;
        EXPECT_EQ(player_code(code), code) << code;
    }
}

// The players file keeps codes and nicknames line by line; what is not a code is left out, a
// code is read once, and a nickname never carries a line break, a tab or more than its length.
TEST(PlayerChooser, the_players_file_keeps_valid_codes_and_clean_nicknames) {
    EXPECT_EQ(players_from_text("\xEF\xBB\xBF" "a7k2\t 김 할머니 \r\n"
                                "Kim Minsu\tx\n"
                                "\n"
                                "A7K2\tagain\n"
                                "M3QX\n"
                                "R9TC\t" "가나다라마바사아자차카타파하가나다라\n"),
              (std::vector<PlayerEntry>{{"A7K2", "김 할머니"}, {"M3QX", ""}, {"R9TC", "가나다라마바사아자차카타파하가나"}}));
    EXPECT_EQ(clean_nickname("a\tb\nc\x7f"), "abc");
    const std::vector<PlayerEntry> players{{"A7K2", "김 할머니"}, {"M3QX", ""}};
    EXPECT_EQ(players_from_text(players_text(players)), players);

    TempDir dir;
    const fs::path file = dir.path() / "settings" / "players.txt";
    ASSERT_TRUE(write_players(file, players));
    EXPECT_EQ(read_players(file), players);
    EXPECT_TRUE(read_players(dir.path() / "none.txt").empty());
}

// The carer's switch: the option or the file in the log folder turns the chooser on; a player
// given on the command line plays without it.
TEST(PlayerChooser, turned_on_by_the_option_or_the_setting_file_and_skipped_for_a_given_player) {
    TempDir plain;
    TempDir with_file;
    ASSERT_TRUE(replace_file(with_file.path() / CHOOSER_SETTING_FILE, ""));
    struct Case {
        std::vector<const char*> args;
        const TempDir& logs;
        bool on;
    };
    const std::vector<Case> cases{
        {{"trivane"}, plain, false},
        {{"trivane", "--choose-player"}, plain, true},
        {{"trivane"}, with_file, true},
        {{"trivane", "--choose-player", "--player", "b2"}, plain, false},
        {{"trivane", "--player", "b2"}, with_file, false},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = launch_command_from_args(static_cast<int>(c.args.size()), c.args.data()).options;
        EXPECT_EQ(chooser_turned_on(options, c.logs.path()), c.on) << c.args.back();
    }
}

// A code given at the start shows on the start screen and plays (no 이용자 바꾸기 without the
// chooser); a text given that is no code is shown back to the carer, with what a code may
// hold, for the whole run, and the sessions play with no code. With the chooser on, the chooser
// comes first and says so.
TEST(PlayerChooserGame, the_start_screen_says_who_plays_or_which_given_code_was_refused) {
    struct Case {
        const char* given;
        std::string shown_player;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"a7k2", "A7K2", "A7K2"},
        {"김철수", "", ""},
        {"ABCDEFGHIJKLM", "", ""},
        {"A7K2!", "", ""},
    };
    for (const Case& c : cases) {
        const std::vector<const char*> args{"trivane", "--player", c.given};
        const LaunchCommand command = launch_command_from_args(static_cast<int>(args.size()), args.data());
        ASSERT_EQ(command.action, LaunchCommand::Action::Play) << c.given;
        const LaunchOptions& given = command.options;
        const bool refused = c.shown_player.empty();
        EXPECT_EQ(given.rejected_player.has_value(), refused) << c.given;
        GameHarness h({.player = given.player, .rejected_player = given.rejected_player});
        h.frames();
        const auto notice = [&h] { return h.game().drawn_frame().menu_player_notice; };
        EXPECT_EQ(h.game().drawn_frame().menu_player, c.shown_player) << c.given;
        EXPECT_FALSE(h.game().drawn_frame().menu_change_player) << c.given;
        if (refused) {
            EXPECT_EQ(notice(), "번호 '" + std::string(c.given) +
                                    "'는 쓸 수 없습니다. 번호는 영문자와 숫자 1~12자입니다.");
        } else {
            EXPECT_EQ(notice(), "") << c.given;
        }
        play(h, 1);
        EXPECT_EQ(h.game().drawn_frame().menu_player, c.shown_player) << c.given;
        EXPECT_EQ(!notice().empty(), refused) << "the line stays for the whole run: " << c.given;
        EXPECT_EQ(logged_players(h), std::vector<std::string>{c.logged}) << c.given;
    }

    GameHarness h({.choose_player = true, .players = TWO_PLAYERS, .rejected_player = "김철수"});
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    EXPECT_NE(chooser(h).notice.find("'김철수'"), std::string::npos);
}

// Off, the start screen is as it always was: no chooser, no player line, a press starts.
TEST(PlayerChooserGame, off_the_start_screen_is_unchanged) {
    GameHarness h({.players = TWO_PLAYERS});
    h.frames();
    EXPECT_FALSE(h.game().drawn_frame().chooser);
    EXPECT_TRUE(h.game().drawn_frame().menu_player.empty());
    play(h, 1);
    EXPECT_EQ(logged_players(h), std::vector<std::string>{""});
}

// A press on a player's button brings the start screen with that player, whose session carries
// the code; a second press of a double tap does not start the game under it. After the game the
// chooser is back, and each next player's session carries their own code.
TEST(PlayerChooserGame, a_press_on_a_player_gives_every_row_of_the_session_that_code) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    ASSERT_EQ(chooser(h).buttons.size(), 4u);
    const Rect first = button(h, ChooserAction::Player).rect;
    const Rect second = chooser(h).buttons[1].rect;
    advance_event_clock(PRESS_GUARD_MS);
    const std::uint64_t at = test_event_clock();
    push_click_at(second.centerx(), second.centery(), at);
    push_click_at(second.centerx(), second.centery(), at + 120);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_FALSE(h.game().drawn_frame().chooser);
    EXPECT_EQ(h.game().drawn_frame().menu_player, "M3QX");

    play(h, 2);
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    press(h, second);
    play(h, 1);
    EXPECT_EQ(logged_players(h), (std::vector<std::string>{"M3QX", "M3QX", "M3QX"}));

    // 이용자 바꾸기 brings the chooser back too.
    press(h, first);
    press(h, change_player_button_rect(SCREEN_WIDTH));
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    press(h, first);
    EXPECT_EQ(h.game().drawn_frame().menu_player, "A7K2 (김 할머니)");
    play(h, 1);
    EXPECT_EQ(logged_players(h).back(), "A7K2");
}

// The keyboard: Esc and I on the chooser do nothing; no ring shows and Space picks no one until
// a key has shown the ring; then the arrows move it and Space chooses. On the start screen Esc
// goes back to the chooser, which again waits for a key.
TEST(PlayerChooserGame, keys_choose_only_once_the_ring_shows_and_esc_does_no_harm) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    push_key(SDLK_ESCAPE);
    push_key(SDLK_i);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::MENU);
    EXPECT_FALSE(chooser(h).focus_shown);
    push_key(SDLK_RETURN);
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    EXPECT_TRUE(chooser(h).focus_shown);
    EXPECT_EQ(chooser(h).focus, 0);
    push_key(SDLK_RIGHT);
    h.frames();
    EXPECT_EQ(chooser(h).focus, 1);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().drawn_frame().menu_player, "M3QX");
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    EXPECT_FALSE(chooser(h).focus_shown);
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_TRUE(h.game().drawn_frame().chooser);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().drawn_frame().menu_player, "A7K2 (김 할머니)");
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
}

// Every end of a game comes back to "누가 하시나요?" with no one playing, never to the last
// player's start screen: Esc after two answers, Esc on the level's dialog (its 메인으로), the
// drawn 메인으로 of a touch screen, the end of the last level. There a Space starts nothing and
// a press on the place of 시작하기 writes no row.
TEST(PlayerChooserGame, every_end_of_a_game_comes_back_to_the_chooser_where_a_space_starts_nothing) {
    enum class End { Escape, LevelDialog, LeaveButton, LastLevel };
    for (const End end : {End::Escape, End::LevelDialog, End::LeaveButton, End::LastLevel}) {
        Trial trial;
        trial.prompt = "빨강  동그라미  1개";
        trial.options = {"빨강 세모 2개", "파랑 동그라미 3개", "노랑 네모 1개", "초록 별 4개"};
        HarnessOptions options{.choose_player = true, .players = TWO_PLAYERS};
        if (end == End::LevelDialog || end == End::LastLevel) {
            options.levels = std::make_unique<FixedLevels>(trial, end == End::LastLevel ? 1 : 2);
        }
        GameHarness h(std::move(options));
        h.frames();
        push_key(SDLK_LEFT);
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_EQ(h.game().drawn_frame().menu_player, "A7K2 (김 할머니)");
        press(h, Rect{0, SCREEN_HEIGHT - 60, 40, 40});
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        switch (end) {
        case End::Escape:
            h.answer_by_click(h.correct_index());
            h.answer_by_click(h.correct_index());
            push_key(SDLK_ESCAPE);
            break;
        case End::LevelDialog:
            h.answer_by_click(h.correct_index());
            ASSERT_EQ(h.game().state, GAME_STATES::LEVEL_COMPLETE);
            push_key(SDLK_ESCAPE);
            break;
        case End::LeaveButton: {
            const Rect leave = leave_button_rect(SCREEN_WIDTH);
            advance_event_clock(PRESS_GUARD_MS);
            push_finger((static_cast<float>(leave.centerx()) + 0.5f) / static_cast<float>(SCREEN_WIDTH),
                        (static_cast<float>(leave.centery()) + 0.5f) / static_cast<float>(SCREEN_HEIGHT));
            h.frames();
            ASSERT_EQ(h.game().state, GAME_STATES::PLAYING) << "the first touch only shows the button";
            advance_event_clock(PRESS_GUARD_MS);
            push_finger((static_cast<float>(leave.centerx()) + 0.5f) / static_cast<float>(SCREEN_WIDTH),
                        (static_cast<float>(leave.centery()) + 0.5f) / static_cast<float>(SCREEN_HEIGHT));
            h.frames();
            ASSERT_TRUE(h.game().drawn_frame().trial_screen->leave_dialog) << "메인으로 asks first";
            press(h, leave_dialog_layout(SCREEN_WIDTH, SCREEN_HEIGHT).stop);
            break;
        }
        case End::LastLevel:
            h.answer_by_click(h.correct_index());
            ASSERT_EQ(h.game().state, GAME_STATES::GAME_COMPLETE);
            push_key(SDLK_SPACE);
            break;
        }
        h.frames();
        const int way = static_cast<int>(end);
        ASSERT_EQ(h.game().state, GAME_STATES::MENU) << way;
        ASSERT_TRUE(h.game().drawn_frame().chooser) << way;
        EXPECT_FALSE(h.game().flow.fields().player) << way;
        const std::size_t rows = h.session_rows().size();
        push_key(SDLK_SPACE);
        h.frames();
        press(h, Rect{0, SCREEN_HEIGHT - 60, 40, 40});
        EXPECT_EQ(h.game().state, GAME_STATES::MENU) << way;
        EXPECT_TRUE(h.game().drawn_frame().chooser) << way;
        EXPECT_EQ(h.session_rows().size(), rows) << way;
    }
}

// The window closed during a game, and the next start: the next run opens on the chooser, with
// no one playing.
TEST(PlayerChooserGame, the_next_start_after_a_close_opens_on_the_chooser) {
    TempDir logs;
    {
        GameHarness h({.log_dir = logs.path(), .choose_player = true, .players = TWO_PLAYERS});
        h.frames();
        press(h, button(h, ChooserAction::Player).rect);
        press(h, Rect{0, SCREEN_HEIGHT - 60, 40, 40});
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING);
        push_quit();
        EXPECT_FALSE(h.frames());
    }
    GameHarness next({.log_dir = logs.path(), .choose_player = true, .players = TWO_PLAYERS});
    next.frames();
    EXPECT_TRUE(next.game().drawn_frame().chooser);
    EXPECT_FALSE(next.game().flow.fields().player);
}

// 새 이용자 suggests a code that one press takes; the nickname typed (Korean through the input
// method, Backspace too) is kept on the device, and neither the log folder nor standard error
// ever sees it.
TEST(PlayerChooserGame, a_new_player_takes_the_suggested_code_and_the_nickname_stays_out_of_the_logs) {
    GameHarness h({.choose_player = true});
    testing::internal::CaptureStderr();
    h.frames();
    ASSERT_EQ(chooser(h).buttons.size(), 1u);
    press(h, button(h, ChooserAction::NewPlayer).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::NewPlayer);
    EXPECT_EQ(chooser(h).buttons[static_cast<std::size_t>(chooser(h).focus)].action, ChooserAction::Accept);
    push_text("김");
    push_key(SDLK_SPACE);
    push_text(" ");
    push_text("할머닙");
    push_key(SDLK_BACKSPACE);
    push_text("니");
    h.frames();
    EXPECT_EQ(chooser(h).nickname, "김 할머니");
    press(h, button(h, ChooserAction::Accept).rect);
    const std::string code = h.game().flow.fields().player.value().code;
    EXPECT_EQ(h.game().drawn_frame().menu_player, code + " (김 할머니)");
    EXPECT_EQ(read_players(h.players_file()), (std::vector<PlayerEntry>{{code, "김 할머니"}}));

    play(h, 2);
    EXPECT_EQ(logged_players(h), (std::vector<std::string>{code, code}));
    const std::string logs = folder_bytes(h.logs.path());
    EXPECT_NE(logs.find(code), std::string::npos);
    EXPECT_EQ(logs.find("할머니"), std::string::npos);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("할머니"), std::string::npos);

    // Back on the chooser the new player is on the list, and the form's Esc changes nothing.
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_EQ(chooser(h).buttons.size(), 3u);
    push_key(SDLK_DOWN);
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(chooser(h).mode, ChooserMode::List);
    EXPECT_EQ(read_players(h.players_file()).size(), 1u);
}

// Enter takes the nickname as the form says ("Enter: 정하기"), also with the field pressed to
// type in it, and also when the form was opened by a press (no ring shown on the list).
TEST(PlayerChooserGame, enter_in_the_nickname_field_takes_the_code_and_the_nickname) {
    GameHarness h({.choose_player = true, .players = TWO_PLAYERS});
    h.frames();
    press(h, button(h, ChooserAction::NewPlayer).rect);
    press(h, button(h, ChooserAction::Nickname).rect);
    ASSERT_EQ(chooser(h).mode, ChooserMode::NewPlayer);
    push_text("박");
    push_key(SDLK_RETURN);
    h.frames();
    ASSERT_FALSE(h.game().drawn_frame().chooser);
    const std::string code = h.game().flow.fields().player.value().code;
    EXPECT_EQ(h.game().drawn_frame().menu_player, code + " (박)");
    EXPECT_EQ(read_players(h.players_file()).back(), (PlayerEntry{code, "박"}));
}

// More players than a page: 다음 and 이전 (or Page Down and Page Up) go between the pages.
TEST(PlayerChooserGame, more_players_than_a_page_turn_with_next_and_previous) {
    std::vector<PlayerEntry> players;
    for (char c = 'A'; c < 'A' + CHOOSER_PAGE_SIZE + 2; ++c) players.push_back({std::string("P") + c, ""});
    GameHarness h({.choose_player = true, .players = players});
    h.frames();
    const auto labels = [&h] {
        std::vector<std::string> shown;
        for (const ChooserButton& b : chooser(h).buttons) shown.push_back(b.label);
        return shown;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"PA", "PB", "PC", "PD", "PE", "PF", "새 이용자", "다음", "이용자 고치기"}));
    press(h, button(h, ChooserAction::Next).rect);
    EXPECT_EQ(labels(), (std::vector<std::string>{"PG", "PH", "이전", "새 이용자", "이용자 고치기"}));
    EXPECT_EQ(chooser(h).line, "2 / 2 쪽");
    push_key(SDLK_PAGEUP);
    h.frames();
    EXPECT_EQ(labels().front(), "PA");
    push_key(SDLK_PAGEDOWN);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().drawn_frame().menu_player, "PG");
}
