#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level_provider.h"
#include "game/random_source.h"

// How a level is built: `runs` rule runs of `run_length` trials each.
struct LevelConfig {
    int runs = 0;
    int run_length = 0;
};

// The plan of runs and run lengths for a 0-based level index.
LevelConfig get_level_config(int level_index);

// Builds each level's plan of rule-switching trials and keeps the level's score.
class LevelManager : public LevelProvider {
public:
    // Uses the given random source, or a fresh randomly seeded one when none is passed.
    explicit LevelManager(std::shared_ptr<RandomSource> random = nullptr);
    // current_trial points into trials, so a copy would dangle.
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    int current_level = 0;
    int current_trial_index = 0;
    int score = 0;
    std::vector<Trial> trials;
    // The trial at current_trial_index; after the level ends it stays on the last trial.
    const Trial* current_trial = nullptr;

    // Builds a fresh plan for the level and makes its first trial current.
    void start_level(int level_index) override;
    const Trial* get_current_trial() const override;
    // True when option_index is the current trial's correct index; then the score rises.
    bool check_answer(int option_index) override;
    // Moves to the next trial; false when the plan is over.
    bool next_trial() override;
    bool is_last_level() const override;
    // Raises the level index only; the plan is built by start_level.
    void next_level() override;
    LevelInfo get_level_info() const override;
    int current_level_index() const override { return current_level; }
    int get_total_levels() const;

    // The card text: values joined by two spaces.
    static std::string _card_text(const Card& card);
    // One trial under the given rule.
    Trial _build_trial(const std::string& rule);

private:
    Card _random_card();
    Card _matching(const Card& card, int dimension);
    Card _matching_none(const Card& card);
    std::string _other_value(int dimension, const std::string& value);

    std::shared_ptr<RandomSource> random_;
};
