// The study screens: the trial's answer shown before its answers, and a level's study screen.
#include "game/screens/study_screen.h"

#include <algorithm>

#include "game/content/constants.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// value / divisor rounded down, also for a negative value (divisor > 0).
int floor_div(int value, int divisor) {
    // Integer division in C++ rounds towards zero, so a negative value with a remainder needs one
    // less: -7 / 2 gives -3, corrected to -4, while -8 / 2 stays -4.
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

// Stacks two blocks, the study text and the continue hint 18 pixels under it. The heights multiply
// before they divide to keep the fraction: a font size of 36 gives 36 * 22 / 10 = 79, where 22 /
// 10 on its own would be 2.
void draw_study_panel(const TrialCanvas& canvas, const Rect& board, const Trial& trial) {
    // Where the first row of answers will appear.
    const Rect panel{board.x, board.bottom() + 26, board.w, FONT_SIZE_MEDIUM * 22 / 10};
    draw_panel(canvas.screen, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    draw_center_text(canvas, panel, trial.study_text, *canvas.renderer.font_medium, FONT_SIZE_MEDIUM, 800);
    const Rect hint{board.x, panel.bottom() + 18, board.w, FONT_SIZE_SMALL * 18 / 10};
    draw_center_text(canvas, hint, canvas.language.get_text("study_continue"), *canvas.renderer.font_small, FONT_SIZE_SMALL,
                      700);
}

void draw_study_screen(const TrialCanvas& canvas, const TrialView& view, const StudyScreen& record) {
    const int text_line = FONT_SIZE_MEDIUM * 16 / 10;
    const int small_line = FONT_SIZE_SMALL * 18 / 10;
    if (!view.board) return;
    // Keeps the view's top edge and width but stretches the board down to 110 pixels above the
    // screen's bottom; the hint goes into that strip.
    const Rect board{view.board->x, view.board->y, view.board->w, SCREEN_HEIGHT - view.board->y - 110};
    draw_panel(canvas.screen, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    SDL_Surface* picture = canvas.pictures.load(record.image, 260);
    // Height taken before the text lines: 52 for margins, then the title and the picture with its
    // 14 pixel gap, each counted only when present.
    const int used = 52 + (record.title.empty() ? 0 : text_line) + (picture != nullptr ? picture->h + 14 : 0);
    const int room = board.h - used;
    const int line_count = static_cast<int>(record.lines.size());
    int line_size = FONT_SIZE_MEDIUM;
    int line_step = text_line + 4;
    // The count is tested first because it is the divisor below. Lines that fit keep the medium
    // size and the normal step.
    if (line_count > 0 && line_step * line_count > room) {
        // Shares the room out evenly, but not below a readable step. Eight lines in 400 pixels get
        // a step of 50 and a font size of 33, if both are above their minimums. A negative room
        // ends at the minimum step.
        line_step = std::max(FONT_SIZE_SMALL * 125 / 100, floor_div(room, line_count));
        line_size = std::max(FONT_SIZE_SMALL, line_step * 2 / 3);
    }
    // Held in the font cache, so the fitted size is opened once and not on every frame.
    UiFont& line_font = sized_font(canvas.fonts, line_size);

    int y = board.y + 26;
    if (!record.title.empty()) {
        const Rect title_rect{board.x + 24, y, board.w - 48, text_line};
        draw_center_text(canvas, title_rect, record.title, *canvas.renderer.font_medium, FONT_SIZE_MEDIUM, 800);
        y = title_rect.bottom() + 10;
    }
    // A picture that failed to load takes no space, so the lines move up to follow the title.
    if (picture != nullptr) {
        const Rect place = place_rect(picture->w, picture->h, Anchor::MidTop, board.centerx(), y);
        blit_blended(canvas.screen, picture, place.x, place.y);
        y = place.bottom() + 14;
    }
    for (const std::string& line : record.lines) {
        draw_center_text(canvas, Rect{board.x + 30, y, board.w - 60, line_step}, line, line_font, line_size, 800);
        y += line_step;
    }
    const Rect hint{board.x, board.bottom() + 16, board.w, small_line};
    draw_center_text(canvas, hint, canvas.language.get_text("study_continue"), *canvas.renderer.font_small, FONT_SIZE_SMALL,
                      700);
}
