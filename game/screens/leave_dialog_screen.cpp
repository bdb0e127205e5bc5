// The 메인으로 dialog drawn over the level: the level dimmed behind a calm panel with its
// question and two large buttons, the keyboard's ring on one of them.
#include "game/content/constants.h"
#include "game/layout/leave_dialog_layout.h"
#include "game/screens/ui.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// The level stays faintly in view behind the dialog, so the player sees where 계속하기 goes back to.
constexpr std::uint8_t LEVEL_DIMMING = 200;
constexpr int PANEL_RADIUS = 30;
constexpr int PANEL_BORDER_WIDTH = 3;

}  // namespace

void UIRenderer::draw_leave_dialog(LeaveChoice focus) {
    const LeaveDialogLayout layout = leave_dialog_layout(SCREEN_WIDTH, SCREEN_HEIGHT);
    blend_white_layer(screen, LEVEL_DIMMING);
    draw_panel(screen, layout.panel, COLORS.WHITE, COLORS.PANEL_BORDER, PANEL_RADIUS, PANEL_BORDER_WIDTH);
    draw_text(screen, *font_large, lang.get_text("leave_dialog_title"), COLORS.BLACK, Anchor::Center,
              layout.panel.centerx(), layout.panel.y + LEAVE_TITLE_DROP);
    draw_button(screen, layout.keep_playing, lang.get_text("keep_playing"), *font_medium, COLORS.WHITE,
                COLORS.PANEL_BORDER, COLORS.BLACK);
    draw_button(screen, layout.stop, lang.get_text("stop_playing"), *font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                COLORS.BLACK);
    draw_rect_focus(screen, focus == LeaveChoice::KeepPlaying ? layout.keep_playing : layout.stop, COLORS.ACCENT);
}
