// Screenshots of the real window under Xvfb, one per screen, kept as test artefacts to look
// at. Runs only when TRIVANE_SCREENSHOT_DIR is set (the ctest entry runs it under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL_image.h>

#include <SDL_syswm.h>

#include "game/content/constants.h"
#include "game/layout/trial_layout.h"
#include "game/platform/platform_utils.h"
#include "support/fake_program_runner.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"

using test_support::pixel_at;

namespace {

// Saves what the X server shows: the game's window, or the whole screen.
void screenshot(ChoiceGame& game, const std::filesystem::path& file, bool whole_screen = false) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game.window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    game.present();
    SDL_PumpEvents();
    const std::string window = whole_screen ? "root" : std::to_string(info.info.x11.window);
    const std::string command = "import -window " + window + " '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_GT(std::filesystem::file_size(file), 1000u);
}

// The screenshot directory, or nothing when the test does not run under xvfb-run.
std::optional<std::filesystem::path> screenshot_dir() {
    const char* dir = std::getenv("TRIVANE_SCREENSHOT_DIR");
    if (dir == nullptr || std::getenv("DISPLAY") == nullptr) return std::nullopt;
    std::filesystem::create_directories(dir);
    return std::filesystem::path(dir);
}

// Lets the X server take in a window's new size or state.
void settle(GameHarness& h) {
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    h.frames();
}

// The window's size in its own coordinates.
std::pair<int, int> window_size(ChoiceGame& game) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(game.window, &w, &h);
    return {w, h};
}

}  // namespace

TEST(Screenshots, every_screen_of_the_real_window) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path& out = *dir;

    GameHarness h({.width = 1440, .height = 900, .program_runner = std::make_shared<FakeProgramRunner>()});
    ChoiceGame& game = h.game();
    h.frames();
    screenshot(game, out / "1-menu.png");
    push_key(SDLK_i);
    h.frames();
    screenshot(game, out / "2-guide.png");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_SPACE);
    h.frames();
    push_key(SDLK_DOWN);
    h.frames();
    screenshot(game, out / "3-trial.png");
    push_click(game.option_rects[1].centerx(), game.option_rects[1].centery());
    h.frames();
    screenshot(game, out / "4-feedback.png");
    while (game.state == GAME_STATES::FEEDBACK) h.frames();
    while (game.state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
    screenshot(game, out / "5-level-complete.png");
    while (game.state != GAME_STATES::GAME_COMPLETE) {
        if (game.state == GAME_STATES::LEVEL_COMPLETE) {
            push_key(SDLK_SPACE);
            h.frames();
        } else {
            h.answer_by_click((h.correct_index() + (game.total_trials % 6 == 0 ? 1 : 0)) % 4);
        }
    }
    screenshot(game, out / "6-game-complete.png");
}

TEST(Screenshots, the_guide_at_both_sizes_from_its_first_line_to_its_last) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path& out = *dir;
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        GameHarness h({.width = width, .height = height});
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        push_key(SDLK_i);
        h.frames();
        screenshot(h.game(), out / ("guide-" + size + "-top.png"));
        push_key(SDLK_END);
        h.frames();
        EXPECT_GT(h.game().license_scroll_offset, 0);
        screenshot(h.game(), out / ("guide-" + size + "-end.png"));
    }
}

// The trial screen with the cards as words and as pictures, at both sizes the layout is made for.
TEST(Screenshots, the_trial_in_both_card_modes_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path& out = *dir;
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        for (const CardMode mode : {CardMode::Words, CardMode::Pictures}) {
            GameHarness h({.width = width, .height = height, .card_mode = mode});
            push_key(SDLK_SPACE);
            h.frames();
            const std::string name = "trial-" + std::string(card_mode_name(mode)) + "-" + std::to_string(width) +
                                     "x" + std::to_string(height) + ".png";
            screenshot(h.game(), out / name);
        }
    }
}

// A touch screen's level, with its 메인으로 in the heads-up bar, at both sizes.
TEST(Screenshots, the_trial_of_a_touch_screen_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        GameHarness h({.width = width, .height = height});
        push_finger(0.5f, 0.5f);
        h.frames();
        ASSERT_FALSE(h.game().drawn_frame().trial_screen->leave_label.empty());
        screenshot(h.game(), *dir / ("trial-touch-" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
    }
}

// The 메인으로 dialog over a touch screen's level, at both sizes; the 1440 x 900 one is
// leave-dialog.png.
TEST(Screenshots, the_leave_dialog_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        GameHarness h({.width = width, .height = height});
        push_finger(0.5f, 0.5f);
        h.frames();
        const Rect leave = leave_button_rect(width);
        advance_event_clock(PRESS_GUARD_MS + 1);
        push_finger((static_cast<float>(leave.centerx()) + 0.5f) / static_cast<float>(width),
                    (static_cast<float>(leave.centery()) + 0.5f) / static_cast<float>(height));
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().trial_screen->leave_dialog);
        const std::string name = width == 1440 ? std::string("leave-dialog.png")
                                               : "leave-dialog-" + std::to_string(width) + "x" +
                                                     std::to_string(height) + ".png";
        screenshot(h.game(), *dir / name);
    }
}

// More players than one page of the chooser holds, some with a nickname.
const std::vector<PlayerEntry> SEVEN_PLAYERS{{"A7K2", "김 할머니"}, {"M3QX", ""},       {"R9TC", "박 할아버지"},
                                             {"H4WP", "이영자"},    {"K6DN", ""},       {"F7CE", "최 선생님"},
                                             {"T3GA", ""}};

// The player chooser with more players than a page, its new player's form with a nickname, and
// the start screen that says who plays, at both sizes.
TEST(Screenshots, the_player_chooser_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        GameHarness h({.width = width, .height = height, .choose_player = true, .players = SEVEN_PLAYERS});
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().chooser);
        screenshot(h.game(), *dir / ("chooser-" + size + ".png"));
        push_key(SDLK_PAGEDOWN);
        h.frames();
        screenshot(h.game(), *dir / ("chooser-" + size + "-page-2.png"));
        for (const ChooserButton& button : h.game().drawn_frame().chooser->buttons) {
            if (button.action == ChooserAction::NewPlayer) push_click(button.rect.centerx(), button.rect.centery());
        }
        push_text("김 할머니");
        h.frames();
        ASSERT_EQ(h.game().drawn_frame().chooser->mode, ChooserMode::NewPlayer);
        screenshot(h.game(), *dir / ("chooser-" + size + "-new-player.png"));
        push_key(SDLK_RETURN);
        h.frames();
        ASSERT_FALSE(h.game().drawn_frame().menu_player.empty());
        screenshot(h.game(), *dir / ("chooser-" + size + "-start-screen.png"));
    }
}

// 이용자 고치기 with a hidden player, and a player's form with its rename and hide buttons, at
// both sizes; chooser-edit.png is the form at the larger one.
TEST(Screenshots, the_chooser_rename_and_hide_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    std::vector<PlayerEntry> players = SEVEN_PLAYERS;
    players[1].hidden = true;
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        GameHarness h({.width = width, .height = height, .choose_player = true, .players = players});
        const bool large = width == 1440;
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const auto press_first = [&h](ChooserAction action) {
            for (const ChooserButton& button : h.game().drawn_frame().chooser->buttons) {
                if (button.action != action) continue;
                push_click(button.rect.centerx(), button.rect.centery());
                break;
            }
            h.frames();
            advance_event_clock(PRESS_GUARD_MS);
        };
        h.frames();
        press_first(ChooserAction::Manage);
        push_key(SDLK_DOWN);
        h.frames();
        ASSERT_EQ(h.game().drawn_frame().chooser->mode, ChooserMode::Manage);
        screenshot(h.game(), *dir / ("chooser-manage-" + size + ".png"));
        press_first(ChooserAction::Player);
        push_text(" 님");
        h.frames();
        ASSERT_EQ(h.game().drawn_frame().chooser->mode, ChooserMode::Edit);
        screenshot(h.game(), *dir / (large ? std::string("chooser-edit.png") : "chooser-edit-" + size + ".png"));
    }
}

// The start screen with a code given at the start, and with a text given that is no code (on
// the start screen, and on the chooser where it comes first), at both sizes.
TEST(Screenshots, the_given_player_and_a_refused_code_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        {
            GameHarness h({.width = width, .height = height, .player = "A7K2"});
            h.frames();
            ASSERT_EQ(h.game().drawn_frame().menu_player, "A7K2");
            screenshot(h.game(), *dir / ("start-screen-given-player-" + size + ".png"));
        }
        {
            GameHarness h({.width = width, .height = height, .rejected_player = "김철수"});
            h.frames();
            ASSERT_FALSE(h.game().drawn_frame().menu_player_notice.empty());
            screenshot(h.game(), *dir / ("start-screen-refused-code-" + size + ".png"));
        }
        {
            GameHarness h({.width = width, .height = height, .choose_player = true, .players = SEVEN_PLAYERS,
                           .rejected_player = "A7K2!"});
            h.frames();
            ASSERT_TRUE(h.game().drawn_frame().chooser);
            screenshot(h.game(), *dir / ("chooser-refused-code-" + size + ".png"));
            push_key(SDLK_RIGHT);
            push_key(SDLK_SPACE);
            h.frames();
            ASSERT_FALSE(h.game().drawn_frame().menu_player.empty());
            screenshot(h.game(), *dir / ("chooser-refused-code-" + size + "-start-screen.png"));
        }
    }
}

// The start screen with 결과 보기 alone, and with who plays, 이용자 바꾸기, the carer's note on
// rows kept elsewhere and the line of results being made, then of a failure, at both sizes.
TEST(Screenshots, the_start_screen_with_its_results_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        {
            GameHarness h({.width = width, .height = height, .program_runner = std::make_shared<FakeProgramRunner>()});
            h.frames();
            screenshot(h.game(), *dir / ("start-screen-results-" + size + ".png"));
        }
        auto runner = std::make_shared<FakeProgramRunner>();
        runner->questions_before_end = 1000000;
        GameHarness h({.width = width, .height = height, .choose_player = true,
                       .players = {{"A7K2", "김 할머니"}, {"M3QX", ""}}, .program_runner = runner});
        push_key(SDLK_RIGHT);
        push_key(SDLK_SPACE);
        h.game().flow.set_start_note(std::string(fixed_text("rows_saved_elsewhere")) +
                                     "\n/home/kim/.local/share/Trivane/Trivane/session_logs");
        push_key(SDLK_r);
        h.frames();
        ASSERT_FALSE(h.game().drawn_frame().menu_player.empty());
        ASSERT_FALSE(h.game().drawn_frame().menu_results_line.empty());
        screenshot(h.game(), *dir / ("start-screen-results-making-" + size + ".png"));
        h.game().flow.set_results_line(std::string(fixed_text("results_no_program")));
        h.frames();
        screenshot(h.game(), *dir / ("start-screen-results-failed-" + size + ".png"));
    }
}

// The start screen that offers to take up a training session left at level 2, beside its prompt.
TEST(Screenshots, the_start_screen_offering_to_take_a_stopped_session_up_again) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    GameHarness h({.width = 1440, .height = 900});
    push_key(SDLK_SPACE);
    h.frames();
    while (h.game().state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
    push_key(SDLK_SPACE);
    h.frames();
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_EQ(h.game().drawn_frame().menu_resume_label, "이어서 하기 (2단계부터)");
    screenshot(h.game(), *dir / "start-resume.png");
}

// The carer's start screen: 결과 보기 and 설정 beside it, then the 설정 panel open with the
// chooser's switch turned on, at both sizes.
TEST(Screenshots, the_start_screen_with_the_carers_settings_at_both_sizes) {
    const auto dir = screenshot_dir();
    if (!dir) GTEST_SKIP() << "runs under xvfb-run only";
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        GameHarness h({.width = width, .height = height, .program_runner = std::make_shared<FakeProgramRunner>()});
        h.frames();
        ASSERT_FALSE(h.game().drawn_frame().menu_settings_label.empty());
        if (width == 1440) screenshot(h.game(), *dir / "start-screen-carer.png");
        push_key(SDLK_s);
        push_key(SDLK_DOWN);
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().settings);
        screenshot(h.game(), *dir / ("start-screen-settings-" + size + ".png"));
    }
}

// The window read back from the X server at two sizes of other shapes than the surface's (a
// maximised window on 1920 x 1080, and one shrunk to 1000 x 600): the surface, scaled to fit
// and centred, with the background colour around it.
TEST(RealWindow, shows_the_picture_scaled_to_fit_at_any_size) {
    const auto out = screenshot_dir();
    if (!out) GTEST_SKIP() << "runs under xvfb-run only";
    GameHarness h({.width = 1440, .height = 900});
    ChoiceGame& game = h.game();
    push_key(SDLK_SPACE);
    h.frames();
    struct Case {
        int w, h;
        SDL_Rect shown;  // where the surface must lie, worked out by hand
    };
    for (const Case& c : {Case{1920, 1080, {96, 0, 1728, 1080}}, Case{1000, 600, {20, 0, 960, 600}}}) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        SDL_SetWindowPosition(game.window, 0, 0);  // as a maximised window lies
        SDL_SetWindowSize(game.window, c.w, c.h);
        settle(h);
        ASSERT_EQ(window_size(game), std::make_pair(c.w, c.h));
        const std::filesystem::path file = *out / ("window-" + size + ".png");
        screenshot(game, file);
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(shot->w, c.w);
        ASSERT_EQ(shot->h, c.h);
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, c.shown.w, c.shown.h, 32, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(game.screen, nullptr, expected, nullptr), 0) << SDL_GetError();

        // Scaling filters differ a little between renderers, so the picture is compared loosely:
        // nearly every pixel close to the surface scaled, the average difference small.
        long long far = 0;
        long long total_difference = 0;
        for (int y = 0; y < c.shown.h; ++y) {
            for (int x = 0; x < c.shown.w; ++x) {
                const Color got = pixel_at(shot, c.shown.x + x, c.shown.y + y);
                const Color want = pixel_at(expected, x, y);
                const int difference = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
                total_difference += difference;
                if (difference > 48) ++far;
            }
        }
        const double pixels = static_cast<double>(c.shown.w) * c.shown.h;
        EXPECT_LT(static_cast<double>(far) / pixels, 0.01);
        EXPECT_LT(static_cast<double>(total_difference) / pixels, 3.0);
        // The border round the picture is the background colour.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.w - 1, c.h - 1}, std::pair{c.shown.x - 1, c.h / 2},
                                   std::pair{c.w - c.shown.x, c.h / 2}}) {
            if (c.shown.x == 0 && x != 0 && x != c.w - 1) continue;
            if (x >= c.shown.x && x < c.shown.x + c.shown.w && y >= c.shown.y && y < c.shown.y + c.shown.h) continue;
            EXPECT_EQ(pixel_at(shot, x, y), COLORS.BACKGROUND) << x << "," << y;
        }
        SDL_FreeSurface(expected);
        SDL_FreeSurface(shot);
    }
}

// F11 fills the screen with the window and gives it back its size.
TEST(RealWindow, f11_fills_the_screen_and_gives_the_window_back) {
    const auto out = screenshot_dir();
    if (!out) GTEST_SKIP() << "runs under xvfb-run only";
    GameHarness h({.width = 1440, .height = 900});
    ChoiceGame& game = h.game();
    settle(h);
    const auto before = window_size(game);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(game.window), &display), 0);

    push_key(SDLK_F11);
    settle(h);
    EXPECT_TRUE(SDL_GetWindowFlags(game.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(window_size(game), std::make_pair(display.w, display.h));
    screenshot(game, *out / "window-fullscreen.png", /*whole_screen=*/true);

    push_key(SDLK_F11);
    settle(h);
    EXPECT_FALSE(SDL_GetWindowFlags(game.window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(window_size(game), before);
    EXPECT_EQ(game.state, GAME_STATES::MENU);  // the key is the window's alone
}

// The first window on a small screen (run on a 1280 x 720 display): it lies wholly on the
// screen, at the surface's shape.
TEST(RealWindow, first_window_lies_on_a_small_screen) {
    const auto out = screenshot_dir();
    if (!out) GTEST_SKIP() << "runs under xvfb-run only";
    SDL_Rect usable{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_Init(SDL_INIT_VIDEO);
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    if (usable.w != 1280 || usable.h != 720) GTEST_SKIP() << "runs on a 1280 x 720 display";
    const auto [surface_w, surface_h] = get_optimal_screen_size();
    GameHarness h({.width = surface_w, .height = surface_h, .first_window = true});
    ChoiceGame& game = h.game();
    settle(h);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(game.window, &x, &y);
    const auto [w, hgt] = window_size(game);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, usable.w);
    EXPECT_LE(y + hgt, usable.h);
    EXPECT_NEAR(static_cast<double>(w) / hgt, static_cast<double>(surface_w) / surface_h, 0.01);
    screenshot(game, *out / "screen-1280x720.png", /*whole_screen=*/true);
}
