// The 메인으로 dialog's buttons: the keyboard's move between them and the hit test of a press.
#include "game/flow/leave_dialog.h"

#include "game/layout/leave_dialog_layout.h"

LeaveChoice other_leave_choice(LeaveChoice choice) {
    return choice == LeaveChoice::KeepPlaying ? LeaveChoice::Stop : LeaveChoice::KeepPlaying;
}

std::optional<LeaveChoice> leave_choice_at(int x, int y, int width, int height) {
    const LeaveDialogLayout layout = leave_dialog_layout(width, height);
    if (layout.keep_playing.contains(x, y)) return LeaveChoice::KeepPlaying;
    if (layout.stop.contains(x, y)) return LeaveChoice::Stop;
    return std::nullopt;
}
