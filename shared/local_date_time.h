#pragma once

#include <optional>
#include <string>
#include <string_view>

// A local calendar date and time, to the second.
struct LocalDateTime {
    // The calendar date and the time of day (these six together), month and day from 1.
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // YYYY-MM-DDTHH:MM:SS.
    std::string iso() const;
};

// The time that iso() wrote: six numbers in decimal digits at fixed places; nothing for any
// other text. The numbers are taken as they stand, not checked against the calendar.
std::optional<LocalDateTime> parse_local_date_time(std::string_view text);

// Whether text has parse_local_date_time's form with every part in its range: year from 1,
// month 1-12, a day that the month has (29 February in leap years only), hour 0-23, minute 0-59,
// second 0-60.
bool is_local_date_time(std::string_view text);
