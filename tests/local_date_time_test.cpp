// Local times written in ISO form, read back and checked for range.
#include <gtest/gtest.h>

#include <string>

#include "shared/local_date_time.h"

TEST(LocalDateTime, times_are_read_in_the_form_iso_writes_and_checked_for_range_apart) {
    const LocalDateTime time{2024, 3, 5, 9, 30, 5};
    const auto back = parse_local_date_time(time.iso());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->iso(), time.iso());
    struct Case {
        std::string text;
        bool parsed, plausible;
    };
    for (const Case& c : {Case{"2024-03-05T09:30:05", true, true}, Case{"2024-12-31T23:59:60", true, true},
                          Case{"2024-13-05T09:30:05", true, false}, Case{"2024-02-30T25:00:00", true, false},
                          Case{"0000-03-05T09:30:05", true, false}, Case{"2024-03-05 09:30:05", false, false},
                          Case{"2024-03-05T09:30:0x", false, false}, Case{"+024-03-05T09:30:05", false, false},
                          Case{"2024-03-05T09:30:05Z", false, false}, Case{"2026-02-31T10:00:00", true, false},
                          Case{"2024-02-29T10:00:00", true, true}, Case{"2023-02-29T10:00:00", true, false},
                          Case{"2100-02-29T10:00:00", true, false}, Case{"2000-02-29T10:00:00", true, true},
                          Case{"2024-04-31T10:00:00", true, false}, Case{"2024-04-30T10:00:00", true, true}}) {
        EXPECT_EQ(parse_local_date_time(c.text).has_value(), c.parsed) << c.text;
        EXPECT_EQ(is_local_date_time(c.text), c.plausible) << c.text;
    }
}
