// The guard on double presses.
#include "game/flow/press_guard.h"

#include "game/content/constants.h"
#include "shared/event_time.h"

bool PressGuard::drops(std::optional<std::uint64_t> at_ms) const {
    return at_ms && changed_screen_at_ && event_time_within(*at_ms, *changed_screen_at_, PRESS_GUARD_MS);
}

void PressGuard::note(std::optional<std::uint64_t> at_ms, const ScreenMark& before, const ScreenMark& after) {
    // An answer only brings the message, which takes no press; the next trial comes after it,
    // later than any double press. The 메인으로 dialog opening or closing over the message is a
    // new screen all the same.
    const bool dialog_changed = after.leave_dialog != before.leave_dialog;
    if (at_ms && after != before && (after.state != GameState::Feedback || dialog_changed)) changed_screen_at_ = at_ms;
}
