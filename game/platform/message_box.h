#pragma once

// The system's message box for a line the carer must see before the program ends, where a
// display can show one.

#include <string>

// Shows `text` under `title` in the system's message box and waits for it to be closed; false,
// with nothing shown, where no display can take one (no display at all, or SDL's dummy and
// offscreen drivers), so a run from a script or a test never waits on it.
bool show_message_box_on_display(const std::string& title, const std::string& text);
