// The system's clocks: the local time of day and the steady clock.
#include "shared/system_session_clock.h"

#include <ctime>

LocalDateTime SystemSessionClock::local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
            parts.tm_sec};
}

std::chrono::steady_clock::time_point SystemSessionClock::monotonic_now() {
    return std::chrono::steady_clock::now();
}
