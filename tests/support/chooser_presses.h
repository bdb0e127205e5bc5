#pragma once

// The player chooser on the game's screen, its buttons, and deliberate presses on them.

#include <algorithm>
#include <stdexcept>

#include "game/content/constants.h"
#include "game/flow/player_chooser.h"
#include "support/game_fixture.h"

// The chooser on the screen now; fails the test when it is not there.
inline const ChooserView& chooser(GameHarness& h) {
    const auto& view = h.game().drawn_frame().chooser;
    if (!view) throw std::logic_error("no chooser on the screen");
    return *view;
}

// The chooser's first button that does `action`.
inline const ChooserButton& button(GameHarness& h, ChooserAction action) {
    const auto& buttons = chooser(h).buttons;
    const auto hit = std::find_if(buttons.begin(), buttons.end(), [&](const ChooserButton& b) { return b.action == action; });
    if (hit == buttons.end()) throw std::logic_error("no such button on the chooser");
    return *hit;
}

// A deliberate press at the button's centre, past the guard on double presses, and one frame.
inline void press(GameHarness& h, const Rect& rect) {
    advance_event_clock(PRESS_GUARD_MS);
    push_click(rect.centerx(), rect.centery());
    h.frames();
}
