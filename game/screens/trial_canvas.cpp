// The text helpers of the trial, picture and study screens.
#include "game/screens/trial_canvas.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/layout/trial_layout.h"
#include "game/platform/platform_utils.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

// Indexing the map creates an empty slot for a new size, which is then filled once. Map entries do
// not move when others are added, so the returned reference holds as long as its entry stays in
// the map.
UiFont& sized_font(SizedFonts& fonts, int size) {
    auto& slot = fonts[size];
    if (!slot) slot = load_ui_font(size);
    return *slot;
}

void add_web_content_block(const TrialCanvas& canvas, const Rect& rect, const std::string& text,
                           const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (canvas.is_web) canvas.content_blocks.add(rect, text, style);
}

void draw_center_text(const TrialCanvas& canvas, const Rect& rect, const std::string& text, UiFont& font,
                      int font_size, int weight) {
    // The page gets font_size as a number while the surface uses font itself, so callers must pass
    // the two in agreement.
    if (canvas.is_web) {
        add_web_content_block(canvas, rect, text,
                              {{"fontSize", font_size},
                               {"fontWeight", weight},
                               {"color", COLORS.BLACK},
                               {"paddingX", TrialScreenMetrics::TEXT_PADDING_X},
                               {"paddingY", TrialScreenMetrics::TEXT_PADDING_Y},
                               {"lineHeight", 1.25}});
        return;
    }
    draw_wrapped_text(canvas.screen, text, font, COLORS.BLACK, rect);
}

void draw_fitted_text(const TrialCanvas& canvas, const Rect& rect, const std::string& text) {
    using M = TrialScreenMetrics;
    const int floor_size = std::max(M::FITTED_TEXT_MIN_SIZE, FONT_SIZE_SMALL * 9 / 10);
    int size = FONT_SIZE_MEDIUM;
    // Tries sizes from medium downwards and stops at the first that fits.
    while (size > floor_size) {
        UiFont& font = sized_font(canvas.fonts, size);
        const auto lines = static_cast<int>(wrap_text(text, font, rect.w).size());
        // There is one gap fewer than lines: three lines of 30 with a gap of 4 need 3 * 34 - 4 =
        // 98 pixels.
        if (lines * (font.line_size() + M::FITTED_LINE_GAP) - M::FITTED_LINE_GAP <= rect.h) break;
        size -= M::FITTED_TEXT_STEP;
    }
    // In the browser too, the size was measured with the font loaded here.
    draw_center_text(canvas, rect, text, sized_font(canvas.fonts, size), size, 800);
}
