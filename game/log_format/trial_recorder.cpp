// Each answer of a session made into its trial-log record, the rule changes followed as they come.
#include "game/log_format/trial_recorder.h"

#include "game/content/card_mode.h"

void TrialRecorder::reset() {
    last_rule_.clear();
    previous_rule_.clear();
    trials_since_switch_.reset();
    start_level_ = 0;
}

TrialRecord TrialRecorder::record(const Trial& trial, const LevelInfo& info, int chosen, bool correct,
                                  std::optional<long long> rt_ms, const std::string& input,
                                  const TrialSession& session) {
    // A change is a trial whose rule differs from the one answered just before it in the
    // session, whether or not a level ended in between.
    if (!last_rule_.empty() && trial.rule != last_rule_) {
        previous_rule_ = last_rule_;
        trials_since_switch_ = 0;
    } else if (trials_since_switch_) {
        ++*trials_since_switch_;
    }
    last_rule_ = trial.rule;
    // A session answers from its first level on, so its first answer's level is where it started.
    if (start_level_ == 0) start_level_ = info.level;

    TrialRecord record;
    static_cast<TrialSession&>(record) = session;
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
    record.correct_pile = trial.correct_index;
    // A change on a level's first question came as the level started; any other came inside it.
    if (record.trials_since_switch == 0) record.change_at_level_start = info.question == 1;
    // A trial whose card is a picture was shown in the picture mode.
    record.card_mode = card_mode_name(trial.image.empty() ? CardMode::Words : CardMode::Pictures);
    record.start_level = start_level_;
    return record;
}
