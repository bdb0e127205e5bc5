#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "report/logs/trial_series.h"

namespace {

// Answer n of the session with the given id's last digit, as a version 2 row.
std::string v2_row(int id, int n) {
    return "2024-05-0" + std::to_string(id) + "T10:00:00,1," + std::to_string(n) + ",1," + std::to_string(n) +
           ",color,,,빨강,세모,2개,0,color,1,,850,mouse,3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6" + std::to_string(id) +
           ",1.0.0,linux," + std::to_string(900 * n) + ",0,\r\n";
}

std::string id_of(int id) { return "3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6" + std::to_string(id); }

}  // namespace

// Only the sessions asked for are kept, each answer once in trial order, across files.
TEST(TrialSeries, the_sessions_asked_for_come_back_card_by_card_in_trial_order) {
    const std::string first = v2_row(1, 2) + v2_row(2, 1) + v2_row(1, 1);
    const std::string second = v2_row(1, 3) + v2_row(1, 2) + v2_row(3, 1);
    const std::vector<LogSource> sources{{{}, first, 2}, {{}, second, 2}};
    const auto series = read_trial_series(sources, {id_of(1), id_of(3)});
    ASSERT_EQ(series.size(), 2u);
    std::vector<int> trials;
    for (const TrialRecord& row : series.at(id_of(1))) trials.push_back(row.trial);
    EXPECT_EQ(trials, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(series.at(id_of(3)).size(), 1u);
    EXPECT_TRUE(read_trial_series(sources, {}).empty());
}
