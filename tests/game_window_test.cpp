// Where the first window goes on the desktop.
#include <gtest/gtest.h>

#include "game/engine/game_window.h"

// The first window: the surface's size (times a high-DPI display's scale) where it fits the
// usable area less the borders, else as large as fits at its shape; never off the screen.
TEST(GameWindow, the_first_window_fits_the_usable_area_inside_its_borders) {
    struct Case {
        const char* what;
        int surface_w, surface_h;
        Rect usable;
        WindowBorders borders;
        double scale;
        Rect placed;
    };
    const Case cases[] = {
        {"1920x1080 with a taskbar", 1440, 900, {0, 0, 1920, 1040}, {30, 1, 1, 1}, 1.0, {240, 84, 1440, 900}},
        {"1280x720 without borders", 1220, 740, {0, 0, 1280, 720}, {}, 1.0, {46, 0, 1187, 720}},
        {"1366x768 laptop", 1306, 740, {0, 0, 1366, 728}, {30, 0, 0, 0}, 1.0, {67, 30, 1231, 698}},
        {"4K at 150 %: a good share of it, more than the display's scale", 1440, 900, {0, 0, 3840, 2100}, {}, 1.5,
         {576, 210, 2688, 1680}},
        {"4K with a desktop that scales nothing", 1440, 900, {0, 0, 3840, 2130}, {20, 1, 5, 1}, 1.0,
         {573, 230, 2694, 1684}},
        {"2560x1440", 1440, 900, {0, 0, 2560, 1410}, {20, 1, 5, 1}, 1.0, {393, 158, 1773, 1108}},
        {"1920x1200: too little room to grow", 1440, 900, {0, 0, 1920, 1170}, {20, 1, 5, 1}, 1.0, {240, 142, 1440, 900}},
        {"1920x1080 at 125 %", 1440, 900, {0, 0, 1920, 1040}, {31, 8, 8, 8}, 1.25, {159, 31, 1601, 1001}},
        {"a second display to the right", 1440, 900, {1920, 0, 1280, 1024}, {}, 1.0, {1920, 112, 1280, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_window_rect(c.surface_w, c.surface_h, c.usable, c.borders, c.scale), c.placed) << c.what;
    }
}
