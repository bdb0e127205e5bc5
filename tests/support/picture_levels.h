#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/content/level_provider.h"

// A level generator whose trials and study screens the test chooses, for the engine's picture
// and study branches: every level plays the same trials in order.
class PictureLevels : public LevelProvider {
public:
    explicit PictureLevels(std::vector<Trial> trials, std::vector<StudyScreen> screens = {}, int levels = 2)
        : trials_(std::move(trials)), screens_(std::move(screens)), levels_(levels) {}

    // Every option passed to check_answer, in order.
    std::vector<int> answers;

    void start_level(int level_index) override {
        level_ = level_index;
        question_ = 0;
        score_ = 0;
    }
    const Trial* get_current_trial() const override {
        return trials_.empty() ? nullptr : &trials_[static_cast<std::size_t>(question_)];
    }
    bool check_answer(int option_index) override {
        answers.push_back(option_index);
        const bool right = option_index == get_current_trial()->correct_index;
        score_ += right ? 1 : 0;
        return right;
    }
    bool next_trial() override { return ++question_ < static_cast<int>(trials_.size()); }
    bool is_last_level() const override { return level_ >= levels_ - 1; }
    void next_level() override { ++level_; }
    LevelInfo get_level_info() const override {
        return {level_ + 1, question_ + 1, static_cast<int>(trials_.size()), score_};
    }
    int current_level_index() const override { return level_; }
    std::vector<StudyScreen> study_screens() const override { return screens_; }

private:
    std::vector<Trial> trials_;
    std::vector<StudyScreen> screens_;
    int levels_;
    int level_ = 0;
    int question_ = 0;
    int score_ = 0;
};

// A trial with a prompt and four text answers, the third one right; tests add the pictures.
inline Trial four_answer_trial(std::string prompt) {
    Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = {"하나", "둘", "셋", "넷"};
    trial.correct_index = 2;
    return trial;
}
