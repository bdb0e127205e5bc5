// Simulated players on the real level generator, whose games give the report its reference points.
#include "report/reference_players.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/content/random_source.h"
#include "game/log_format/trial_recorder.h"

namespace {


// The player who learns from the messages alone, optionally from the schedule as well or slowly;
// or who never learns (random, one attribute).
class SortingPlayer {
public:
    SortingPlayer(ReferencePlayer kind, RandomSource& random) : kind_(kind), random_(random) {}

    // The attribute ("color", "shape", "count" or "none") whose pile the player takes.
    std::string choose(int level_index, int question_index) {
        if (kind_ == ReferencePlayer::Random) {
            static const std::array<std::string, 4> all{"color", "shape", "count", "none"};
            return all[static_cast<std::size_t>(random_.below(4))];
        }
        const int run_length = get_level_config(level_index).run_length;
        if (kind_ == ReferencePlayer::ScheduleKnowing && question_index > 0 && question_index % run_length == 0 &&
            !current_.empty()) {
            // A run ends here: the next rule is another one, so the rule held so far is ruled out.
            ruled_out_ = {current_};
            current_.clear();
        }
        // At a level's start any rule may follow, the last one included: keeping it is as good as any.
        if (current_.empty()) current_ = pick();
        return current_;
    }

    // The message after the answer.
    void told(bool correct) {
        if (kind_ == ReferencePlayer::Random || kind_ == ReferencePlayer::OneAttribute) return;
        if (correct) {
            ruled_out_.clear();
            wrong_in_a_row_ = 0;
            return;
        }
        if (kind_ == ReferencePlayer::Perseverating && ++wrong_in_a_row_ < PERSEVERATING_CARDS) return;
        ruled_out_.push_back(current_);
        // Every attribute failed since the last right answer: the rule changed meanwhile.
        if (ruled_out_.size() >= DIMENSIONS.size()) ruled_out_ = {current_};
        current_ = pick();
    }

private:
    std::string pick() {
        std::vector<std::string> open;
        for (const std::string_view a : DIMENSIONS) {
            if (std::find(ruled_out_.begin(), ruled_out_.end(), a) == ruled_out_.end()) open.emplace_back(a);
        }
        return open[static_cast<std::size_t>(random_.below(static_cast<int>(open.size())))];
    }

    ReferencePlayer kind_;
    RandomSource& random_;
    // The attribute followed now; empty before the first answer.
    std::string current_;
    // Attributes that were wrong since the last right answer.
    std::vector<std::string> ruled_out_;
    // Wrong answers since the last right one (the perseverating player's count).
    int wrong_in_a_row_ = 0;
};

}  // namespace

std::vector<TrialRecord> play_reference_game(ReferencePlayer player, std::uint64_t plan_seed,
                                             std::uint64_t player_seed) {
    LevelManager levels(std::make_shared<EngineRandomSource>(plan_seed));
    EngineRandomSource player_random(player_seed);
    SortingPlayer sorter(player, player_random);
    TrialRecorder recorder;
    std::vector<TrialRecord> rows;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        levels.start_level(level);
        do {
            const Trial& trial = *levels.get_current_trial();
            const std::string wanted = sorter.choose(level, levels.current_trial_index);
            int chosen = 0;
            for (std::size_t j = 0; j < trial.piles.size(); ++j) {
                if (shared_attribute(*trial.card, trial.piles[j]) == wanted) chosen = static_cast<int>(j);
            }
            const bool correct = levels.check_answer(chosen);
            sorter.told(correct);
            TrialRecord row = recorder.record(trial, levels.get_level_info(), chosen, correct, 1000, "keyboard", {});
            row.trial = static_cast<int>(rows.size()) + 1;
            rows.push_back(std::move(row));
        } while (levels.next_trial());
    }
    return rows;
}

std::vector<SessionMeasures> reference_sessions(ReferencePlayer player, int games, std::uint64_t base_seed) {
    std::vector<SessionMeasures> sessions;
    for (int g = 0; g < games; ++g) {
        const std::uint64_t seed = base_seed + static_cast<std::uint64_t>(g);
        sessions.push_back(measure_session(play_reference_game(player, seed, seed * 7919 + 17)));
    }
    return sessions;
}

ReferenceMeans reference_means(ReferencePlayer player, int games, std::uint64_t base_seed) {
    ReferenceMeans means;
    Tally inside_first, start_first;
    std::array<Tally, RECOVERY_POSITIONS> recovery{};
    long long cards = 0, correct = 0;
    std::array<int, HEADLINES.size()> valued{};
    for (const SessionMeasures& m : reference_sessions(player, games, base_seed)) {
        for (std::size_t h = 0; h < HEADLINES.size(); ++h) {
            if (const std::optional<double> value = headline_value(m.all, HEADLINES[h])) {
                means.headline[h] += *value;
                ++valued[h];
            }
        }
        cards += m.all.trials;
        correct += m.all.correct;
        means.perseverative_errors += m.all.perseverative_errors;
        means.first_card_errors += m.all.first_card_errors;
        means.failures_to_maintain_set += m.all.failures_to_maintain_set;
        means.set_maintenance_opportunities += m.all.set_maintenance_opportunities;
        means.unsolved_changes += m.all.unsolved_changes + m.all.censored_changes;
        inside_first.cards += m.inside_level.recovery[0].cards;
        inside_first.correct += m.inside_level.recovery[0].correct;
        start_first.cards += m.level_start.recovery[0].cards;
        start_first.correct += m.level_start.recovery[0].correct;
        for (std::size_t p = 0; p < recovery.size(); ++p) {
            recovery[p].cards += m.all.recovery[p].cards;
            recovery[p].correct += m.all.recovery[p].correct;
        }
    }
    const double n = games > 0 ? games : 1;
    means.accuracy = cards > 0 ? static_cast<double>(correct) / static_cast<double>(cards) : 0;
    for (double* per_game : {&means.perseverative_errors, &means.first_card_errors, &means.failures_to_maintain_set,
                             &means.set_maintenance_opportunities, &means.unsolved_changes}) {
        *per_game /= n;
    }
    for (std::size_t h = 0; h < HEADLINES.size(); ++h) {
        if (valued[h] > 0) means.headline[h] /= valued[h];
    }
    means.first_card_correct_inside = inside_first.rate().value_or(0);
    means.first_card_correct_level_start = start_first.rate().value_or(0);
    for (const Tally& t : recovery) means.recovery.push_back(t.rate().value_or(0));
    return means;
}
