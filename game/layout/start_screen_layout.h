#pragma once

// Where the start screen's carer's controls lie: the flow hit-tests on it and the screens draw on it.

#include "shared/rect.h"

// The start screen's 결과 보기 button at the top right of a surface this wide, above the title's
// line and out of the way of a player who touches the screen to start, as tall as a finger needs.
constexpr Rect results_button_rect(int width) { return Rect{width - 36 - 260, 18, 260, 72}; }

// The gap between that button and the line under it about the results.
inline constexpr int RESULTS_LINE_GAP = 8;
