/*
 * Paints the player chooser and the start screen's player lines from view data that it only reads.
 * The chooser is painted in a fixed order: the heading for the mode, the notice and page lines,
 * one pass over the buttons, the focus ring over them, then the keys' line at the foot. A button's
 * action picks its colours, and the nickname entry goes to a field painter of its own. Chooser
 * buttons arrive with their rectangles already set, so moving one is a matter for whoever fills
 * the view.
 */
#include "game/screens/player_chooser_screen.h"

#include "game/content/constants.h"
#include "game/content/language.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

namespace {

// The form's nickname field: the name typed so far with a caret, or a grey example.
void draw_nickname_field(UIRenderer& renderer, const ChooserButton& field, const std::string& nickname) {
    SDL_Surface* screen = renderer.screen;
    // The anchor is the label's left middle, so the label is centred 32 pixels above the field's
    // top edge and the layout has to keep that strip free.
    draw_text(screen, *renderer.font_small, field.label, COLORS.DARK_GRAY, Anchor::MidLeft, field.rect.x + 8,
              field.rect.y - 32);
    draw_panel(screen, field.rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
    const bool empty = nickname.empty();
    // The caret is a plain bar joined to the name, so "abc" is drawn as "abc|" and an empty field
    // shows the example without a caret.
    draw_text(screen, *renderer.font_medium, empty ? std::string(fixed_text("nickname_example")) : nickname + "|",
              empty ? COLORS.DARK_GRAY : COLORS.BLACK, Anchor::MidLeft, field.rect.x + 32, field.rect.centery());
}

// The heading and the keys' line of each of the chooser's modes.
std::string_view title_of(ChooserMode mode) {
    // List leaves the switch for the shared return below it. With no default case, a compiler that
    // warns about unhandled enumerators can point out a newly added mode.
    switch (mode) {
    case ChooserMode::NewPlayer: return fixed_text("new_player");
    case ChooserMode::Manage:
    case ChooserMode::Edit: return fixed_text("manage_players");
    case ChooserMode::List: break;
    }
    return fixed_text("chooser_title");
}

std::string_view keys_of(ChooserMode mode) {
    // Edit goes with the new player's keys here, though it shares its heading with Manage, so the
    // two switches group the modes differently.
    switch (mode) {
    case ChooserMode::NewPlayer:
    case ChooserMode::Edit: return fixed_text("new_player_keys");
    case ChooserMode::Manage: return fixed_text("manage_keys");
    case ChooserMode::List: break;
    }
    return fixed_text("chooser_keys");
}

}  // namespace

void draw_player_chooser(UIRenderer& renderer, const ChooserView& view) {
    SDL_Surface* screen = renderer.screen;
    const int cx = SCREEN_WIDTH / 2;
    draw_text(screen, *renderer.font_large, std::string(title_of(view.mode)), COLORS.BLACK, Anchor::Center, cx, 100);
    // A refused code's line comes first, under the heading; the page line then goes below it,
    // both above the players' grid.
    int line_y = view.notice.empty() ? 165 : 150;
    // Both lines are centred on line_y: with a font line of 30 pixels, the notice lies at 150 and
    // the page line at 180, while a page line alone lies at 165.
    if (!view.notice.empty()) {
        draw_text(screen, *renderer.font_small, view.notice, COLORS.HEADER, Anchor::Center, cx, line_y);
        line_y += renderer.font_small->line_size();
    }
    if (!view.line.empty()) {
        draw_text(screen, *renderer.font_small, view.line, COLORS.DARK_GRAY, Anchor::Center, cx, line_y);
    }
    for (const ChooserButton& button : view.buttons) {
        switch (button.action) {
        case ChooserAction::Nickname: draw_nickname_field(renderer, button, view.nickname); break;
        case ChooserAction::Accept:
        case ChooserAction::NewPlayer:
            draw_button(screen, button.rect, button.label, *renderer.font_medium, COLORS.PANEL, COLORS.HEADER,
                        COLORS.BLACK);
            break;
        case ChooserAction::Player:
            // A hidden player, on 이용자 고치기 only, is set apart by its grey as well as its word.
            draw_button(screen, button.rect, button.label, *renderer.font_medium,
                        button.hidden_player ? COLORS.LIGHT_GRAY : COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
            break;
        case ChooserAction::Manage:
        case ChooserAction::Hide:
        case ChooserAction::Show:
        case ChooserAction::Previous:
        case ChooserAction::Next:
        case ChooserAction::Cancel:
            draw_button(screen, button.rect, button.label, *renderer.font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                        COLORS.BLACK);
            break;
        }
    }
    // Drawn after the loop so that no button covers the ring. The focus is used as an index
    // unchanged, so the view must keep it within the buttons.
    if (!view.buttons.empty() && view.focus_shown) {
        draw_rect_focus(screen, view.buttons[static_cast<std::size_t>(view.focus)].rect, COLORS.ACCENT);
    }
    draw_text(screen, *renderer.font_small, std::string(keys_of(view.mode)), COLORS.DARK_GRAY, Anchor::Center, cx,
              SCREEN_HEIGHT - 45);
}

void draw_menu_player(UIRenderer& renderer, const FrameView& view) {
    SDL_Surface* screen = renderer.screen;
    const int cx = SCREEN_WIDTH / 2;
    // The notice's middle, moved down past whatever is drawn above it.
    int notice_y = 290;
    if (!view.menu_player.empty()) {
        draw_text(screen, *renderer.font_medium, fill_text(fixed_text("menu_player"), {view.menu_player}),
                  COLORS.HEADER, Anchor::Center, cx, notice_y);
        notice_y += renderer.font_medium->line_size();
    }
    if (view.menu_change_player) {
        const Rect button = change_player_button_rect(SCREEN_WIDTH);
        draw_button(screen, button, std::string(fixed_text("change_player")), *renderer.font_small, COLORS.WHITE,
                    COLORS.PANEL_BORDER, COLORS.BLACK);
        // Set from the button's bottom, not added to, so the name's line no longer counts once the
        // button is shown. The notice is centred one line height below the button, which leaves
        // about half a line clear between them.
        notice_y = button.bottom() + renderer.font_small->line_size();
    }
    if (!view.menu_player_notice.empty()) {
        draw_text(screen, *renderer.font_small, view.menu_player_notice, COLORS.HEADER, Anchor::Center, cx, notice_y);
    }
}
