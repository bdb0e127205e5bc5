#pragma once

// The start screen's 이어서 하기 button, above the start prompt.

#include "game/flow/frame_view.h"
#include "game/screens/ui.h"

// Draws the 이어서 하기 button (resume_button_rect) when the view offers it.
void draw_menu_resume(UIRenderer& renderer, const FrameView& view);
