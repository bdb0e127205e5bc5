#pragma once

// Where the start screen's carer's controls lie: the flow hit-tests on it and the screens draw on it.

#include <algorithm>

#include "shared/rect.h"

// The start screen's 결과 보기 button at the top right of a surface this wide, above the title's
// line and out of the way of a player who touches the screen to start, as tall as a finger needs.
constexpr Rect results_button_rect(int width) { return Rect{width - 36 - 260, 18, 260, 72}; }

// The height of the start prompt's line (화면을 눌러 시작하세요), from the surface's bottom.
inline constexpr int START_PROMPT_FROM_BOTTOM = 170;

// The top of the band between 이용자 바꾸기 (which ends at 436) and the start prompt.
inline constexpr int RESUME_BAND_TOP = 446;

// The start screen's 이어서 하기 button on a surface of this size: centred in the free band above
// the start prompt, clear of 이용자 바꾸기 above it and of the prompt's line below it.
constexpr Rect resume_button_rect(int width, int height) {
    const int bottom = height - START_PROMPT_FROM_BOTTOM - 40;
    const int top = std::max(RESUME_BAND_TOP, bottom - 20 - 84);
    return Rect{width / 2 - 260, top, 520, std::min(84, bottom - top)};
}

// The gap between that button and the line under it about the results.
inline constexpr int RESULTS_LINE_GAP = 8;

// The start screen's 설정 button, left of 결과 보기 on its line, far from the player's start.
constexpr Rect settings_button_rect(int width) { return Rect{width - 36 - 260 - 24 - 200, 18, 200, 72}; }

// The 설정 panel's box, centred on a surface this size, wide enough for a switch's label and its state.
constexpr Rect settings_panel_rect(int width, int height) {
    // As wide as the surface is high: the type grows with the height, so the lines always fit.
    const int w = std::min(width - 80, std::max(900, height));
    return Rect{(width - w) / 2, (height - 560) / 2, w, 560};
}

// The panel's rows: the two switches (0, 1) one under the other, then 닫기 (2) at its foot.
constexpr Rect settings_row_rect(int width, int height, int row) {
    const Rect panel = settings_panel_rect(width, height);
    if (row >= 2) return Rect{panel.centerx() - 130, panel.bottom() - 110, 260, 80};
    return Rect{panel.x + 40, panel.y + 120 + row * 112, panel.w - 80, 96};
}
