// The guard on double presses.
#include "game/flow/press_guard.h"

#include "game/content/constants.h"
#include "shared/event_time.h"

bool PressGuard::drops(std::optional<std::uint64_t> at_ms) const {
    return at_ms && changed_screen_at_ && event_time_within(*at_ms, *changed_screen_at_, PRESS_GUARD_MS);
}

void PressGuard::note(std::optional<std::uint64_t> at_ms, const ScreenMark& before, const ScreenMark& after) {
    // An answer only brings the message, which takes no press; the next trial comes after it,
    // later than any double press.
    if (at_ms && after != before && after.state != GameState::Feedback) changed_screen_at_ = at_ms;
}
