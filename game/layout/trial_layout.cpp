// Where the trial screen puts the board, the prompt and the options.
#include "game/layout/trial_layout.h"

#include <algorithm>

TrialLayout trial_layout(int width, int height, int option_count, int columns, int prompt_lines) {
    using M = TrialScreenMetrics;
    const int board_width = std::min(M::BOARD_MAX_WIDTH, width - M::SIDE_MARGIN);
    const int board_x = (width - board_width) / 2;
    columns = std::max(1, columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    const bool tall = prompt_lines > M::TALL_PROMPT_LINES;
    const int max_option = tall ? M::OPTION_MAX_HEIGHT_TALL : M::OPTION_MAX_HEIGHT;
    const int max_board = tall ? M::BOARD_MAX_HEIGHT_TALL : M::BOARD_MAX_HEIGHT;

    // The height that the board and the options share.
    const int space = height - M::TOP_MARGIN - M::BOARD_GAP - M::BOTTOM_MARGIN;
    int option_height = (space - M::BOARD_MIN_HEIGHT - M::OPTION_GAP * (rows - 1)) / rows;
    option_height = std::max(M::OPTION_MIN_HEIGHT, std::min(max_option, option_height));
    const int options_height = rows * option_height + M::OPTION_GAP * (rows - 1);
    const int board_height = std::max(M::BOARD_MIN_HEIGHT, std::min(max_board, space - options_height));

    TrialLayout layout;
    layout.board = Rect{board_x, M::TOP_MARGIN, board_width, board_height};
    layout.prompt = Rect{board_x + M::PROMPT_INSET_X, M::TOP_MARGIN + M::PROMPT_INSET_Y,
                         board_width - 2 * M::PROMPT_INSET_X, board_height - 2 * M::PROMPT_INSET_Y};

    const int option_width = (board_width - M::OPTION_GAP * (columns - 1)) / columns;
    const int top = layout.board.bottom() + M::BOARD_GAP;
    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        layout.options.push_back(Rect{board_x + column * (option_width + M::OPTION_GAP),
                                      top + row * (option_height + M::OPTION_GAP), option_width, option_height});
    }
    return layout;
}

std::vector<int> top_bar_line_tops(int line_count, int type_size) {
    // A line's image is taller than its letters: their ink starts about a third of the type
    // size below the image's top and is about as high as the type size, a slash's foot with it.
    constexpr int LINE_STEP_PERCENT = 118;
    constexpr int INK_TOP_PERCENT = 32;
    constexpr int INK_HEIGHT_PERCENT = 100;
    const Rect bar = top_bar_rect(0);
    const int step = type_size * LINE_STEP_PERCENT / 100;
    const int ink_span = step * std::max(0, line_count - 1) + type_size * INK_HEIGHT_PERCENT / 100;
    const int first = bar.y + bar.h / 2 - ink_span / 2 - type_size * INK_TOP_PERCENT / 100;
    std::vector<int> tops;
    for (int line = 0; line < line_count; ++line) tops.push_back(first + line * step);
    return tops;
}
