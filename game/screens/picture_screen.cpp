// The picture screens: the question as pictures on the board and answers shown as pictures.
#include "game/screens/picture_screen.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/layout/trial_layout.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

int picture_words_font_size() { return FONT_SIZE_SMALL * 4 / 5; }

namespace {

// The question picture of a picture_words trial with the prompt small under it; the prompt
// alone, fitted as a text card, when the picture fails.
void draw_picture_with_words(const TrialCanvas& canvas, const TrialView& view, const Trial& trial) {
    using M = TrialScreenMetrics;
    const Rect board = *view.board;
    const int words_size = picture_words_font_size();
    UiFont& words_font = sized_font(canvas.fonts, words_size);
    const int line = words_font.line_size();
    const int room = board.h - 2 * M::PICTURE_BOARD_INSET - line - M::PICTURE_WORDS_GAP;
    SDL_Surface* picture = room > 0 ? canvas.pictures.load(trial.image, std::min(300, room)) : nullptr;
    if (picture == nullptr) {
        // Without its picture the card is shown in words as in the words mode.
        if (view.prompt) draw_fitted_text(canvas, *view.prompt, trial.prompt);
        return;
    }
    // The picture with the words under it, the two together in the middle of the board.
    const int top = board.centery() - Rect::floor_half(picture->h + M::PICTURE_WORDS_GAP + line);
    const Rect icon_rect = place_rect(picture->w, picture->h, Anchor::MidTop, board.centerx(), top);
    blit_blended(canvas.screen, picture, icon_rect.x, icon_rect.y);
    if (canvas.decorate_board) canvas.decorate_board(trial, icon_rect);
    const int words_middle = icon_rect.bottom() + M::PICTURE_WORDS_GAP + Rect::floor_half(line);
    const int words_h = line + 2 * M::TEXT_PADDING_Y;
    const Rect words{board.x + M::PROMPT_INSET_X, words_middle - Rect::floor_half(words_h),
                     board.w - 2 * M::PROMPT_INSET_X, words_h};
    draw_center_text(canvas, words, trial.prompt, words_font, words_size, 800);
}

}  // namespace

void draw_single_image(const TrialCanvas& canvas, const TrialView& view, const Trial& trial) {
    if (!view.board) return;
    const Rect board = *view.board;
    if (trial.picture_words) {
        draw_picture_with_words(canvas, view, trial);
        return;
    }
    if (SDL_Surface* picture = canvas.pictures.load(trial.image, std::min(300, board.h - 24))) {
        const Rect icon_rect = place_rect(picture->w, picture->h, Anchor::Center, board.centerx(), board.centery());
        blit_blended(canvas.screen, picture, icon_rect.x, icon_rect.y);
        if (canvas.decorate_board) canvas.decorate_board(trial, icon_rect);
        return;
    }
    // In the browser the page shows texts, and a missing picture leaves the board empty there.
    if (!canvas.is_web && view.prompt) {
        draw_wrapped_text(canvas.screen, trial.prompt, *canvas.renderer.font_medium, COLORS.BLACK, *view.prompt);
    }
}

void draw_image_row(const TrialCanvas& canvas, const Rect& board, const std::vector<std::string>& images) {
    constexpr int gap = 12;
    const int count = std::max(1, static_cast<int>(images.size()));
    const int per_width = (board.w - 40 - gap * (count - 1)) / count;
    // Sized by the names given, so a failed picture does not enlarge the others.
    const int size = std::max(48, std::min(board.h - 32, per_width));

    std::vector<SDL_Surface*> loaded;
    for (const std::string& name : images) {
        if (SDL_Surface* picture = canvas.pictures.load(name, size)) loaded.push_back(picture);
    }
    if (loaded.empty()) return;

    int total = gap * (static_cast<int>(loaded.size()) - 1);
    for (const SDL_Surface* picture : loaded) total += picture->w;
    int left = board.centerx() - Rect::floor_half(total);
    for (SDL_Surface* picture : loaded) {
        const Rect place = place_rect(picture->w, picture->h, Anchor::MidLeft, left, board.centery());
        blit_blended(canvas.screen, picture, place.x, place.y);
        left += picture->w + gap;
    }
}

void draw_image_option(const TrialCanvas& canvas, const Rect& rect, const std::string& file_name,
                       const std::string& words) {
    using M = TrialScreenMetrics;
    draw_panel(canvas.screen, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
    if (words.empty()) {
        if (SDL_Surface* picture = canvas.pictures.load(file_name, std::min(rect.w, rect.h) - 16)) {
            const Rect place = place_rect(picture->w, picture->h, Anchor::Center, rect.centerx(), rect.centery());
            blit_blended(canvas.screen, picture, place.x, place.y);
        }
        return;
    }
    // The picture with the words on its right, the two together in the middle of the button (the
    // buttons are wide and low, so the picture takes nearly their height); without the picture
    // the words alone.
    SDL_Surface* picture = canvas.pictures.load(file_name, std::min(rect.w, rect.h - 2 * M::PICTURE_OPTION_INSET));
    const int words_size = picture_words_font_size();
    UiFont& words_font = sized_font(canvas.fonts, words_size);
    // Natively the words are drawn as wrapped lines, re-joined with single spaces; the page keeps
    // the text as it is.
    int words_w = 0;
    if (canvas.is_web) {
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
        blit_blended(canvas.screen, picture, place.x, place.y);
    }
    // The block keeps the words' own width plus its padding and some slack, so that the page's
    // font, a little wider or narrower, neither wraps them nor moves them off the picture.
    const int words_h = words_font.line_size() + 2 * M::TEXT_PADDING_Y;
    const Rect block{left + picture_w - M::TEXT_PADDING_X - M::PICTURE_WORDS_SLACK,
                     rect.centery() - Rect::floor_half(words_h),
                     words_w + 2 * (M::TEXT_PADDING_X + M::PICTURE_WORDS_SLACK), words_h};
    draw_center_text(canvas, block, words, words_font, words_size, 800);
}
