#pragma once

// The guard on double presses: a pointer press that comes within PRESS_GUARD_MS of a screen
// change made by a pointer press or a page button was meant for the screen before.

#include <cstdint>
#include <optional>

#include "game/flow/game_state.h"
#include "game/flow/player_chooser.h"
#include "game/flow/settings_panel.h"

// What tells one screen from another for the guard: the state, the study screen, the study
// panel, the chooser's page or form, the 메인으로 dialog and the 설정 panel's switches (a focus ring
// moving is no new screen).
struct ScreenMark {
    // The state on show.
    GameState state = GameState::Menu;
    // The level study screen on show.
    int study_index = 0;
    // The trial's study panel shows.
    bool study_phase = false;
    // The chooser's screen with its focus at 0; none while it is closed.
    std::optional<ChooserView> chooser;
    // The 메인으로 dialog shows over the level.
    bool leave_dialog = false;
    // The 설정 panel with its focus at 0 (a turned switch is a new screen); none while it is closed.
    std::optional<SettingsView> settings;

    bool operator==(const ScreenMark&) const = default;
};

// Remembers when a pointer press or a page button last changed the screen, and drops the
// presses that come too soon after it.
class PressGuard {
public:
    // Whether a press at at_ms (ms on the event clock) comes within PRESS_GUARD_MS of the last
    // screen change; a press without a time is never dropped.
    bool drops(std::optional<std::uint64_t> at_ms) const;
    // A press or a page button at at_ms took the screen from `before` to `after`; the time is
    // kept when that is a new screen that takes presses.
    void note(std::optional<std::uint64_t> at_ms, const ScreenMark& before, const ScreenMark& after);

private:
    // When a pointer press or a page button last changed the screen (event clock, ms).
    std::optional<std::uint64_t> changed_screen_at_;
};
