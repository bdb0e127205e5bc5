// The system's clocks: the local time is today's, and the steady clock never goes back.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "shared/system_session_clock.h"

// Only year and month are compared with the C library's local time, so a second or an hour passing
// between the two reads does no harm.
TEST(SystemSessionClock, local_time_is_the_systems_and_the_steady_clock_never_goes_back) {
    SystemSessionClock clock;
    const std::time_t now = std::time(nullptr);
    // Copied at once, because localtime returns shared storage that a later call may overwrite.
    const std::tm parts = *std::localtime(&now);
    const LocalDateTime local = clock.local_now();
    EXPECT_EQ(local.year, parts.tm_year + 1900);
    EXPECT_EQ(local.month, parts.tm_mon + 1);
    EXPECT_GE(local.hour, 0);
    EXPECT_LE(local.hour, 23);
    EXPECT_LE(local.second, 60);

    const auto first = clock.monotonic_now();
    const auto second = clock.monotonic_now();
    // Equal readings are allowed, since both calls may fall within one tick.
    EXPECT_LE(first, second);
    EXPECT_LE(std::chrono::steady_clock::now() - second, std::chrono::seconds(1));
}
