// The start screen's 이어서 하기 button, drawn from the frame view beside the start prompt.
#include "game/screens/start_screen_resume.h"

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

void draw_menu_resume(UIRenderer& renderer, const FrameView& view) {
    if (view.menu_resume_label.empty()) return;
    const Rect button = resume_button_rect(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The menu centres the prompt alone; with the button on its right the prompt moves to the left
    // of the centre, so the two stand side by side as one pair.
    const std::string prompt = renderer.lang.get_text("press_space");
    UiFont& font = *renderer.font_medium;
    const int line = font.line_size();
    const int prompt_y = SCREEN_HEIGHT - START_PROMPT_FROM_BOTTOM;
    fill_rect(renderer.screen, Rect{0, prompt_y - line / 2, SCREEN_WIDTH, line}, COLORS.BACKGROUND);
    draw_text(renderer.screen, font, prompt, COLORS.BLACK, Anchor::Center,
              button.x - RESUME_BUTTON_GAP - font.size(prompt).first / 2, prompt_y);
    draw_button(renderer.screen, button, view.menu_resume_label, *renderer.font_small, COLORS.WHITE, COLORS.HEADER,
                COLORS.BLACK);
}
