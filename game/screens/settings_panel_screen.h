#pragma once

// The start screen's 설정: its button beside 결과 보기 and, when open, the panel of the carer's
// switches over the start screen.

#include "game/flow/frame_view.h"
#include "game/screens/ui.h"

// Where a switch row draws its sliding track: at the row's right end, its middle on the row's.
Rect settings_switch_track(const Rect& row);
// Draws the 설정 button (settings_button_rect) when the view offers it, and the panel when it shows.
void draw_menu_settings(UIRenderer& renderer, const FrameView& view);
