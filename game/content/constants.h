#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "game/content/language.h"
#include "shared/color.h"

// Size of the game surface in pixels, fixed once at start-up by load_screen_constants.
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;
// Type sizes in pixels, derived from SCREEN_HEIGHT.
extern int FONT_SIZE_LARGE;
extern int FONT_SIZE_MEDIUM;
extern int FONT_SIZE_SMALL;

// This game's key: the first column of its session rows and the start of its log file names.
inline constexpr std::string_view GAME_KEY = "zemmik_69_trivane";

// Frame-rate cap; every timer counts frames of the loop.
inline constexpr int FPS = 60;

#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// Frames that the right/wrong message stays up natively.
inline constexpr int FEEDBACK_DURATION = 72;
// Frames that it stays up in the browser, where it is capped at one second of the loop.
inline constexpr int WEB_FEEDBACK_DURATION = FEEDBACK_DURATION < FPS ? FEEDBACK_DURATION : FPS;

// A pointer press this soon (ms) after a pointer press or a page button changed the screen is
// taken as the second half of a double click or double tap, meant for the screen before.
inline constexpr int PRESS_GUARD_MS = 700;

// Fixes the surface size and the type sizes derived from it.
void load_screen_constants(int width, int height);

// The palette, by key.
struct Palette {
    Color WHITE{255, 255, 255};
    Color BLACK{48, 50, 62};
    Color DARK_GRAY{106, 110, 128};
    Color LIGHT_GRAY{236, 238, 246};
    Color BACKGROUND{250, 247, 250};
    Color PANEL{244, 236, 246};
    Color PANEL_BORDER{198, 166, 202};
    Color SUCCESS{73, 171, 112};
    Color ERROR{215, 95, 95};
    Color ACCENT{250, 191, 96};
    Color HEADER{148, 104, 154};
    Color SOFT_BLUE{245, 238, 247};
};
inline constexpr Palette COLORS{};

// The game states by name.
namespace GAME_STATES {
inline constexpr std::string_view MENU = "menu";
inline constexpr std::string_view PLAYING = "playing";
inline constexpr std::string_view FEEDBACK = "feedback";
inline constexpr std::string_view LEVEL_COMPLETE = "level_complete";
inline constexpr std::string_view GAME_COMPLETE = "game_complete";
inline constexpr std::string_view LICENSE = "license";
}  // namespace GAME_STATES

// Card attributes and their values.
inline constexpr std::array<std::string_view, 4> COLORS_NAMES{fixed_text("color_red"), fixed_text("color_blue"),
                                                             fixed_text("color_yellow"), fixed_text("color_green")};
inline constexpr std::array<std::string_view, 4> SHAPES{fixed_text("shape_circle"), fixed_text("shape_triangle"),
                                                       fixed_text("shape_square"), fixed_text("shape_star")};
inline constexpr std::array<std::string_view, 4> COUNTS{fixed_text("count_1"), fixed_text("count_2"),
                                                       fixed_text("count_3"), fixed_text("count_4")};
inline constexpr std::array<std::string_view, 3> DIMENSIONS{"color", "shape", "count"};

inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int OPTION_COUNT = 4;

// Relative path of the first font candidate under the resource base directory.
inline constexpr std::array<std::string_view, 3> FONT_RELATIVE_PATH{"assets", "fonts", "malgun.ttf"};
