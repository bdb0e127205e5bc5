#include "report/card_sorting_measures.h"

#include <algorithm>
#include <cmath>

#include "game/content/levels.h"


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

namespace {

// Whether this 1-based question is its 1-based level's last: however its runs fall, a level keeps
// its number of questions, so a run still open there was over.
bool ends_level(int level, int question) {
    const LevelConfig config = get_level_config(level - 1);
    return config.runs * config.run_length > 0 && question == config.runs * config.run_length;
}

// The within-person SD of one whole game's value, in the order of the Headline values, as
// bench/reference_players_bench.cpp prints it: 2,000 test-retest pairs of games for each of the
// five reference players, the five within-pair variances pooled.
constexpr std::array<double, HEADLINES.size()> HEADLINE_SD{0.0287, 0.0277, 0.0207, 4.5138, 4.6913, 0.1396};

std::optional<double> share(int part, int whole) {
    if (whole == 0) return std::nullopt;
    return static_cast<double>(part) / whole;
}

}  // namespace

std::optional<double> headline_value(const ChangeMeasures& m, Headline measure) {
    switch (measure) {
    case Headline::Accuracy: return m.accuracy;
    case Headline::PerseverativeShare: {
        int cards = 0;
        for (std::size_t p = 1; p < m.recovery.size(); ++p) cards += m.recovery[p].cards;
        return share(m.perseverative_errors, cards);
    }
    case Headline::LoseStay: return m.lose_stay_rate;
    case Headline::NelsonErrors: return m.nelson_perseverative_errors;
    case Headline::PersistedPrinciple: return m.persisted_principle_errors;
    case Headline::TrialsToFirstCorrect: return m.mean_trials_to_first_correct;
    }
    return std::nullopt;
}

Precision headline_precision(Headline measure) {
    const double sd = HEADLINE_SD[static_cast<std::size_t>(measure)];
    return {sd, 1.96 * std::sqrt(2.0) * sd};
}

bool headline_is_share(Headline measure) {
    return measure == Headline::Accuracy || measure == Headline::PerseverativeShare || measure == Headline::LoseStay;
}

std::optional<double> median(std::vector<long long> values) {
    if (values.empty()) return std::nullopt;
    // The middle value, and for an even count the largest one below it: no whole sort.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return static_cast<double>(*middle);
    const long long below = *std::max_element(values.begin(), middle);
    return (static_cast<double>(below) + static_cast<double>(*middle)) / 2.0;
}

SessionMeasures measure_session(const std::vector<TrialRecord>& trials) {
    SessionMeasurer measurer;
    for (const TrialRecord& t : trials) measurer.add(t);
    return measurer.finish();
}

void SessionMeasurer::close_change(KindState& state, bool run_over, int run_cards) {
    if (!state.awaiting_correct) return;
    if (run_over) {
        ++state.m.unsolved_changes;
        // The right answer would have come on the card after the run at the earliest.
        state.to_correct_sum += run_cards + 1;
    } else {
        ++state.m.censored_changes;
    }
    state.awaiting_correct = false;
}

void SessionMeasurer::add(const TrialRecord& t) {
    // A run also ends where the rule differs from the row before, so that a missing row
    // (a damaged line skipped by a reader) cannot join two runs.
    const bool new_run = any_ && t.rule != previous_rule_;
    const bool is_change = t.trials_since_switch == 0 || (new_run && !t.previous_rule.empty());
    const bool starts_run = !any_ || new_run || is_change;
    // The cards of the run that this answer may close, the unanswered ones included.
    const int run_cards = since_.value_or(0) + 1;
    if (is_change) {
        kind_ = t.change_at_level_start.value_or(t.question == 1) ? ChangeKind::LevelStart : ChangeKind::InsideLevel;
        since_ = 0;
    } else if (since_) {
        ++*since_;
    }
    if (new_run && !is_change) {
        // A rule that differs with no change recorded: the cards that follow belong to no change.
        kind_.reset();
        since_.reset();
    }

    constexpr ChangeKind KINDS[] = {ChangeKind::Any, ChangeKind::InsideLevel, ChangeKind::LevelStart};
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        KindState& state = kinds_[k];
        ChangeMeasures& m = state.m;
        if (starts_run) {
            close_change(state, true, run_cards);
            state.streak = 0;
        }
        if (KINDS[k] != ChangeKind::Any && kind_ != KINDS[k]) continue;
        if (is_change) {
            ++m.changes;
            state.awaiting_correct = true;
        }
        // A press made before the card was shown was no answer to it.
        if (!t.rt_ms) continue;

        // Stays and shifts pair this answer with the one before, both made with the card shown;
        // an answer before on the pile that shares nothing had no attribute to keep or leave.
        if (any_ && previous_counted_ && previous_match_ != "none" && !previous_match_.empty()) {
            const bool stays = t.chosen_match == previous_match_;
            if (previous_correct_) {
                ++m.wins;
                m.win_stays += stays ? 1 : 0;
            } else {
                ++m.losses;
                m.lose_stays += stays ? 1 : 0;
            }
        }

        ++m.trials;
        if (state.streak >= SET_MAINTENANCE_STREAK) ++m.set_maintenance_opportunities;
        if (since_) {
            Tally& tally = m.recovery[static_cast<std::size_t>(std::min(*since_, RECOVERY_POSITIONS - 1))];
            ++tally.cards;
            tally.correct += t.correct ? 1 : 0;
        }
        if (t.correct) {
            ++m.correct;
            ++state.streak;
            if (state.awaiting_correct) {
                state.to_correct_sum += since_.value_or(0) + 1;
                ++m.solved_changes;
                state.awaiting_correct = false;
            }
        } else {
            if (state.streak >= SET_MAINTENANCE_STREAK) ++m.failures_to_maintain_set;
            state.streak = 0;
            if (since_ == 0) {
                ++m.first_card_errors;
            } else if (!t.previous_rule.empty() && t.chosen_match == t.previous_rule) {
                ++m.perseverative_errors;
            } else if (t.chosen_match == "none") {
                ++m.unique_errors;
            } else {
                ++m.other_errors;
            }
            // No player can foresee a change's first card, so none of its errors is perseverative.
            const bool first_card = since_ == 0;
            const bool on_attribute = t.chosen_match != "none" && !t.chosen_match.empty();
            if (!first_card && on_attribute && any_ && t.chosen_match == previous_match_) {
                ++m.nelson_perseverative_errors;
            }
            if (!first_card && on_attribute && t.chosen_match == persisted_) ++m.persisted_principle_errors;
        }
        if (t.question == 1) {
            state.level_first.push_back(*t.rt_ms);
        } else if (any_) {
            (previous_correct_ ? state.after_correct : state.after_error).push_back(*t.rt_ms);
        }
    }
    early_presses_ += t.rt_ms ? 0 : 1;
    // After a wrong answer the player is taken to sort by the attribute of the pile chosen.
    if (t.rt_ms && !t.correct && t.chosen_match != "none" && !t.chosen_match.empty()) persisted_ = t.chosen_match;
    any_ = true;
    previous_counted_ = t.rt_ms.has_value();
    previous_rule_ = t.rule;
    previous_match_ = t.chosen_match;
    previous_correct_ = t.correct;
    last_level_ = t.level;
    last_question_ = t.question;
}

SessionMeasures SessionMeasurer::finish() const {
    std::array<ChangeMeasures, 3> done;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        KindState state = kinds_[k];
        // The session ended: a change still waiting was cut short unless its run was over with its level.
        if (any_) close_change(state, ends_level(last_level_, last_question_), since_.value_or(0) + 1);
        ChangeMeasures& m = state.m;
        if (m.trials > 0) m.accuracy = static_cast<double>(m.correct) / m.trials;
        const int counted_changes = m.solved_changes + m.unsolved_changes;
        if (counted_changes > 0) m.mean_trials_to_first_correct = state.to_correct_sum / counted_changes;
        m.win_stay_rate = share(m.win_stays, m.wins);
        m.lose_stay_rate = share(m.lose_stays, m.losses);
        m.lose_shift_rate = share(m.losses - m.lose_stays, m.losses);
        m.median_rt_after_correct_ms = median(std::move(state.after_correct));
        m.median_rt_after_error_ms = median(std::move(state.after_error));
        m.median_rt_level_first_ms = median(std::move(state.level_first));
        done[k] = m;
    }
    SessionMeasures measures;
    measures.all = done[0];
    measures.inside_level = done[1];
    measures.level_start = done[2];
    measures.early_presses = early_presses_;
    return measures;
}
