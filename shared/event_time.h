#pragma once

#include <cstdint>

// SDL stamps each event with the event clock's milliseconds cut to 32 bits, which wrap every
// 49.7 days. Times are widened back to 64 bits against the clock's full reading, so that
// differences hold on a machine left on for weeks.

// The full time of a 32-bit event stamp read at `now` (the full clock): the time nearest to
// `now` whose low 32 bits are the stamp, which is right while the two are within 2^31 ms.
constexpr std::uint64_t widen_event_time(std::uint32_t stamp, std::uint64_t now) {
    const auto offset = static_cast<std::int32_t>(stamp - static_cast<std::uint32_t>(now));
    return now + static_cast<std::uint64_t>(static_cast<std::int64_t>(offset));
}

// How many ms `later` comes after `earlier`; negative when it comes before.
constexpr std::int64_t event_time_since(std::uint64_t later, std::uint64_t earlier) {
    return static_cast<std::int64_t>(later - earlier);
}

// Whether `at` comes less than `ms` after `start`, or before `start`.
constexpr bool event_time_within(std::uint64_t at, std::uint64_t start, std::int64_t ms) {
    return event_time_since(at, start) < ms;
}
