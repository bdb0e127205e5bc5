// Screenshots of the real window under Xvfb, one per screen, kept as test artefacts to look
// at. Runs only when TRIVANE_SCREENSHOT_DIR is set (the ctest entry runs it under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL_syswm.h>

#include "game/content/constants.h"
#include "support/game_fixture.h"

namespace {

void screenshot(ChoiceGame& game, const std::filesystem::path& file) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game.window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    game.present();
    SDL_PumpEvents();
    const std::string command = "import -window " + std::to_string(info.info.x11.window) + " '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace

TEST(Screenshots, every_screen_of_the_real_window) {
    const char* dir = std::getenv("TRIVANE_SCREENSHOT_DIR");
    if (dir == nullptr || std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path out(dir);
    std::filesystem::create_directories(out);

    GameHarness h({.width = 1440, .height = 900});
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
    const char* dir = std::getenv("TRIVANE_SCREENSHOT_DIR");
    if (dir == nullptr || std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path out(dir);
    std::filesystem::create_directories(out);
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
    const char* dir = std::getenv("TRIVANE_SCREENSHOT_DIR");
    if (dir == nullptr || std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "runs under xvfb-run only";
    const std::filesystem::path out(dir);
    std::filesystem::create_directories(out);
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
