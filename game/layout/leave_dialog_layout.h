#pragma once

// Where the 메인으로 dialog lies over a level: its panel and its two buttons, side by side. The
// flow hit-tests on it and the screens draw on it.

#include "shared/rect.h"

// The dialog's panel and its buttons, 계속하기 on the left (where the keyboard starts) and
// 그만하기 on the right.
struct LeaveDialogLayout {
    Rect panel;
    Rect keep_playing;
    Rect stop;
};

// The buttons are as tall as a pile, wide apart enough that a finger meant for one never
// lands on the other.
inline constexpr int LEAVE_DIALOG_WIDTH = 760;
inline constexpr int LEAVE_DIALOG_HEIGHT = 400;
inline constexpr int LEAVE_BUTTON_WIDTH = 300;
inline constexpr int LEAVE_BUTTON_HEIGHT = 126;
inline constexpr int LEAVE_BUTTON_GAP = 64;
inline constexpr int LEAVE_BUTTON_BOTTOM_MARGIN = 56;
// The title's centre below the panel's top edge.
inline constexpr int LEAVE_TITLE_DROP = 110;

// The dialog centred on a width x height surface.
constexpr LeaveDialogLayout leave_dialog_layout(int width, int height) {
    const Rect panel = place_rect(LEAVE_DIALOG_WIDTH, LEAVE_DIALOG_HEIGHT, Anchor::Center, width / 2, height / 2);
    const int top = panel.bottom() - LEAVE_BUTTON_BOTTOM_MARGIN - LEAVE_BUTTON_HEIGHT;
    const int left = panel.centerx() - LEAVE_BUTTON_GAP / 2 - LEAVE_BUTTON_WIDTH;
    return {panel, Rect{left, top, LEAVE_BUTTON_WIDTH, LEAVE_BUTTON_HEIGHT},
            Rect{panel.centerx() + LEAVE_BUTTON_GAP / 2, top, LEAVE_BUTTON_WIDTH, LEAVE_BUTTON_HEIGHT}};
}
