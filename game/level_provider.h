#pragma once

#include <optional>
#include <string>
#include <vector>

// A card or a pile of a card-sorting game: one value of each attribute.
struct Card {
    std::string color;
    std::string shape;
    std::string count;
};

// One question. The picture and study members stay empty in this game.
struct Trial {
    std::string prompt;
    std::vector<std::string> options;
    // The card that `prompt` names and the piles that `options` name, in the same order; empty
    // for questions that are not cards.
    std::optional<Card> card;
    std::vector<Card> piles;
    int correct_index = 0;
    std::string answer;
    std::string rule;
    std::string image;
    std::vector<std::string> images;
    std::string study_text;
    // Absent in this game; read by presence.
    std::optional<std::vector<std::string>> option_images;
};

// What the heads-up lines show of the running level.
struct LevelInfo {
    int level = 1;
    int question = 1;
    int total_questions = 0;
    int score = 0;
};

// A screen to study before a level starts; any member may be empty.
struct StudyScreen {
    std::string title;
    std::string image;
    std::vector<std::string> lines;
};

// What the four-choice engine asks of a game's level generator.
class LevelProvider {
public:
    virtual ~LevelProvider() = default;
    virtual void start_level(int level_index) = 0;
    // The trial on show, or nullptr before the first level starts.
    virtual const Trial* get_current_trial() const = 0;
    virtual bool check_answer(int option_index) = 0;
    virtual bool next_trial() = 0;
    virtual bool is_last_level() const = 0;
    virtual void next_level() = 0;
    virtual LevelInfo get_level_info() const = 0;
    // The 0-based index of the current level.
    virtual int current_level_index() const = 0;
    // The level's study screens; empty when the generator has none.
    virtual std::vector<StudyScreen> study_screens() const { return {}; }
};
