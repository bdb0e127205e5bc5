#include "game/card_sorting_measures.h"

#include <algorithm>

std::optional<double> median(std::vector<long long> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return static_cast<double>(values[middle]);
    return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2.0;
}

SessionMeasures measure_session(const std::vector<TrialRecord>& trials) {
    SessionMeasures m;
    std::vector<long long> switch_times;
    std::vector<long long> later_times;
    std::vector<int> trials_to_correct;
    int streak = 0;
    // The open run began with a rule change and has had no right answer yet.
    bool awaiting_correct = false;
    const TrialRecord* before = nullptr;

    for (const TrialRecord& t : trials) {
        // A run also ends where the rule differs from the row before, so that a missing row
        // (a damaged line skipped by a reader) cannot join two runs.
        const bool new_run = before != nullptr && t.rule != before->rule;
        const bool is_change = t.trials_since_switch == 0 || (new_run && !t.previous_rule.empty());
        if (new_run || is_change) {
            streak = 0;
            if (awaiting_correct) ++m.changes_without_correct;
            awaiting_correct = false;
        }
        if (is_change) {
            ++m.rule_changes;
            awaiting_correct = true;
        }

        ++m.trials;
        if (t.correct) {
            ++m.correct;
            ++streak;
            if (awaiting_correct) {
                trials_to_correct.push_back(t.trials_since_switch.value_or(0) + 1);
                awaiting_correct = false;
            }
        } else {
            if (t.error_type == "perseverative") ++m.perseverative_errors;
            else if (t.error_type == "unique") ++m.unique_errors;
            else ++m.other_errors;
            if (streak >= SET_MAINTENANCE_STREAK) ++m.failures_to_maintain_set;
            streak = 0;
        }

        if (t.rt_ms && t.trials_since_switch) {
            (*t.trials_since_switch == 0 ? switch_times : later_times).push_back(*t.rt_ms);
        }
        before = &t;
    }
    if (awaiting_correct) ++m.changes_without_correct;

    if (m.trials > 0) m.accuracy = static_cast<double>(m.correct) / m.trials;
    if (!trials_to_correct.empty()) {
        double sum = 0;
        for (int n : trials_to_correct) sum += n;
        m.mean_trials_to_first_correct = sum / static_cast<double>(trials_to_correct.size());
    }
    m.median_rt_switch_ms = median(std::move(switch_times));
    m.median_rt_later_ms = median(std::move(later_times));
    return m;
}
