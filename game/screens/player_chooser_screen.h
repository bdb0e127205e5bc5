#pragma once

#include <string>

#include "game/flow/frame_view.h"
#include "game/flow/player_chooser.h"
#include "game/screens/ui.h"

// The player chooser in place of the start screen: its heading, the line under it, its large
// buttons (or the new player's form) and the focus ring, in the renderer's fonts on its screen.
void draw_player_chooser(UIRenderer& renderer, const ChooserView& view);
// On the start screen, who plays, the 이용자 바꾸기 button (change_player_button_rect) with the
// chooser on, and the carer's line on a refused code, as the frame view has them.
void draw_menu_player(UIRenderer& renderer, const FrameView& view);
