/*
 * Pins the pixel rectangles of the trial screen for two window sizes, several prompt lengths and
 * one or two option columns. Each case builds its own game over a fixed trial, starts level 0 and
 * compares the board, the prompt area and the options with a table. Window size and column setting
 * go in when the harness is made, so both are in place before the level starts.
 */
#include <gtest/gtest.h>

#include "game/content/constants.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"

namespace {

struct LayoutCase {
    int width;
    int height;
    int prompt_lines;
    int columns;
    Rect board;
    Rect prompt;
    std::vector<Rect> options;
};

Trial trial_with_lines(int lines) {
    Trial trial;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) trial.prompt += '\n';
        trial.prompt += "줄";
    }
    trial.options = {"a", "b", "c", "d"};
    return trial;
}

}  // namespace

TEST(Layout, worked_values) {
    // In each case the prompt lies 28 px inside the board at the sides and 20 px at top and
    // bottom, and the options start 26 px below the board: 130 + 172 + 26 = 328. Options stand 24
    // px apart, so two columns give 548 + 24 + 548 = 1120, the board's width.
    const std::vector<LayoutCase> cases{
        {1440, 900, 1, 1, {160, 130, 1120, 172}, {188, 150, 1064, 132},
         {{160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115}, {160, 745, 1120, 115}}},
        {1440, 900, 4, 1, {160, 130, 1120, 172}, {188, 150, 1064, 132},
         {{160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115}, {160, 745, 1120, 115}}},
        {1440, 900, 5, 1, {160, 130, 1120, 248}, {188, 150, 1064, 208},
         {{160, 404, 1120, 96}, {160, 524, 1120, 96}, {160, 644, 1120, 96}, {160, 764, 1120, 96}}},
        {1100, 740, 1, 1, {40, 130, 1020, 172}, {68, 150, 964, 132},
         {{40, 328, 1020, 75}, {40, 427, 1020, 75}, {40, 526, 1020, 75}, {40, 625, 1020, 75}}},
        {1100, 740, 6, 1, {40, 130, 1020, 172}, {68, 150, 964, 132},
         {{40, 328, 1020, 75}, {40, 427, 1020, 75}, {40, 526, 1020, 75}, {40, 625, 1020, 75}}},
        {1440, 900, 1, 2, {160, 130, 1120, 380}, {188, 150, 1064, 340},
         {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}}},
    };
    for (const auto& c : cases) {
        GameSettings settings;
        settings.OPTION_COLUMNS = c.columns;
        GameHarness h({.width = c.width,
                       .height = c.height,
                       .levels = std::make_unique<FixedLevels>(trial_with_lines(c.prompt_lines)),
                       .settings = settings});
        ChoiceGame& game = h.game();
        game.start_level(0);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " lines " +
                     std::to_string(c.prompt_lines) + " columns " + std::to_string(c.columns));
        EXPECT_EQ(game.board_rect, c.board);
        EXPECT_EQ(game.prompt_rect, c.prompt);
        EXPECT_EQ(game.option_rects, c.options);
    }
}
