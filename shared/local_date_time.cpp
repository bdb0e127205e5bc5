#include "shared/local_date_time.h"

#include <cstdio>

std::string LocalDateTime::iso() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return text;
}

std::optional<LocalDateTime> parse_local_date_time(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS: six numbers at fixed places.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int parts[6];
    const std::size_t at[6] = {0, 5, 8, 11, 14, 17};
    const std::size_t width[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        parts[i] = 0;
        for (const char c : text.substr(at[i], width[i])) {
            if (c < '0' || c > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    return LocalDateTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

namespace {

int days_in_month(int year, int month) {
    if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

}  // namespace

bool is_local_date_time(std::string_view text) {
    const auto time = parse_local_date_time(text);
    return time && time->year >= 1 && time->month >= 1 && time->month <= 12 && time->day >= 1 &&
           time->day <= days_in_month(time->year, time->month) && time->hour <= 23 && time->minute <= 59 &&
           time->second <= 60;
}
