#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <SDL.h>

#include "game/engine/already_open_screen.h"
#include "shared/log_files.h"
#include "shared/log_folder_lock.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;
using State = LogFolderLock::State;

// One holder at a time, also within one process; the folder is made for it, and it is free
// again once released. Where no lock file can be made there is no lock, and no refusal either.
TEST(LogFolderLock, one_holder_at_a_time_and_free_again_once_released) {
    TempDir dir;
    const fs::path logs = dir.path() / "session_logs";
    std::optional<LogFolderLock> first(std::in_place, logs, "g");
    EXPECT_EQ(first->state(), State::Held);
    EXPECT_TRUE(fs::exists(logs / log_folder_lock_file_name("g")));
    EXPECT_EQ(LogFolderLock(logs, "g").state(), State::Refused);
    EXPECT_EQ(LogFolderLock(logs, "another_game").state(), State::Held);
    first.reset();
    EXPECT_EQ(LogFolderLock(logs, "g").state(), State::Held);

    std::ofstream(dir.path() / "a_file") << "x";
    EXPECT_EQ(LogFolderLock(dir.path() / "a_file" / "session_logs", "g").state(), State::Unavailable);
}

// A copy started while another holds the folder shows only its own screen: it recovers no
// journal and writes no row, and ends with status 0 once its screen is closed.
TEST(LogFolderLock, a_second_copy_writes_nothing_in_the_held_folder) {
    GameHarness h({.native_loop = true});
    const fs::path journal = h.logs.path() / session_journal_file_name(GAME_KEY);
    const std::string live = "open-session 1\nstarted_at=2024-03-05T09:30:05\nupdated_at=2024-03-05T09:31:15\n"
                             "duration_seconds=70\ncount.correct_actions=3\nend\n";
    std::ofstream(journal, std::ios::binary) << live;
    const LogFolderLock first(h.logs.path(), GAME_KEY);
    ASSERT_EQ(first.state(), State::Held);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // so that the pushed event is queued
    drain_events();
    push_key(SDLK_ESCAPE);
    push_quit();  // ends a game that would wrongly have started, so the test fails and never hangs
    EXPECT_EQ(h.run_native(), 0);
    EXPECT_EQ(read_file(journal), live);
    EXPECT_FALSE(fs::exists(h.session_file()));
    drain_events();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The screen closes on Space, Enter, Escape, the window's close and a press on its button, and
// on nothing else: not a repeated key, another key, or a press beside the button.
TEST(AlreadyOpenScreen, closes_on_its_button_and_the_confirming_keys_only) {
    AlreadyOpenScreen screen("Trivane");
    // The clicks below are at surface points: a window of the surface's size shows it unscaled.
    SDL_SetWindowSize(screen.game_window.window, SCREEN_WIDTH, SCREEN_HEIGHT);
    const Rect button = screen.ui_renderer.already_open_button();
    screen.draw();
    drain_events();
    struct Case {
        const char* name;
        std::function<void()> push;
        bool closes;
    };
    const Case cases[] = {
        {"Space", [] { push_key(SDLK_SPACE); }, true},
        {"Enter", [] { push_key(SDLK_RETURN); }, true},
        {"Escape", [] { push_key(SDLK_ESCAPE); }, true},
        {"window close", [] { push_quit(); }, true},
        {"click on the button", [&] { push_click(button.x + 2, button.bottom() - 2); }, true},
        {"finger on the button",
         [&] {
             push_finger(static_cast<float>(button.centerx()) / static_cast<float>(SCREEN_WIDTH),
                         static_cast<float>(button.centery()) / static_cast<float>(SCREEN_HEIGHT));
         },
         true},
        {"repeated Space", [] { push_key(SDLK_SPACE, true); }, false},
        {"another key", [] { push_key(SDLK_i); }, false},
        {"click beside the button", [&] { push_click(button.right() + 4, button.centery()); }, false},
        {"right click on the button", [&] { push_click(button.centerx(), button.centery(), SDL_BUTTON_RIGHT); }, false},
    };
    for (const Case& c : cases) {
        c.push();
        SDL_Event event;
        bool goes_on = true;
        while (SDL_PollEvent(&event) != 0) goes_on = screen.handle_event(event) && goes_on;
        EXPECT_EQ(!goes_on, c.closes) << c.name;
    }
}
