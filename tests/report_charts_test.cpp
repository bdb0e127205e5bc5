/*
 * Checks that week_start turns an ISO date and time into the date of the Monday on or before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/report_charts.h"

TEST(ReportCharts, weeks_start_on_monday) {
    // Sunday 2024-03-03 goes back six days across the leap day, Monday midnight stays put, and
    // 2021-01-01 falls into the previous year.
    for (const auto& [iso, monday] : std::vector<std::pair<std::string, std::string>>{
             {"2024-03-05T09:30:05", "2024-03-04"}, {"2024-03-04T00:00:00", "2024-03-04"},
             {"2024-03-03T23:59:59", "2024-02-26"}, {"2021-01-01T10:00:00", "2020-12-28"},
             {"2024-02-29T10:00:00", "2024-02-26"}}) {
        EXPECT_EQ(week_start(iso), monday) << iso;
    }
}
