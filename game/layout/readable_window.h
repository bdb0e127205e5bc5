#pragma once

// The smallest window that still shows the game's type large enough to read.

#include <utility>

// Type shown smaller than this many window pixels is hard to read, and Hangul's strokes run
// together (점수 reads as 집수).
inline constexpr int MIN_SHOWN_TYPE_SIZE = 16;

// The smallest window inside (width, height) that shows a surface_w x surface_h surface scaled to
// fit at its shape with its smallest type, smallest_type surface pixels high, at
// MIN_SHOWN_TYPE_SIZE or more.
std::pair<int, int> readable_window_minimum(int surface_w, int surface_h, int smallest_type);
