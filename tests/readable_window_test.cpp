// The smallest window that the game allows keeps its type readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "game/content/constants.h"
#include "game/layout/readable_window.h"
#include "game/screens/picture_screen.h"
#include "shared/surface_fit.h"
#include "support/game_fixture.h"

namespace {

// The smallest type that the screens draw (the picture cards' words), in surface pixels.
int smallest_type() { return std::min(FONT_SIZE_SMALL, picture_words_font_size()); }

// That type's height in a window of this size, which shows the surface scaled to fit.
double shown_type(int surface_w, int surface_h, int window_w, int window_h) {
    const Rect shown = fit_inside(surface_w, surface_h, window_w, window_h);
    return static_cast<double>(smallest_type()) * shown.h / surface_h;
}

}  // namespace

// At every surface size the game takes the smallest window shows 16 px type or larger, and a
// window a little smaller in both ways would not.
TEST(ReadableWindow, the_smallest_window_shows_the_smallest_type_at_16_pixels) {
    for (const auto& [w, h] : {std::pair{1440, 900}, std::pair{1306, 740}, std::pair{1100, 740}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        load_screen_constants(w, h);
        const auto [min_w, min_h] = readable_window_minimum(w, h, smallest_type());
        EXPECT_GE(shown_type(w, h, min_w, min_h), MIN_SHOWN_TYPE_SIZE);
        EXPECT_LT(shown_type(w, h, min_w - 2, min_h - 2), MIN_SHOWN_TYPE_SIZE);
    }
    load_screen_constants(1440, 900);
}

// The game's own window refuses a size of 420 x 262, where the type would be 9 px: it stays at
// a size that shows the smallest type at 16 px or more.
TEST(ReadableWindow, the_game_window_will_not_shrink_below_readable_type) {
    GameHarness h({.width = 1440, .height = 900, .first_window = true});
    SDL_Window* window = h.game().window;
    int min_w = 0;
    int min_h = 0;
    SDL_GetWindowMinimumSize(window, &min_w, &min_h);
    EXPECT_EQ(std::pair(min_w, min_h), readable_window_minimum(1440, 900, smallest_type()));
    SDL_SetWindowSize(window, 420, 262);
    int w = 0;
    int hgt = 0;
    SDL_GetWindowSize(window, &w, &hgt);
    EXPECT_GE(shown_type(1440, 900, w, hgt), MIN_SHOWN_TYPE_SIZE);
    const Rect shown = h.game().game_window.shown_rect();
    EXPECT_GE(static_cast<double>(smallest_type()) * shown.h / 900, MIN_SHOWN_TYPE_SIZE);
}
