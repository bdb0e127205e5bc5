#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "report/report_page.h"
#include "support/log_texts.h"

// Many sessions: the charts show a point per week, or per month when the weeks are too many; the
// tables show the newest sessions one by one and sum the older ones by month.
TEST(MeasureTables, many_sessions_are_charted_by_week_or_month_and_the_older_ones_summed_by_month) {
    // 70 sessions of a whole first level's ten right answers, `step` days apart from Monday 2024-01-01.
    const auto sessions_every = [](int step) {
        std::string text = TRIAL_HEADER;
        for (int i = 0; i < 70; ++i) {
            char start[64];
            std::tm day{};
            day.tm_year = 124;
            day.tm_mday = 1 + i * step;
            day.tm_hour = 12;
            std::mktime(&day);
            std::snprintf(start, sizeof start, "%04d-%02d-%02dT10:00:00,1,", day.tm_year + 1900, day.tm_mon + 1,
                          day.tm_mday);
            text += v1_rows(std::string(start, 19), 1, 10);
        }
        return text;
    };
    // Daily: ten weeks. Weekly: 70 weeks, 2024-01 to 2025-04, so 16 months.
    for (const auto& [step, points] : std::vector<std::pair<int, std::size_t>>{{1, 10}, {7, 16}}) {
        SCOPED_TRACE(step);
        const std::string html = build_report_html("", sessions_every(step));
        EXPECT_EQ(count_of(html, "class=\"mark-period\""), points);
        EXPECT_EQ(count_of(html, "class=\"mark-completed\"") + count_of(html, "class=\"mark-stopped\""), 0u);
        EXPECT_NE(html.find("회차 70개, 카드 700장"), std::string::npos);
    }
    // The 20 oldest daily sessions fall in January: one month row after 50 rows and 100 rows.
    const std::string daily = build_report_html("", sessions_every(1));
    EXPECT_EQ(count_of(daily, "<tr><td>"), 50u + 100u + 1u);
    EXPECT_NE(daily.find("<tr><td>2024-01</td><td>20 (0)</td><td>200</td><td>100% (200)</td><td>0</td></tr>"),
              std::string::npos);
}
