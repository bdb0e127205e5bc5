#pragma once

// The trial screen drawn from its view: the heads-up bar, the board with the card and the
// options with the focus ring (or a level study screen in place of the board and the options).

#include "game/flow/frame_view.h"
#include "game/screens/trial_canvas.h"

// Draws the trial screen of `view` with the canvas's parts.
void draw_trial_screen(const TrialCanvas& canvas, const TrialView& view);
