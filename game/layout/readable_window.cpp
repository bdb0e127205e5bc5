// The smallest window that keeps the type readable.
#include "game/layout/readable_window.h"

#include <algorithm>

std::pair<int, int> readable_window_minimum(int surface_w, int surface_h, int smallest_type) {
    const int type = std::max(1, smallest_type);
    const int height = (surface_h * MIN_SHOWN_TYPE_SIZE + type - 1) / type;
    // Wide enough that the picture fitted into the window takes the whole height.
    const int width = (height * surface_w + surface_h - 1) / std::max(1, surface_h);
    return {width, height};
}
