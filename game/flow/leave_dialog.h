#pragma once

// The 메인으로 dialog's two buttons as the flow knows them: which one a press lands on and
// where the keyboard goes between them.

#include <optional>

// The dialog's buttons: 계속하기 goes back to the card, 그만하기 ends the game.
enum class LeaveChoice { KeepPlaying, Stop };

// The other button: with two buttons every move of the keyboard goes there.
LeaveChoice other_leave_choice(LeaveChoice choice);
// The button under a press at (x, y) of a width x height surface; none off both buttons.
std::optional<LeaveChoice> leave_choice_at(int x, int y, int width, int height);
