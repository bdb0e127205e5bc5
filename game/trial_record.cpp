#include "game/trial_record.h"

const std::vector<std::string>& TRIAL_LOG_COLUMNS() {
    static const std::vector<std::string> columns{
        "level", "question", "rule",    "previous_rule", "trials_since_switch", "color", "shape",
        "count", "chosen",   "chosen_match", "correct",  "error_type",          "rt_ms", "input"};
    return columns;
}

std::vector<std::string> trial_log_fields(const TrialRecord& record) {
    return {std::to_string(record.level),
            std::to_string(record.question),
            record.rule,
            record.previous_rule,
            record.trials_since_switch ? std::to_string(*record.trials_since_switch) : std::string(),
            record.card.color,
            record.card.shape,
            record.card.count,
            std::to_string(record.chosen),
            record.chosen_match,
            record.correct ? "1" : "0",
            record.error_type,
            record.rt_ms ? std::to_string(*record.rt_ms) : std::string(),
            record.input};
}

std::string shared_attribute(const Card& card, const Card& pile) {
    std::string shared = "none";
    int matches = 0;
    const std::pair<bool, const char*> attributes[] = {
        {card.color == pile.color, "color"}, {card.shape == pile.shape, "shape"}, {card.count == pile.count, "count"}};
    for (const auto& [same, name] : attributes) {
        if (!same) continue;
        shared = name;
        ++matches;
    }
    return matches <= 1 ? shared : std::string();
}

std::string error_type_of(bool correct, const std::string& chosen_match, const std::string& previous_rule) {
    if (correct) return {};
    if (!previous_rule.empty() && chosen_match == previous_rule) return "perseverative";
    if (chosen_match == "none") return "unique";
    return "other";
}

void TrialRecorder::reset() {
    last_rule_.clear();
    previous_rule_.clear();
    trials_since_switch_.reset();
}

TrialRecord TrialRecorder::record(const Trial& trial, const LevelInfo& info, int chosen, bool correct,
                                  std::optional<long long> rt_ms, const std::string& input) {
    // A change is a trial whose rule differs from the one answered just before it in the
    // session, whether or not a level ended in between.
    if (!last_rule_.empty() && trial.rule != last_rule_) {
        previous_rule_ = last_rule_;
        trials_since_switch_ = 0;
    } else if (trials_since_switch_) {
        ++*trials_since_switch_;
    }
    last_rule_ = trial.rule;

    TrialRecord record;
    record.level = info.level;
    record.question = info.question;
    record.rule = trial.rule;
    record.previous_rule = previous_rule_;
    record.trials_since_switch = trials_since_switch_;
    record.chosen = chosen;
    if (trial.card) {
        record.card = *trial.card;
        if (chosen >= 0 && chosen < static_cast<int>(trial.piles.size())) {
            record.chosen_match = shared_attribute(*trial.card, trial.piles[static_cast<std::size_t>(chosen)]);
        }
    }
    record.correct = correct;
    record.error_type = error_type_of(correct, record.chosen_match, record.previous_rule);
    record.rt_ms = rt_ms;
    record.input = input;
    return record;
}
