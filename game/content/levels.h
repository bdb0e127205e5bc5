#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/card_mode.h"
#include "game/content/level_provider.h"
#include "game/content/random_source.h"

// How a level is built: `runs` rule runs of `run_length` trials each.
struct LevelConfig {
    // How many rule runs the level has; consecutive runs never share a rule.
    int runs = 0;
    // How many trials each run lasts.
    int run_length = 0;
};

// The plan of runs and run lengths for a 0-based level index.
LevelConfig get_level_config(int level_index);

// The version of the plan-making rules that this program follows (logged with each answer).
inline constexpr int SCHEDULE_VERSION = 1;
// The largest plan seed, so that every seed stays an exact number in the page's JavaScript.
inline constexpr std::uint64_t MAX_PLAN_SEED = (std::uint64_t{1} << 53) - 1;
// The shortest run that an assessment draws: a change always leaves a second card to show it.
inline constexpr int MIN_ASSESSMENT_RUN = 2;

// What the carer chose for the plans of the next session.
struct PlanChoice {
    // Run lengths drawn per session and the question number hidden; otherwise the training game.
    bool assessment = false;
    // The seed of the plans; without one a session draws its own.
    std::optional<std::uint64_t> seed;
};

// The run lengths of a level in an assessment: the level keeps its number of questions and of
// runs, and the lengths are drawn uniformly from all ways of splitting the questions into that
// many runs of at least MIN_ASSESSMENT_RUN.
std::vector<int> draw_run_lengths(const LevelConfig& config, RandomSource& random);

// A seed drawn from the operating system, at most MAX_PLAN_SEED.
std::uint64_t draw_plan_seed();

// A plan seed written in decimal digits, at most MAX_PLAN_SEED; nothing for any other text.
std::optional<std::uint64_t> plan_seed_from_text(std::string_view text);

// Every level's plan of a session made under `plan`, one line per trial (level, question, rule,
// card, piles), so that two builds can be shown to make the same plans from one seed.
std::string plan_text(const SessionPlan& plan);

// Builds each level's plan of rule-switching trials and keeps the level's score.
class LevelManager : public LevelProvider {
public:
    // Uses the given random source for every plan (tests), or, when none is passed, a source
    // seeded afresh by each session's plan seed.
    explicit LevelManager(std::shared_ptr<RandomSource> random = nullptr);
    // current_trial points into trials, so a copy would dangle.
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // The 0-based index of the level being played.
    int current_level = 0;
    // The 0-based index into trials of the trial on show.
    int current_trial_index = 0;
    // Right answers so far in the level.
    int score = 0;
    // The level's plan, every run's trials in order.
    std::vector<Trial> trials;
    // The trial at current_trial_index; after the level ends it stays on the last trial.
    const Trial* current_trial = nullptr;
    // How the running session's trials show the card and the piles.
    CardMode card_mode = CardMode::Words;
    // Asked for the mode when a session opens; unset keeps card_mode as it is.
    std::function<CardMode()> card_mode_choice;
    // Asked for the plan's mode and seed when a session opens; unset is training with a drawn seed.
    std::function<PlanChoice()> plan_choice;
    // How the running session's plans are made.
    SessionPlan plan;

    // Builds a fresh plan for the level and makes its first trial current.
    void start_level(int level_index) override;
    // Returns current_trial.
    const Trial* get_current_trial() const override;
    // True when option_index is the current trial's correct index; then the score rises.
    bool check_answer(int option_index) override;
    // Moves to the next trial; false when the plan is over.
    bool next_trial() override;
    // True from the last of the TOTAL_LEVELS levels on.
    bool is_last_level() const override;
    // Raises the level index only; the plan is built by start_level.
    void next_level() override;
    // The 1-based level and question, the plan's length and the score.
    LevelInfo get_level_info() const override;
    // Returns current_level.
    int current_level_index() const override { return current_level; }
    // Takes the session's card mode and plan choice, and seeds the plans.
    void session_opened() override;
    // Returns plan.
    SessionPlan session_plan() const override { return plan; }
    // The number of levels in the game, TOTAL_LEVELS.
    int get_total_levels() const;

    // The card text: values joined by two spaces.
    static std::string _card_text(const Card& card);
    // One trial under the given rule.
    Trial _build_trial(const std::string& rule);

private:
    // A card with a random value of each attribute.
    Card _random_card();
    // A pile that shares only the given attribute (0 colour, 1 shape, 2 count) with the card.
    Card _matching(const Card& card, int dimension);
    // A pile that shares no attribute with the card.
    Card _matching_none(const Card& card);
    // A random value of the attribute other than the given one.
    std::string _other_value(int dimension, const std::string& value);

    // Every random choice of the plans comes from here, so tests can fix the plans.
    std::shared_ptr<RandomSource> random_;
    // A source was passed in, so sessions do not reseed it.
    bool given_random_ = false;
};
