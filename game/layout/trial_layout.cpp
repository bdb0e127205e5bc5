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
