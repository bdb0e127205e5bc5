#include <algorithm>
#include <cmath>

#include "game/engine/choice_engine.h"
#include "game/platform/platform_utils.h"
#include "game/screens/trial_screen.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// value / divisor rounded down, also for a negative value (divisor > 0).
int floor_div(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

void ChoiceGame::_draw_single_image(const TrialView& view, const Trial& trial) {
    if (!view.board) return;
    const Rect board = *view.board;
    if (trial.picture_words) {
        _draw_picture_with_words(view, trial);
        return;
    }
    if (SDL_Surface* picture = load_icon(trial.image, std::min(300, board.h - 24))) {
        const Rect icon_rect = place_rect(picture->w, picture->h, Anchor::Center, board.centerx(), board.centery());
        blit_blended(screen, picture, icon_rect.x, icon_rect.y);
        _decorate_board(trial, icon_rect);
        return;
    }
    // In the browser the page shows texts, and a missing picture leaves the board empty there.
    if (!is_web && view.prompt) {
        draw_wrapped_text(screen, trial.prompt, *ui_renderer->font_medium, COLORS.BLACK, *view.prompt);
    }
}

void ChoiceGame::_draw_picture_with_words(const TrialView& view, const Trial& trial) {
    using M = TrialScreenMetrics;
    const Rect board = *view.board;
    const int words_size = picture_words_size();
    UiFont& words_font = _sized_font(words_size);
    const int line = words_font.line_size();
    const int room = board.h - 2 * M::PICTURE_BOARD_INSET - line - M::PICTURE_WORDS_GAP;
    SDL_Surface* picture = room > 0 ? load_icon(trial.image, std::min(300, room)) : nullptr;
    if (picture == nullptr) {
        // Without its picture the card is shown in words as in the words mode.
        if (view.prompt) _draw_fitted_text(*view.prompt, trial.prompt);
        return;
    }
    // The picture with the words under it, the two together in the middle of the board.
    const int top = board.centery() - Rect::floor_half(picture->h + M::PICTURE_WORDS_GAP + line);
    const Rect icon_rect = place_rect(picture->w, picture->h, Anchor::MidTop, board.centerx(), top);
    blit_blended(screen, picture, icon_rect.x, icon_rect.y);
    _decorate_board(trial, icon_rect);
    const int words_middle = icon_rect.bottom() + M::PICTURE_WORDS_GAP + Rect::floor_half(line);
    const int words_h = line + 2 * M::TEXT_PADDING_Y;
    const Rect words{board.x + M::PROMPT_INSET_X, words_middle - Rect::floor_half(words_h),
                     board.w - 2 * M::PROMPT_INSET_X, words_h};
    _draw_center_text(words, trial.prompt, words_font, words_size, 800);
}

int ChoiceGame::picture_words_size() const { return FONT_SIZE_SMALL * 4 / 5; }

void ChoiceGame::_draw_image_row(const Rect& board, const std::vector<std::string>& images) {
    constexpr int gap = 12;
    const int count = std::max(1, static_cast<int>(images.size()));
    const int per_width = (board.w - 40 - gap * (count - 1)) / count;
    // Sized by the names given, so a failed picture does not enlarge the others.
    const int size = std::max(48, std::min(board.h - 32, per_width));

    std::vector<SDL_Surface*> loaded;
    for (const std::string& name : images) {
        if (SDL_Surface* picture = load_icon(name, size)) loaded.push_back(picture);
    }
    if (loaded.empty()) return;

    int total = gap * (static_cast<int>(loaded.size()) - 1);
    for (const SDL_Surface* picture : loaded) total += picture->w;
    int left = board.centerx() - Rect::floor_half(total);
    for (SDL_Surface* picture : loaded) {
        const Rect place = place_rect(picture->w, picture->h, Anchor::MidLeft, left, board.centery());
        blit_blended(screen, picture, place.x, place.y);
        left += picture->w + gap;
    }
}

void ChoiceGame::_draw_image_option(const Rect& rect, const std::string& file_name, const std::string& words) {
    using M = TrialScreenMetrics;
    draw_panel(screen, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
    if (words.empty()) {
        if (SDL_Surface* picture = load_icon(file_name, std::min(rect.w, rect.h) - 16)) {
            const Rect place = place_rect(picture->w, picture->h, Anchor::Center, rect.centerx(), rect.centery());
            blit_blended(screen, picture, place.x, place.y);
        }
        return;
    }
    // The picture with the words on its right, the two together in the middle of the button (the
    // buttons are wide and low, so the picture takes nearly their height); without the picture
    // the words alone.
    SDL_Surface* picture = load_icon(file_name, std::min(rect.w, rect.h - 2 * M::PICTURE_OPTION_INSET));
    const int words_size = picture_words_size();
    UiFont& words_font = _sized_font(words_size);
    // Natively the words are drawn as wrapped lines, re-joined with single spaces; the page keeps
    // the text as it is.
    int words_w = 0;
    if (is_web) {
        words_w = words_font.width(words);
    } else {
        for (const std::string& line : wrap_text(words, words_font, rect.w)) {
            words_w = std::max(words_w, words_font.width(line));
        }
    }
    const int picture_w = picture != nullptr ? picture->w + M::PICTURE_OPTION_GAP : 0;
    const int left = rect.centerx() - Rect::floor_half(picture_w + words_w);
    if (picture != nullptr) {
        const Rect place = place_rect(picture->w, picture->h, Anchor::MidLeft, left, rect.centery());
        blit_blended(screen, picture, place.x, place.y);
    }
    // The block keeps the words' own width plus its padding and some slack, so that the page's
    // font, a little wider or narrower, neither wraps them nor moves them off the picture.
    const int words_h = words_font.line_size() + 2 * M::TEXT_PADDING_Y;
    const Rect block{left + picture_w - M::TEXT_PADDING_X - M::PICTURE_WORDS_SLACK,
                     rect.centery() - Rect::floor_half(words_h),
                     words_w + 2 * (M::TEXT_PADDING_X + M::PICTURE_WORDS_SLACK), words_h};
    _draw_center_text(block, words, words_font, words_size, 800);
}

void ChoiceGame::_draw_study_panel(const Rect& board, const Trial& trial) {
    // Where the first row of answers will appear.
    const Rect panel{board.x, board.bottom() + 26, board.w, FONT_SIZE_MEDIUM * 22 / 10};
    draw_panel(screen, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    _draw_center_text(panel, trial.study_text, *ui_renderer->font_medium, FONT_SIZE_MEDIUM, 800);
    const Rect hint{board.x, panel.bottom() + 18, board.w, FONT_SIZE_SMALL * 18 / 10};
    _draw_center_text(hint, language_manager.get_text("study_continue"), *ui_renderer->font_small, FONT_SIZE_SMALL,
                      700);
}

void ChoiceGame::_draw_study_screen(const TrialView& view, const StudyScreen& record) {
    const int text_line = FONT_SIZE_MEDIUM * 16 / 10;
    const int small_line = FONT_SIZE_SMALL * 18 / 10;
    if (!view.board) return;
    const Rect board{view.board->x, view.board->y, view.board->w, SCREEN_HEIGHT - view.board->y - 110};
    draw_panel(screen, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    SDL_Surface* picture = load_icon(record.image, 260);
    const int used = 52 + (record.title.empty() ? 0 : text_line) + (picture != nullptr ? picture->h + 14 : 0);
    const int room = board.h - used;
    const int line_count = static_cast<int>(record.lines.size());
    int line_size = FONT_SIZE_MEDIUM;
    int line_step = text_line + 4;
    if (line_count > 0 && line_step * line_count > room) {
        line_step = std::max(FONT_SIZE_SMALL * 125 / 100, floor_div(room, line_count));
        line_size = std::max(FONT_SIZE_SMALL, line_step * 2 / 3);
    }
    // Held in the font cache, so the fitted size is opened once and not on every frame.
    UiFont& line_font = _sized_font(line_size);

    int y = board.y + 26;
    if (!record.title.empty()) {
        const Rect title_rect{board.x + 24, y, board.w - 48, text_line};
        _draw_center_text(title_rect, record.title, *ui_renderer->font_medium, FONT_SIZE_MEDIUM, 800);
        y = title_rect.bottom() + 10;
    }
    if (picture != nullptr) {
        const Rect place = place_rect(picture->w, picture->h, Anchor::MidTop, board.centerx(), y);
        blit_blended(screen, picture, place.x, place.y);
        y = place.bottom() + 14;
    }
    for (const std::string& line : record.lines) {
        _draw_center_text(Rect{board.x + 30, y, board.w - 60, line_step}, line, line_font, line_size, 800);
        y += line_step;
    }
    const Rect hint{board.x, board.bottom() + 16, board.w, small_line};
    _draw_center_text(hint, language_manager.get_text("study_continue"), *ui_renderer->font_small, FONT_SIZE_SMALL,
                      700);
}
