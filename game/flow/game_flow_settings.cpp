// The flow's 설정 panel on the start screen: opening it, its keys and presses, and the chooser
// turned off by its switch.
#include "game/flow/game_flow.h"

#include "game/content/constants.h"

void GameFlow::offer_settings(CarerSwitches switches, std::function<void(const CarerSwitches&)> changed) {
    settings_.emplace(switches);
    settings_changed_ = std::move(changed);
    f_.settings_offered = true;
}

void GameFlow::set_settings_line(std::string line) {
    if (settings_) settings_->set_line(std::move(line));
}

std::optional<SettingsView> GameFlow::settings_view() const {
    if (!f_.settings_shown || !settings_) return std::nullopt;
    return settings_->view(SCREEN_WIDTH, SCREEN_HEIGHT);
}

void GameFlow::turn_off_chooser() {
    f_.chooser_on = false;
    f_.chooser_shown = false;
}

void GameFlow::open_settings() {
    if (!settings_) return;
    settings_->reset_focus();
    f_.settings_shown = true;
}

void GameFlow::settings_key(FlowKey key) {
    switch (key) {
    case FlowKey::Up:
    case FlowKey::Left: settings_->move_focus(ArrowKey::Up); break;
    case FlowKey::Down:
    case FlowKey::Right:
    case FlowKey::Tab: settings_->move_focus(ArrowKey::Down); break;
    case FlowKey::Confirm: take_settings_outcome(settings_->confirm()); break;
    // Escape and S again close the panel as 닫기 does.
    case FlowKey::Back:
    case FlowKey::Settings: f_.settings_shown = false; break;
    case FlowKey::Guide:
    case FlowKey::Results:
    case FlowKey::PageUp:
    case FlowKey::PageDown:
    case FlowKey::Home:
    case FlowKey::End: break;
    }
}

void GameFlow::take_settings_outcome(const SettingsOutcome& outcome) {
    if (outcome.closed) f_.settings_shown = false;
    if (outcome.changed && settings_changed_) settings_changed_(*outcome.changed);
}
