#pragma once

#include <optional>
#include <vector>

#include "game/trial_record.h"

// An error that follows at least this many right answers in a row within one run is a
// failure to maintain set.
inline constexpr int SET_MAINTENANCE_STREAK = 3;

// The card-sorting measures of one session.
struct SessionMeasures {
    // Answers counted in the session.
    int trials = 0;
    // Answers that were right.
    int correct = 0;
    // correct / trials; nothing without trials.
    std::optional<double> accuracy;
    // Errors that kept to the rule in force before the latest change.
    int perseverative_errors = 0;
    // Errors that were neither perseverative nor unique.
    int other_errors = 0;
    // Errors on the pile that shares nothing with the card.
    int unique_errors = 0;
    // Errors that broke a streak of at least SET_MAINTENANCE_STREAK right answers.
    int failures_to_maintain_set = 0;
    // Trials on which the rule changed.
    int rule_changes = 0;
    // Changes whose run ended (or the session ended) before a right answer.
    int changes_without_correct = 0;
    // Mean over the other changes of the trials from the change to the first right answer,
    // both counted (1: the first trial under the new rule was right).
    std::optional<double> mean_trials_to_first_correct;
    // Median response time of the trials on which the rule changed.
    std::optional<double> median_rt_switch_ms;
    // Median response time of the trials after a change (trials before the first change are left out).
    std::optional<double> median_rt_later_ms;
};

// The measures of one session's answers, given in the order they were answered.
SessionMeasures measure_session(const std::vector<TrialRecord>& trials);

// The middle value (the mean of the two middle ones for an even count); nothing when empty.
std::optional<double> median(std::vector<long long> values);
