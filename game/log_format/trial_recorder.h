// The turning of one session's answers into trial-log records, following its rule changes.
#pragma once

#include <optional>
#include <string>

#include "game/content/level_provider.h"
#include "game/content/levels.h"
#include "game/log_format/trial_record.h"

// Follows the rule changes of one session and turns each answer into a record.
class TrialRecorder {
public:
    // Forgets the rules seen: a new session has had no change yet.
    void reset();
    // The record of an answer to `trial` in `session` (the three leading columns are left for
    // the logger).
    TrialRecord record(const Trial& trial, const LevelInfo& info, int chosen, bool correct,
                       std::optional<long long> rt_ms, const std::string& input, const TrialSession& session);

private:
    // The rule of the answer recorded last; empty at the session's start.
    std::string last_rule_;
    // The rule before the latest change, copied into each record.
    std::string previous_rule_;
    // Trials since the latest change; empty until the session's first change.
    std::optional<int> trials_since_switch_;
    // The level of the session's first answer, which is the level it started at; 0 before it.
    int start_level_ = 0;
};
