#pragma once

// Where the start screen's carer's controls lie: the flow hit-tests on it and the screens draw on it.

#include "shared/rect.h"

// The start screen's 결과 보기 button at the top right of a surface this wide, above the title's
// line and out of the way of a player who touches the screen to start, as tall as a finger needs.
constexpr Rect results_button_rect(int width) { return Rect{width - 36 - 260, 18, 260, 72}; }

// The height of the start prompt's line (화면을 눌러 시작하세요), from the surface's bottom.
inline constexpr int START_PROMPT_FROM_BOTTOM = 170;

// The gap on each side of the surface's centre between the start prompt and the 이어서 하기 button.
inline constexpr int RESUME_BUTTON_GAP = 20;

// The start screen's 이어서 하기 button on a surface of this size: on the start prompt's line, just
// right of the centre (the prompt stands left of it), as wide as its longest label needs and clear
// of the line under it.
constexpr Rect resume_button_rect(int width, int height) {
    return Rect{width / 2 + RESUME_BUTTON_GAP, height - START_PROMPT_FROM_BOTTOM - 35, 420, 70};
}

// The gap between that button and the line under it about the results.
inline constexpr int RESULTS_LINE_GAP = 8;
