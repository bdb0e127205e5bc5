#pragma once

// The trial screen's geometry: its spacing, where the board, the prompt and the options go (a
// pure function of the surface size, the options and the prompt), where the heads-up bar and its
// side lines stand and where the 메인으로 button lies. The flow hit-tests on it and the screens
// draw on it.

#include <vector>

#include "shared/rect.h"

// The spacing of the trial screen in surface pixels.
struct TrialScreenMetrics {
    // The board is at most this wide...
    static constexpr int BOARD_MAX_WIDTH = 1120;
    // ...and keeps this much of the surface's width free, half on each side.
    static constexpr int SIDE_MARGIN = 80;
    // Between the top of the surface and the board (the heads-up bar lies above it).
    static constexpr int TOP_MARGIN = 130;
    // Between the board and the first option.
    static constexpr int BOARD_GAP = 26;
    // Below the last option.
    static constexpr int BOTTOM_MARGIN = 40;
    // Between two options, across and down.
    static constexpr int OPTION_GAP = 24;
    // The board never gets lower than this.
    static constexpr int BOARD_MIN_HEIGHT = 170;
    // Option heights: never below the minimum, never above the cap for the prompt's size.
    static constexpr int OPTION_MIN_HEIGHT = 60;
    static constexpr int OPTION_MAX_HEIGHT = 126;
    static constexpr int OPTION_MAX_HEIGHT_TALL = 96;
    // Board height caps for a prompt of up to TALL_PROMPT_LINES lines and for a taller one.
    static constexpr int BOARD_MAX_HEIGHT = 380;
    static constexpr int BOARD_MAX_HEIGHT_TALL = 460;
    static constexpr int TALL_PROMPT_LINES = 4;
    // The prompt area lies inside the board by these insets.
    static constexpr int PROMPT_INSET_X = 28;
    static constexpr int PROMPT_INSET_Y = 20;

    // Corner radius of the board panel.
    static constexpr int BOARD_RADIUS = 24;
    // Inner padding of an option's text block in the browser, across and down.
    static constexpr int OPTION_PADDING_X = 14;
    static constexpr int OPTION_PADDING_Y = 8;
    // Inner padding of a centred text block in the browser, across and down.
    static constexpr int TEXT_PADDING_X = 16;
    static constexpr int TEXT_PADDING_Y = 10;
    // The fitted prompt shrinks by this step, never below FITTED_TEXT_MIN_SIZE (nor 9/10 of the
    // small type), with this gap between its lines.
    static constexpr int FITTED_TEXT_STEP = 2;
    static constexpr int FITTED_TEXT_MIN_SIZE = 20;
    static constexpr int FITTED_LINE_GAP = 8;

    // Picture cards: the board keeps this much free above and below the picture and its words,
    // which stand this far under the picture; an option keeps this much free above and below its
    // picture, its words stand this far to the picture's right, in a text block this much wider
    // on each side than the words themselves.
    static constexpr int PICTURE_BOARD_INSET = 8;
    static constexpr int PICTURE_OPTION_INSET = 6;
    static constexpr int PICTURE_WORDS_GAP = 4;
    static constexpr int PICTURE_OPTION_GAP = 20;
    static constexpr int PICTURE_WORDS_SLACK = 6;
};

// The heads-up bar's rounded panel across the top of a surface this wide.
constexpr Rect top_bar_rect(int width) { return Rect{20, 16, width - 40, 96}; }

// The top of each of line_count side lines of the heads-up bar in type of type_size pixels: a
// step that leaves the same share of the type free between two lines at every size, the lines
// centred in the bar as a block.
std::vector<int> top_bar_line_tops(int line_count, int type_size);

// The drawn 메인으로 of a touch screen, at the right end of the heads-up bar of a surface this
// wide: as tall as a finger needs, inside the bar's rounded panel.
constexpr Rect leave_button_rect(int width) { return Rect{width - 36 - 184, 28, 184, 72}; }

// Where the trial screen puts the card board, the prompt inside it and the options.
struct TrialLayout {
    Rect board;
    Rect prompt;
    // In option order, row by row.
    std::vector<Rect> options;
};

// The trial screen of a width x height surface for option_count options in `columns` columns
// under a prompt of prompt_lines lines.
TrialLayout trial_layout(int width, int height, int option_count, int columns, int prompt_lines);
