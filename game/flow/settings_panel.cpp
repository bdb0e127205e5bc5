// The 설정 panel's rows, its focus and what a key or a press on it does.
#include "game/flow/settings_panel.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/layout/start_screen_layout.h"

namespace {

// The rows top to bottom: the two switches, then 닫기.
constexpr SettingsItem ITEMS[] = {SettingsItem::PictureCards, SettingsItem::ChoosePlayer, SettingsItem::Close};
constexpr int ROW_COUNT = 3;

}  // namespace

void SettingsPanel::move_focus(ArrowKey arrow) {
    // One column: up and left go back a row, down and right on, stopping at the ends.
    const int step = arrow == ArrowKey::Up || arrow == ArrowKey::Left ? -1 : 1;
    focus_ = std::clamp(focus_ + step, 0, ROW_COUNT - 1);
}

SettingsOutcome SettingsPanel::confirm() { return take(ITEMS[focus_]); }

SettingsOutcome SettingsPanel::press(int x, int y) {
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (settings_row_rect(SCREEN_WIDTH, SCREEN_HEIGHT, row).contains(x, y)) {
            focus_ = row;
            return take(ITEMS[row]);
        }
    }
    return {};
}

SettingsOutcome SettingsPanel::take(SettingsItem item) {
    switch (item) {
    case SettingsItem::PictureCards: switches_.picture_cards = !switches_.picture_cards; break;
    case SettingsItem::ChoosePlayer: switches_.choose_player = !switches_.choose_player; break;
    case SettingsItem::Close: return {std::nullopt, true};
    }
    return {switches_, false};
}

SettingsView SettingsPanel::view(int width, int height) const {
    SettingsView view;
    view.panel = settings_panel_rect(width, height);
    view.rows = {
        {SettingsItem::PictureCards, settings_row_rect(width, height, 0), std::string(fixed_text("switch_picture_cards")),
         switches_.picture_cards},
        {SettingsItem::ChoosePlayer, settings_row_rect(width, height, 1), std::string(fixed_text("switch_choose_player")),
         switches_.choose_player},
        {SettingsItem::Close, settings_row_rect(width, height, 2), std::string(fixed_text("settings_close")), false},
    };
    view.focus = focus_;
    view.line = line_.empty() ? std::string(fixed_text("settings_note")) : line_;
    return view;
}
