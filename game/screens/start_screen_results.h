#pragma once

// The start screen's 결과 보기: its button at the top right and its line under it.

#include "game/flow/frame_view.h"
#include "game/screens/ui.h"

// Draws the 결과 보기 button (results_button_rect) when the view offers it, and the line about
// the results when there is one.
void draw_menu_results(UIRenderer& renderer, const FrameView& view);
