/*
 * Works out the places of the trial screen and draws a trial on them. trial_layout is plain
 * arithmetic that settles the option height first and gives the board what is left, within its
 * limits. _draw_gameplay does no layout of its own: it takes the rectangles from the view and
 * paints the bar, the board, its content, the options and last the focus ring, stopping early for
 * study views. Under is_web the panels are still painted, but option texts and centred texts go
 * out as content blocks instead.
 */
#include "game/screens/trial_screen.h"

#include <algorithm>

#include "game/engine/choice_engine.h"
#include "game/platform/platform_utils.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

// For a 1280 x 720 surface, four options in two columns and a two-line prompt, the board is 1120
// wide at x 80 and space is 524. Two rows could be 165 high each and are capped at 126, which
// makes 276 with the gap and leaves the board 248. The options then start at 404 and end at 680,
// exactly the bottom margin above the edge.
TrialLayout trial_layout(int width, int height, int option_count, int columns, int prompt_lines) {
    using M = TrialScreenMetrics;
    const int board_width = std::min(M::BOARD_MAX_WIDTH, width - M::SIDE_MARGIN);
    const int board_x = (width - board_width) / 2;
    // At least one column keeps the divisions below valid. The row count rounds up, so five
    // options in two columns take three rows; zero options still reserve one row but yield no
    // rectangles.
    columns = std::max(1, columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    // A long prompt lowers the option cap as well as raising the board's, because the board can
    // only grow into height that the options give up: two rows at height 720 then take 216 instead
    // of 276, and the board gets 308 instead of 248.
    const bool tall = prompt_lines > M::TALL_PROMPT_LINES;
    const int max_option = tall ? M::OPTION_MAX_HEIGHT_TALL : M::OPTION_MAX_HEIGHT;
    const int max_board = tall ? M::BOARD_MAX_HEIGHT_TALL : M::BOARD_MAX_HEIGHT;

    // The height that the board and the options share.
    const int space = height - M::TOP_MARGIN - M::BOARD_GAP - M::BOTTOM_MARGIN;
    int option_height = (space - M::BOARD_MIN_HEIGHT - M::OPTION_GAP * (rows - 1)) / rows;
    // The minimum is applied last and wins over the space available: six rows at height 720 work
    // out at 39 each and become 60, so the number of rows has to suit the surface.
    option_height = std::max(M::OPTION_MIN_HEIGHT, std::min(max_option, option_height));
    const int options_height = rows * option_height + M::OPTION_GAP * (rows - 1);
    const int board_height = std::max(M::BOARD_MIN_HEIGHT, std::min(max_board, space - options_height));

    TrialLayout layout;
    layout.board = Rect{board_x, M::TOP_MARGIN, board_width, board_height};
    layout.prompt = Rect{board_x + M::PROMPT_INSET_X, M::TOP_MARGIN + M::PROMPT_INSET_Y,
                         board_width - 2 * M::PROMPT_INSET_X, board_height - 2 * M::PROMPT_INSET_Y};

    // The division rounds down, and the remainder stays free at the right: three columns on a
    // board of 1120 are 357 wide and fill 1119.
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

void ChoiceGame::_draw_gameplay(const TrialView& view) {
    ui_renderer->draw_top_bar(view.left_lines, view.center_line, view.right_lines, view.leave_label);
    // A study screen replaces everything below the bar, so neither the board nor the options are
    // needed for it.
    if (view.study_screen) {
        _draw_study_screen(view, *view.study_screen);
        return;
    }
    if (!view.board || !view.prompt) return;

    draw_panel(screen, *view.board, COLORS.WHITE, COLORS.PANEL_BORDER, TrialScreenMetrics::BOARD_RADIUS);
    // Null when the view has no trial: the board then stays blank and the options are drawn
    // without words.
    const Trial* trial = view.trial ? &*view.trial : nullptr;
    if (trial != nullptr) {
        // The first content found wins: a row of pictures, then a single picture, then the prompt
        // as text.
        if (!trial->images.empty()) {
            _draw_image_row(*view.board, trial->images);
        } else if (!trial->image.empty()) {
            _draw_single_image(view, *trial);
        } else {
            _draw_fitted_text(*view.prompt, trial->prompt);
        }
    }
    // During the study phase the answers stay hidden, whatever view.options holds.
    if (view.study_phase) {
        if (trial != nullptr) _draw_study_panel(*view.board, *trial);
        return;
    }

    UiFont& option_font = *ui_renderer->font_medium;
    const std::vector<std::string>* option_images =
        trial != nullptr && trial->option_images && !trial->option_images->empty() ? &*trial->option_images : nullptr;
    for (std::size_t i = 0; i < view.options.size(); ++i) {
        const Rect& rect = view.options[i];
        if (option_images != nullptr) {
            // A list shorter than the options leaves the remaining answers as empty panels.
            const bool words = trial->picture_words && i < trial->options.size();
            _draw_image_option(rect, i < option_images->size() ? (*option_images)[i] : std::string(),
                               words ? trial->options[i] : std::string());
            continue;
        }
        const std::string text = trial != nullptr && i < trial->options.size() ? trial->options[i] : std::string();
        // In the browser the button is painted without its words, since the content block below
        // carries them; passing the text here too would show it twice.
        draw_button(screen, rect, is_web ? std::string() : text, option_font, COLORS.WHITE, COLORS.PANEL_BORDER,
                    COLORS.BLACK);
        if (is_web) {
            _add_web_content_block(rect, text,
                                   {{"fontSize", FONT_SIZE_MEDIUM},
                                    {"fontWeight", 800},
                                    {"color", COLORS.BLACK},
                                    {"paddingX", TrialScreenMetrics::OPTION_PADDING_X},
                                    {"paddingY", TrialScreenMetrics::OPTION_PADDING_Y},
                                    {"lineHeight", 1.15}});
        }
    }
    if (!view.options.empty() && view.focus_shown) {
        // Negative values are raised to 0 before the cast, which would otherwise turn -1 into a
        // huge number and select the last option. An index of 7 among four options becomes 3.
        const std::size_t focus = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, view.focus_index)), 0,
                                                          view.options.size() - 1);
        draw_rect_focus(screen, view.options[focus], COLORS.ACCENT);
    }
}

// Tries sizes from the medium one downwards until the wrapped lines fit the height. Gaps count
// only between lines, so three lines of 30 need 3 * 38 - 8 = 106. The first size no longer above
// floor_size is used without a test, so a very long text may still be taller than rect.
void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text) {
    using M = TrialScreenMetrics;
    const int floor_size = std::max(M::FITTED_TEXT_MIN_SIZE, FONT_SIZE_SMALL * 9 / 10);
    int size = FONT_SIZE_MEDIUM;
    while (size > floor_size) {
        UiFont& font = _sized_font(size);
        const auto lines = static_cast<int>(wrap_text(text, font, rect.w).size());
        if (lines * (font.line_size() + M::FITTED_LINE_GAP) - M::FITTED_LINE_GAP <= rect.h) break;
        size -= M::FITTED_TEXT_STEP;
    }
    _draw_center_text(rect, text, _sized_font(size), size, 800);
}

// On the surface only font decides the look; in the browser only font_size and weight do. Pass a
// font of that same size, or the two builds will differ.
void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text, UiFont& font, int font_size,
                                   int weight) {
    if (is_web) {
        _add_web_content_block(rect, text,
                               {{"fontSize", font_size},
                                {"fontWeight", weight},
                                {"color", COLORS.BLACK},
                                {"paddingX", TrialScreenMetrics::TEXT_PADDING_X},
                                {"paddingY", TrialScreenMetrics::TEXT_PADDING_Y},
                                {"lineHeight", 1.25}});
        return;
    }
    draw_wrapped_text(screen, text, font, COLORS.BLACK, rect);
}

// Each size is loaded on its first request and then reused, which keeps the size search in
// _draw_fitted_text from loading fonts on every frame. The cache keeps ownership of the font.
UiFont& ChoiceGame::_sized_font(int size) {
    auto& slot = _font_cache[size];
    if (!slot) slot = load_ui_font(size);
    return *slot;
}
