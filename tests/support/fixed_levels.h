#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/content/level_provider.h"

// A level generator with one fixed trial per level, for screens that need a chosen prompt.
class FixedLevels : public LevelProvider {
public:
    explicit FixedLevels(Trial trial, int levels = 2) : trial_(std::move(trial)), levels_(levels) {}

    std::vector<StudyScreen> screens;
    int started = 0;

    void start_level(int level_index) override {
        level_ = level_index;
        question_ = 0;
        score_ = 0;
        ++started;
    }
    const Trial* get_current_trial() const override { return &trial_; }
    bool check_answer(int option_index) override {
        const bool right = option_index == trial_.correct_index;
        score_ += right ? 1 : 0;
        return right;
    }
    bool next_trial() override { return ++question_ < 1; }
    bool is_last_level() const override { return level_ >= levels_ - 1; }
    void next_level() override { ++level_; }
    LevelInfo get_level_info() const override { return {level_ + 1, question_ + 1, 1, score_}; }
    int current_level_index() const override { return level_; }
    std::vector<StudyScreen> study_screens() const override { return screens; }

private:
    Trial trial_;
    int levels_;
    int level_ = 0;
    int question_ = 0;
    int score_ = 0;
};
