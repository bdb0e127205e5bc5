// The browser's canvas shown from the surface: one colour alone, or the surface's rows in bands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/browser/canvas_presenter.h"
#include "game/content/constants.h"
#include "support/fake_host_page.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"

namespace {

// A headless browser game at 1440 x 900 with the overlay installed on a fake page.
HarnessOptions web_game() {
    Trial trial;
    trial.prompt = "빨강  동그라미  1개";
    trial.options = {"빨강 세모 2개", "파랑 동그라미 3개", "노랑 네모 1개", "초록 별 4개"};
    trial.correct_index = 0;
    return {.levels = std::make_unique<FixedLevels>(trial, 2), .overlay = true};
}

void set_pixel(SDL_Surface& surface, int x, int y, std::uint32_t value) {
    static_cast<std::uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x] = value;
}

}  // namespace

TEST(CanvasPresenter, a_frame_of_one_colour_shows_that_colour_and_any_other_goes_up_in_bands_of_opaque_rgba_rows) {
    const auto shared_page = std::make_shared<FakeHostPage>();
    FakeHostPage& page = *shared_page;
    CanvasPresenter presenter(shared_page);
    const Color page_colour{0xFA, 0xF7, 0xFA};
    const test_support::SurfacePtr plain = test_support::make_surface(1440, 100, page_colour);
    set_pixel(*plain, 0, 0, 0xFFFAF7FA);  // bits outside the colour channels do not count
    presenter.present(*plain);
    presenter.present(*plain);
    EXPECT_EQ(page.canvas_colours, std::vector<std::uint32_t>{0xFAF7FA}) << "an unchanged colour is shown once";
    EXPECT_TRUE(page.canvas_rows.empty());

    // One pixel apart, the last one: the whole surface goes up, 45 rows of 1440 pixels a band.
    const test_support::SurfacePtr drawn = test_support::make_surface(1440, 100, page_colour);
    set_pixel(*drawn, 1439, 99, 0x123456);
    presenter.present(*drawn);
    ASSERT_EQ(page.canvas_rows.size(), 3U);
    std::vector<std::pair<int, int>> bands;
    for (const auto& rows : page.canvas_rows) bands.emplace_back(rows.top, rows.height);
    EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 45}, {45, 45}, {90, 10}}));
    const auto& last = page.canvas_rows.back();
    const std::size_t at = (static_cast<std::size_t>(9) * 1440 + 1439) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(last.bytes.begin() + at, last.bytes.begin() + at + 4),
              (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0xFF}));
    EXPECT_EQ(std::vector<std::uint8_t>(last.bytes.begin(), last.bytes.begin() + 4),
              (std::vector<std::uint8_t>{0xFA, 0xF7, 0xFA, 0xFF}));

    // Back to the one colour after a drawn frame: the canvas is shown in it again.
    presenter.present(*plain);
    EXPECT_EQ(page.canvas_colours, (std::vector<std::uint32_t>{0xFAF7FA, 0xFAF7FA}));
    EXPECT_EQ(page.canvas_rows.size(), 3U);
}

TEST(CanvasPresenter, the_start_screen_leaves_the_surface_and_the_canvas_unpainted_and_the_trial_screen_paints_both_whole) {
    GameHarness w(web_game());
    w.game().game_window.presenter = std::make_shared<CanvasPresenter>(w.shared_page());
    SDL_Surface* screen = w.game().screen;
    const Uint32 mark = SDL_MapRGB(screen->format, 1, 2, 3);
    SDL_FillRect(screen, nullptr, mark);
    w.frames(2);
    const Color& background = COLORS.BACKGROUND;
    EXPECT_EQ(w.page().canvas_colours,
              std::vector<std::uint32_t>{(std::uint32_t{background.r} << 16) | (background.g << 8) | background.b});
    EXPECT_TRUE(w.page().canvas_rows.empty());
    EXPECT_EQ(test_support::count_color(screen, Rect{0, 0, screen->w, screen->h}, Color{1, 2, 3}),
              screen->w * screen->h)
        << "the menu is the page's: not a pixel of the surface is written for it";

    w.act("start");
    EXPECT_EQ(test_support::count_color(screen, Rect{0, 0, screen->w, screen->h}, Color{1, 2, 3}), 0);
    ASSERT_FALSE(w.page().canvas_rows.empty());
    int rows = 0;
    for (const auto& band : w.page().canvas_rows) {
        EXPECT_EQ(band.top, rows % SCREEN_HEIGHT);
        rows += band.height;
    }
    EXPECT_EQ(rows % SCREEN_HEIGHT, 0) << "each frame goes up whole";

    // The end of the level is the page's dialog again: the canvas shows the background alone.
    const std::size_t colours = w.page().canvas_colours.size();
    w.click_option(0);
    w.wait_out_feedback();
    ASSERT_EQ(w.game().state, GAME_STATES::LEVEL_COMPLETE);
    EXPECT_EQ(w.page().canvas_colours.size(), colours + 1);
}
