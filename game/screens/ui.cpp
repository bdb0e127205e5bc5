/*
 * Paints whole screens straight onto one SDL surface, with wording looked up in the language
 * manager and three font sizes. Positions are worked out from the screen's size on each call and
 * no drawing state is kept between calls, so the guide's scroll offset comes in as an argument.
 * The two completion screens differ only in the values they pass to draw_completion_overlay. The
 * guide's drawing and its scroll limits share guide_line_step and guide_band_bottom, which keeps
 * the last reachable offset in step with what is painted.
 */
#include "game/screens/ui.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "game/layout/trial_layout.h"
#include "shared/keyboard_nav.h"
#include "shared/rect.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// The guide's first line top at offset 0, and the band that a line's top must lie in to be drawn.
constexpr int GUIDE_FIRST_TOP = 110;
constexpr int GUIDE_BAND_TOP = 80;
// The bottom line's centre, above the surface's bottom edge.
constexpr int GUIDE_BOTTOM_LINE_RISE = 26;

constexpr int SUMMARY_LINE_STEP = 42;

// The close button of the already-open screen: as tall as a pile, below the centred line.
constexpr int CLOSE_BUTTON_WIDTH = 360;
constexpr int CLOSE_BUTTON_HEIGHT = 126;
constexpr int ALREADY_OPEN_LINE_RISE = 80;
// Measured to the button's centre: 70 - 126 / 2 puts its top edge 7 px below the middle of the
// screen, so a taller button needs a larger drop.
constexpr int CLOSE_BUTTON_DROP = 70;

}  // namespace

// The surface pointer and the language reference are kept, not copied, so both must outlive the
// renderer.
UIRenderer::UIRenderer(SDL_Surface* screen_surface, const LanguageManager& language)
    : screen(screen_surface), lang(language) {
    font_large = load_ui_font(FONT_SIZE_LARGE);
    font_medium = load_ui_font(FONT_SIZE_MEDIUM);
    font_small = load_ui_font(FONT_SIZE_SMALL);
}

// The move leaves fonts_from with null font pointers, and the drawing and guide methods
// dereference them unchecked, so that renderer must not draw or measure afterwards.
UIRenderer::UIRenderer(SDL_Surface* screen_surface, const LanguageManager& language, UIRenderer&& fonts_from)
    : screen(screen_surface),
      lang(language),
      font_large(std::move(fonts_from.font_large)),
      font_medium(std::move(fonts_from.font_medium)),
      font_small(std::move(fonts_from.font_small)) {}

void UIRenderer::draw_menu(const std::string& note) {
    const int cx = SCREEN_WIDTH / 2;
    const int h = SCREEN_HEIGHT;
    draw_text(screen, *font_large, lang.get_title(), COLORS.BLACK, Anchor::Center, cx, 120);
    draw_text(screen, *font_medium, lang.get_subtitle(), COLORS.DARK_GRAY, Anchor::Center, cx, 190);
    // The note's lines stand in the free band above the start prompt, the last one nearest it.
    const std::vector<std::string> note_lines = note.empty() ? std::vector<std::string>{} : split_lines(note);
    // Counts back from the last line, which is always centred at h - 240: three lines with a line
    // size of 30 start at h - 300. Without a note the loop does not run and y goes unused.
    int y = h - 240 - static_cast<int>(note_lines.size() - 1) * font_small->line_size();
    for (const std::string& line : note_lines) {
        draw_text(screen, *font_small, line, COLORS.DARK_GRAY, Anchor::Center, cx, y);
        y += font_small->line_size();
    }
    draw_text(screen, *font_medium, lang.get_text("press_space"), COLORS.BLACK, Anchor::Center, cx, h - 170);
    draw_text(screen, *font_small, lang.get_text("controls"), COLORS.DARK_GRAY, Anchor::Center, cx, h - 120);
    draw_text(screen, *font_small, lang.get_text("press_i"), COLORS.DARK_GRAY, Anchor::Center, cx, h - 85);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::optional<std::string>& center_line,
                              const std::optional<std::vector<std::string>>& right_lines,
                              const std::string& leave_label) {
    const Rect panel = top_bar_rect(SCREEN_WIDTH);
    fill_rounded_rect(screen, panel, COLORS.WHITE, 18);
    draw_rounded_outline(screen, panel, COLORS.PANEL_BORDER, 2, 18);

    // Grows to the right end of the widest left line; the centre line needs it below, which is why
    // the sides are drawn first.
    int left_end = 40;
    const std::vector<int> left_tops = top_bar_line_tops(static_cast<int>(left_lines.size()), font_small->pixel_size());
    for (std::size_t i = 0; i < left_lines.size(); ++i) {
        draw_text(screen, *font_small, left_lines[i], COLORS.BLACK, Anchor::TopLeft, 40, left_tops[i]);
        left_end = std::max(left_end, 40 + font_small->size(left_lines[i]).first);
    }

    int right_edge = SCREEN_WIDTH - 40;
    if (!leave_label.empty()) {
        const Rect button = leave_button_rect(SCREEN_WIDTH);
        draw_button(screen, button, leave_label, *font_small, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
        right_edge = button.x - 28;
    }
    // Without right lines the centre line's room reaches up to right_edge, 28 px short of the
    // button when there is one.
    int right_start = right_edge;
    if (right_lines) {
        const std::vector<int> right_tops =
            top_bar_line_tops(static_cast<int>(right_lines->size()), font_small->pixel_size());
        for (std::size_t i = 0; i < right_lines->size(); ++i) {
            const std::string& line = (*right_lines)[i];
            draw_text(screen, *font_small, line, COLORS.BLACK, Anchor::TopRight, right_edge, right_tops[i]);
            right_start = std::min(right_start, right_edge - font_small->size(line).first);
        }
    }

    if (center_line && !center_line->empty()) {
        if (leave_label.empty()) {
            draw_text(screen, *font_medium, *center_line, COLORS.HEADER, Anchor::Center, SCREEN_WIDTH / 2, 54);
        } else {
            // With the button the line stands centred between the side lines, in the small type
            // where the large one does not fit there.
            const int gap = 24;
            const int room = right_start - left_end - 2 * gap;
            UiFont& font = font_medium->size(*center_line).first <= room ? *font_medium : *font_small;
            draw_text(screen, font, *center_line, COLORS.HEADER, Anchor::Center, (left_end + right_start) / 2, 54);
        }
    }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
    const int cx = SCREEN_WIDTH / 2;
    const int cy = SCREEN_HEIGHT - 52;
    const auto [w, h] = font_medium->size(text);
    // The box is measured from the text in the same font and about the same centre, so it follows
    // messages of differing length.
    const Rect box = place_rect(w, h, Anchor::Center, cx, cy).inflate(36, 20);
    fill_rounded_rect(screen, box, COLORS.WHITE, 14);
    draw_rounded_outline(screen, box, color, 3, 14);
    draw_text(screen, *font_medium, text, color, Anchor::Center, cx, cy);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) {
    draw_completion_overlay(215, "complete", summary_lines, is_last_level ? "press_space" : "next_level", -80, -20,
                            110);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    draw_completion_overlay(225, "all_complete", summary_lines, "menu", -70, -10, 115);
}

void UIRenderer::draw_completion_overlay(std::uint8_t alpha, const std::string& title_key,
                                         const std::vector<std::string>& summary_lines, const std::string& hint_key,
                                         int title_dy, int lines_dy, int hint_dy) {
    const int cx = SCREEN_WIDTH / 2;
    const int cy = SCREEN_HEIGHT / 2;
    // Goes over whatever the surface already holds, so the picture beneath must be drawn before
    // this call and the texts after it, or they would be whitened too.
    blend_white_layer(screen, alpha);
    draw_text(screen, *font_large, lang.get_text(title_key), COLORS.SUCCESS, Anchor::Center, cx, cy + title_dy);
    int y = cy + lines_dy;
    for (const std::string& line : summary_lines) {
        draw_text(screen, *font_medium, line, COLORS.BLACK, Anchor::Center, cx, y);
        y += SUMMARY_LINE_STEP;
    }
    draw_text(screen, *font_small, lang.get_text(hint_key), COLORS.DARK_GRAY, Anchor::Center, cx, cy + hint_dy);
}

// The offset is not clamped here; callers keep it between 0 and guide_last_offset. A larger one
// merely scrolls the text out of the band.
void UIRenderer::draw_license(int scroll_offset) {
    const int cx = SCREEN_WIDTH / 2;
    const int h = SCREEN_HEIGHT;
    draw_text(screen, *font_large, lang.get_text("license_title"), COLORS.BLACK, Anchor::Center, cx, 54);

    // Lines stand a whole line of the small font apart, so their ink never meets.
    const int step = guide_line_step();
    // Wide enough that no offset overflows.
    long long y = GUIDE_FIRST_TOP - step * static_cast<long long>(scroll_offset);
    for (const std::string& line : split_lines(lang.get_license_text())) {
        // Both ends count: with a step of 30 the first line stands at 80 for offset 1 and is
        // drawn, and at 50 for offset 2 and is skipped. Inside the band y also fits the int cast
        // below.
        if (GUIDE_BAND_TOP <= y && y <= guide_band_bottom()) {
            draw_text(screen, *font_small, line.empty() ? std::string(" ") : line, COLORS.BLACK, Anchor::TopLeft,
                      42, static_cast<int>(y));
        }
        // Skipped and empty lines advance y too, so a line's place depends only on its index and
        // the offset.
        y += step;
    }

    draw_text(screen, *font_small, lang.get_text("press_esc"), COLORS.DARK_GRAY, Anchor::Center, cx,
              h - GUIDE_BOTTOM_LINE_RISE);
}

void UIRenderer::draw_already_open() {
    draw_text(screen, *font_medium, lang.get_text("already_open"), COLORS.BLACK, Anchor::Center, SCREEN_WIDTH / 2,
              SCREEN_HEIGHT / 2 - ALREADY_OPEN_LINE_RISE);
    const Rect button = already_open_button();
    draw_button(screen, button, lang.get_text("close"), *font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                COLORS.BLACK);
    draw_rect_focus(screen, button, COLORS.ACCENT);
}

// Drawing takes its rectangle from here, so a hit test that does the same matches the button on
// screen.
Rect UIRenderer::already_open_button() const {
    return place_rect(CLOSE_BUTTON_WIDTH, CLOSE_BUTTON_HEIGHT, Anchor::Center, SCREEN_WIDTH / 2,
                      SCREEN_HEIGHT / 2 + CLOSE_BUTTON_DROP);
}

// At least 1, because the step is a divisor in guide_last_offset and guide_page_lines.
int UIRenderer::guide_line_step() const { return std::max(1, font_small->line_size()); }

int UIRenderer::guide_last_offset() const {
    const int step = guide_line_step();
    const auto lines = static_cast<int>(split_lines(lang.get_license_text()).size());
    const int last_top = GUIDE_FIRST_TOP + step * std::max(0, lines - 1);
    const int band_bottom = guide_band_bottom();
    // Rounds up to whole lines. With step 30, 40 lines and a band bottom of 629, the last top is
    // 1280 and (651 + 29) / 30 gives 22, which brings it to 620; 21 would leave it at 650,
    // undrawn.
    return last_top <= band_bottom ? 0 : (last_top - band_bottom + step - 1) / step;
}

int UIRenderer::guide_page_lines() const {
    // The + 1 counts the line on the band's top edge: from 80 to 629 with step 30 there is place
    // for 19 tops, so a page moves 18.
    const int band_lines = (guide_band_bottom() - GUIDE_BAND_TOP) / guide_line_step() + 1;
    // A band with room for a single line would otherwise give 0, and a page key would not move the
    // guide.
    return std::max(1, band_lines - 1);
}

int UIRenderer::guide_band_bottom() const {
    // The lowest line ends where the bottom line's own line box begins.
    const int step = guide_line_step();
    // Half a step reaches the top of the centred bottom line, and the full step is the guide
    // line's own height, since the limit applies to tops: a height of 700 and a step of 30 give
    // 629.
    return SCREEN_HEIGHT - GUIDE_BOTTOM_LINE_RISE - step / 2 - step;
}
