// The 설정 button and panel, drawn from the frame view.
#include "game/screens/settings_panel_screen.h"

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// A switch: its label at the left, its state in words and the track with its knob at the right,
// so the state reads without the colour.
void draw_switch(UIRenderer& renderer, const SettingsRow& row) {
    SDL_Surface* screen = renderer.screen;
    draw_panel(screen, row.rect, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    draw_text(screen, *renderer.font_medium, row.label, COLORS.BLACK, Anchor::MidLeft, row.rect.x + 32,
              row.rect.centery());
    const Rect track = settings_switch_track(row.rect);
    fill_rounded_rect(screen, track, row.on ? COLORS.SUCCESS : COLORS.LIGHT_GRAY, track.h / 2);
    draw_rounded_outline(screen, track, row.on ? COLORS.SUCCESS : COLORS.DARK_GRAY, 2, track.h / 2);
    const int knob = track.h - 12;
    const int knob_x = row.on ? track.right() - 6 - knob : track.x + 6;
    fill_rounded_rect(screen, Rect{knob_x, track.y + 6, knob, knob}, COLORS.WHITE, knob / 2);
    const std::string state(row.on ? fixed_text("switch_on") : fixed_text("switch_off"));
    draw_text(screen, *renderer.font_small, state, row.on ? COLORS.BLACK : COLORS.DARK_GRAY, Anchor::MidLeft,
              track.x - 24 - renderer.font_small->size(state).first, row.rect.centery());
}

}  // namespace

Rect settings_switch_track(const Rect& row) { return Rect{row.right() - 32 - 128, row.centery() - 30, 128, 60}; }

void draw_menu_settings(UIRenderer& renderer, const FrameView& view) {
    SDL_Surface* screen = renderer.screen;
    if (!view.menu_settings_label.empty()) {
        draw_button(screen, settings_button_rect(SCREEN_WIDTH), view.menu_settings_label, *renderer.font_small,
                    COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
    }
    if (!view.settings) return;
    const SettingsView& panel = *view.settings;
    // The start screen stays faintly behind, so the carer sees where the panel closes back to.
    blend_white_layer(screen, 200);
    draw_panel(screen, panel.panel, COLORS.WHITE, COLORS.HEADER, 24, 3);
    draw_text(screen, *renderer.font_large, std::string(fixed_text("settings_title")), COLORS.BLACK, Anchor::Center,
              panel.panel.centerx(), panel.panel.y + 64);
    for (const SettingsRow& row : panel.rows) {
        if (row.item == SettingsItem::Close) {
            draw_button(screen, row.rect, row.label, *renderer.font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                        COLORS.BLACK);
        } else {
            draw_switch(renderer, row);
        }
    }
    // Between the last switch and 닫기.
    const int line_y = (settings_row_rect(SCREEN_WIDTH, SCREEN_HEIGHT, 1).bottom() +
                        settings_row_rect(SCREEN_WIDTH, SCREEN_HEIGHT, 2).y) / 2;
    draw_text(screen, *renderer.font_small, panel.line, COLORS.DARK_GRAY, Anchor::Center, panel.panel.centerx(), line_y);
    draw_rect_focus(screen, panel.rows[static_cast<std::size_t>(panel.focus)].rect, COLORS.ACCENT);
}
