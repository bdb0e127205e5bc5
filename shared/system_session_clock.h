// The system's wall clock and monotonic clock as a SessionClock.
#pragma once

#include <chrono>

#include "shared/local_date_time.h"
#include "shared/session_clock.h"

// The system's clocks.
class SystemSessionClock : public SessionClock {
public:
    // The time of day in the system's time zone, to the second.
    LocalDateTime local_now() override;
    // The steady clock, which no change of the wall clock moves.
    std::chrono::steady_clock::time_point monotonic_now() override;
};
