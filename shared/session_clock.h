// The clocks that a session logger reads, so that tests can pass a fake one.
#pragma once

#include <chrono>

#include "shared/local_date_time.h"

// Where the logger reads the time; tests pass a fake.
class SessionClock {
public:
    // Lets the logger own a fake clock through this base.
    virtual ~SessionClock() = default;
    // The local wall-clock time, for the two timestamps of a row.
    virtual LocalDateTime local_now() = 0;
    // A clock that never jumps, for the duration.
    virtual std::chrono::steady_clock::time_point monotonic_now() = 0;
};
