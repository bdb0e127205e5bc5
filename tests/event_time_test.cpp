// SDL's 32-bit event stamps widened against the full event clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "shared/event_time.h"

// Event stamps are the clock cut to 32 bits: widened against the full clock they come back
// whole, before and after each wrap, and differences of weeks read right.
TEST(EventTime, stamps_widen_to_the_full_clock_across_the_wrap) {
    constexpr std::uint64_t wrap = 1ULL << 32;
    struct Case {
        std::uint32_t stamp;
        std::uint64_t now, full;
    };
    for (const Case& c : {Case{1000, 1500, 1000}, Case{1600, 1500, 1600}, Case{0xFFFFFF00u, wrap + 0x100, wrap - 0x100},
                          Case{0x100, wrap - 0x100, wrap + 0x100}, Case{5, 3 * wrap + 10, 3 * wrap + 5}}) {
        EXPECT_EQ(widen_event_time(c.stamp, c.now), c.full) << c.stamp << " at " << c.now;
    }
    EXPECT_EQ(event_time_since(1000 + wrap, 1000), static_cast<std::int64_t>(wrap));
    EXPECT_EQ(event_time_since(1000, 1500), -500);
    EXPECT_TRUE(event_time_within(1699, 1000, 700));
    EXPECT_FALSE(event_time_within(1700, 1000, 700));
    EXPECT_TRUE(event_time_within(999, 1000, 700));
    EXPECT_FALSE(event_time_within(1000 + (1ULL << 31), 1000, 700));
}
