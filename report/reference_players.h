// Simulated players on the real level generator, whose games give the report its reference points.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "report/card_sorting_measures.h"

// The simulated players whose results the report shows as reference points (not norms).
enum class ReferencePlayer {
    Random,          // presses one of the four piles at random
    FeedbackIdeal,   // keeps what was last right; after a wrong answer tries an attribute not yet ruled out
    ScheduleKnowing, // the same, and also switches where the schedule says a run ends
    Perseverating,   // as FeedbackIdeal, but keeps its attribute for PERSEVERATING_CARDS wrong answers in a row
    OneAttribute,    // always sorts by one attribute, drawn for each game
};

// Every reference player, in the order the report's table and the bench show them.
inline constexpr ReferencePlayer REFERENCE_PLAYERS[] = {
    ReferencePlayer::Random, ReferencePlayer::FeedbackIdeal, ReferencePlayer::ScheduleKnowing,
    ReferencePlayer::Perseverating, ReferencePlayer::OneAttribute};

// How many wrong answers in a row the perseverating player gives on its attribute before it
// changes: after a change the rule before is kept on the change's card and the two after it.
inline constexpr int PERSEVERATING_CARDS = 3;

// The rows of one whole game (every level) played by `player` on the real level generator:
// the plans come from `plan_seed`, the player's own random choices from `player_seed`. Every
// press is made with the card on the screen.
std::vector<TrialRecord> play_reference_game(ReferencePlayer player, std::uint64_t plan_seed,
                                             std::uint64_t player_seed);

// The measures of `games` games of `player`, game g with plan seed base_seed + g.
std::vector<SessionMeasures> reference_sessions(ReferencePlayer player, int games, std::uint64_t base_seed = 1);

// The mean of each measure over the games, as the report and the tests use it.
struct ReferenceMeans {
    // Share of right answers.
    double accuracy = 0;
    // Perseverative errors (second and later cards after a change) per game.
    double perseverative_errors = 0;
    // Errors on a change's first card per game.
    double first_card_errors = 0;
    // Failures to maintain set and their opportunities per game.
    double failures_to_maintain_set = 0;
    double set_maintenance_opportunities = 0;
    // Changes never solved per game.
    double unsolved_changes = 0;
    // Share right on a change's first card, inside a level and at a level's start.
    double first_card_correct_inside = 0;
    double first_card_correct_level_start = 0;
    // Share right by cards since the change.
    std::vector<double> recovery;
    // Each headline measure (in HEADLINES order) averaged over the games that give it a value.
    std::array<double, HEADLINES.size()> headline{};
    // The headline measure's mean.
    double of(Headline measure) const { return headline[static_cast<std::size_t>(measure)]; }
};

// The means over `games` games, game g with plan seed base_seed + g.
ReferenceMeans reference_means(ReferencePlayer player, int games, std::uint64_t base_seed = 1);
