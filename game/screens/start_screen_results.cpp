// The start screen's 결과 보기 button and its line, drawn from the frame view.
#include "game/screens/start_screen_results.h"

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

void draw_menu_results(UIRenderer& renderer, const FrameView& view) {
    const Rect button = results_button_rect(SCREEN_WIDTH);
    if (!view.menu_results_label.empty()) {
        draw_button(renderer.screen, button, view.menu_results_label, *renderer.font_small, COLORS.WHITE,
                    COLORS.PANEL_BORDER, COLORS.BLACK);
    }
    // Under the button it answers, ending where it ends, short enough to stay clear of the title.
    if (!view.menu_results_line.empty()) {
        draw_text(renderer.screen, *renderer.font_small, view.menu_results_line, COLORS.DARK_GRAY, Anchor::TopRight,
                  button.right(), button.bottom() + RESULTS_LINE_GAP);
    }
}
