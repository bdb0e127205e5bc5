#include "game/report/card_sorting_measures.h"

#include <algorithm>

#include "game/content/levels.h"

namespace {

// What the measures need to know of one card beyond its row.
struct CardPlace {
    // The kind of the change whose run the card belongs to; nothing before the first change.
    std::optional<ChangeKind> kind;
    // The card is a change's own card.
    bool is_change = false;
    // Cards since the change (0 on the change's own card); nothing before the first change.
    std::optional<int> since;
    // The card starts a run (a change, or a rule that differs from the row before).
    bool starts_run = false;
};

std::vector<CardPlace> place_cards(const std::vector<TrialRecord>& trials) {
    std::vector<CardPlace> places;
    std::optional<ChangeKind> kind;
    std::optional<int> since;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        // A run also ends where the rule differs from the row before, so that a missing row
        // (a damaged line skipped by a reader) cannot join two runs.
        const bool new_run = i > 0 && t.rule != trials[i - 1].rule;
        CardPlace place;
        place.is_change = t.trials_since_switch == 0 || (new_run && !t.previous_rule.empty());
        place.starts_run = i == 0 || new_run || place.is_change;
        if (place.is_change) {
            kind = t.change_at_level_start.value_or(t.question == 1) ? ChangeKind::LevelStart : ChangeKind::InsideLevel;
            since = 0;
        } else if (since) {
            ++*since;
        }
        if (new_run && !place.is_change) {
            // A rule that differs with no change recorded: the cards that follow belong to no change.
            kind.reset();
            since.reset();
        }
        place.kind = kind;
        place.since = since;
        places.push_back(place);
    }
    return places;
}

ChangeMeasures measure_kind(const std::vector<TrialRecord>& trials, const std::vector<CardPlace>& places,
                            ChangeKind wanted) {
    ChangeMeasures m;
    std::vector<long long> after_correct, after_error, level_first;
    std::vector<int> trials_to_correct;
    int streak = 0;
    // The open change has had no right answer yet.
    bool awaiting_correct = false;
    const auto close_change = [&](bool run_over) {
        if (!awaiting_correct) return;
        ++(run_over ? m.unsolved_changes : m.censored_changes);
        awaiting_correct = false;
    };

    for (std::size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        const CardPlace& place = places[i];
        if (place.starts_run) {
            close_change(true);
            streak = 0;
        }
        if (wanted != ChangeKind::Any && place.kind != wanted) continue;
        if (place.is_change) {
            ++m.changes;
            awaiting_correct = true;
        }
        // A press made before the card was shown was no answer to it.
        if (!t.rt_ms) continue;

        ++m.trials;
        if (streak >= SET_MAINTENANCE_STREAK) ++m.set_maintenance_opportunities;
        if (place.since) {
            Tally& tally = m.recovery[static_cast<std::size_t>(std::min(*place.since, RECOVERY_POSITIONS - 1))];
            ++tally.cards;
            tally.correct += t.correct ? 1 : 0;
        }
        const TrialRecord* before = i > 0 ? &trials[i - 1] : nullptr;
        if (t.correct) {
            ++m.correct;
            ++streak;
            if (awaiting_correct) {
                trials_to_correct.push_back(place.since.value_or(0) + 1);
                ++m.solved_changes;
                awaiting_correct = false;
            }
        } else {
            if (streak >= SET_MAINTENANCE_STREAK) ++m.failures_to_maintain_set;
            streak = 0;
            if (place.since == 0) {
                ++m.first_card_errors;
            } else if (!t.previous_rule.empty() && t.chosen_match == t.previous_rule) {
                ++m.perseverative_errors;
            } else if (t.chosen_match == "none") {
                ++m.unique_errors;
            } else {
                ++m.other_errors;
            }
            if (before != nullptr && t.chosen_match != "none" && t.chosen_match == before->chosen_match) {
                ++m.nelson_perseverative_errors;
            }
        }
        if (t.question == 1) {
            level_first.push_back(*t.rt_ms);
        } else if (before != nullptr) {
            (before->correct ? after_correct : after_error).push_back(*t.rt_ms);
        }
    }
    // The session ended: a change still waiting was cut short unless its planned run was over.
    if (!trials.empty()) close_change(ends_planned_run(trials.back().level, trials.back().question));

    if (m.trials > 0) m.accuracy = static_cast<double>(m.correct) / m.trials;
    if (!trials_to_correct.empty()) {
        double sum = 0;
        for (int n : trials_to_correct) sum += n;
        m.mean_trials_to_first_correct = sum / static_cast<double>(trials_to_correct.size());
    }
    m.median_rt_after_correct_ms = median(std::move(after_correct));
    m.median_rt_after_error_ms = median(std::move(after_error));
    m.median_rt_level_first_ms = median(std::move(level_first));
    return m;
}

}  // namespace

std::optional<double> Tally::rate() const {
    if (cards == 0) return std::nullopt;
    return static_cast<double>(correct) / cards;
}

const ChangeMeasures& SessionMeasures::of(ChangeKind kind) const {
    switch (kind) {
    case ChangeKind::InsideLevel: return inside_level;
    case ChangeKind::LevelStart: return level_start;
    default: return all;
    }
}

bool ends_planned_run(int level, int question) {
    const LevelConfig config = get_level_config(level - 1);
    return config.run_length > 0 && question % config.run_length == 0;
}

std::optional<double> median(std::vector<long long> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return static_cast<double>(values[middle]);
    return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2.0;
}

SessionMeasures measure_session(const std::vector<TrialRecord>& trials) {
    const std::vector<CardPlace> places = place_cards(trials);
    SessionMeasures m;
    m.all = measure_kind(trials, places, ChangeKind::Any);
    m.inside_level = measure_kind(trials, places, ChangeKind::InsideLevel);
    m.level_start = measure_kind(trials, places, ChangeKind::LevelStart);
    for (const TrialRecord& t : trials) m.early_presses += t.rt_ms ? 0 : 1;
    return m;
}
