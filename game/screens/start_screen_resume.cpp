// The start screen's 이어서 하기 button, drawn from the frame view above the start prompt.
#include "game/screens/start_screen_resume.h"

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

void draw_menu_resume(UIRenderer& renderer, const FrameView& view) {
    if (view.menu_resume_label.empty()) return;
    const Rect button = resume_button_rect(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The prompt's own size where the label fits, so the two ways to start read alike.
    UiFont& medium = *renderer.font_medium;
    UiFont& font = medium.size(view.menu_resume_label).first + 48 <= button.w ? medium : *renderer.font_small;
    draw_button(renderer.screen, button, view.menu_resume_label, font, COLORS.WHITE, COLORS.HEADER, COLORS.BLACK);
}
