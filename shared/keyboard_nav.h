#pragma once

#include <optional>
#include <vector>


#include "shared/color.h"
#include "shared/rect.h"

// Declared only, so that this header does not pull SDL in.
struct SDL_Surface;

// The four arrow keys.
enum class ArrowKey { Left, Right, Up, Down };

// The index that gets the focus when an arrow key is pressed: the nearest item lying in the
// key's direction by centre, else the current one (the focus never wraps around).
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, ArrowKey key);
// The focus ring: the outline of rect grown by padding on every side.
void draw_rect_focus(SDL_Surface* surface, const Rect& rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);
