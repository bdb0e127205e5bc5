#pragma once

#include <cstdint>

// Event times are the event clock's milliseconds cut to 32 bits. Their difference, read as a
// signed 32-bit number, stays right across the cut while the two are less than 2^31 ms apart.

// How many ms `later` comes after `earlier`; negative when it comes before.
constexpr std::int32_t event_time_since(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

// Whether `at` comes less than `ms` after `start`, or before `start`.
constexpr bool event_time_within(std::uint32_t at, std::uint32_t start, std::int32_t ms) {
    return event_time_since(at, start) < ms;
}
