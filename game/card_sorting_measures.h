#pragma once

#include <optional>
#include <vector>

#include "game/trial_record.h"

// An error that follows at least this many right answers in a row within one run is a
// failure to maintain set.
inline constexpr int SET_MAINTENANCE_STREAK = 3;

// The card-sorting measures of one session.
struct SessionMeasures {
    int trials = 0;
    int correct = 0;
    // correct / trials; nothing without trials.
    std::optional<double> accuracy;
    int perseverative_errors = 0;
    int other_errors = 0;
    int unique_errors = 0;
    int failures_to_maintain_set = 0;
    // Trials on which the rule changed.
    int rule_changes = 0;
    // Changes whose run ended (or the session ended) before a right answer.
    int changes_without_correct = 0;
    // Mean over the other changes of the trials from the change to the first right answer,
    // both counted (1: the first trial under the new rule was right).
    std::optional<double> mean_trials_to_first_correct;
    // Median response times of the trials of a change and of the trials after them.
    std::optional<double> median_rt_switch_ms;
    std::optional<double> median_rt_later_ms;
};

// The measures of one session's answers, given in the order they were answered.
SessionMeasures measure_session(const std::vector<TrialRecord>& trials);

// The middle value (the mean of the two middle ones for an even count); nothing when empty.
std::optional<double> median(std::vector<long long> values);
