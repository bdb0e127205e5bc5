#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A card or a pile of a card-sorting game: one value of each attribute.
struct Card {
    // The colour name, one of COLORS_NAMES.
    std::string color;
    // The shape name, one of SHAPES.
    std::string shape;
    // The count text, one of COUNTS.
    std::string count;

    bool operator==(const Card&) const = default;
};

// One question. The study members stay empty in this game, and the picture members too unless
// the cards are shown as pictures.
struct Trial {
    // The text shown on the board: here the card's own text.
    std::string prompt;
    // The texts of the four answer buttons: here the piles' texts.
    std::vector<std::string> options;
    // The card that `prompt` names; empty for questions that are not cards.
    std::optional<Card> card;
    // The piles that `options` name, in the same order; empty for questions that are not cards.
    std::vector<Card> piles;
    // The index into options of the right answer.
    int correct_index = 0;
    // The text of the right option.
    std::string answer;
    // The attribute that decides the right pile: "color", "shape" or "count".
    std::string rule;
    // A picture file shown on the board instead of the prompt text.
    std::string image;
    // A row of picture files shown on the board; takes precedence over image.
    std::vector<std::string> images;
    // A text to study before answering; when set, the trial opens with a study phase.
    std::string study_text;
    // Pictures of the answers, one per option; absent unless the cards are shown as pictures.
    std::optional<std::vector<std::string>> option_images;
    // The prompt and the option texts are shown small beside their pictures (image and
    // option_images), for players who go by the words.
    bool picture_words = false;

    bool operator==(const Trial&) const = default;
};

// What the heads-up lines show of the running level.
struct LevelInfo {
    // The 1-based level number.
    int level = 1;
    // The 1-based number of the trial on show within the level.
    int question = 1;
    // The number of trials in the level.
    int total_questions = 0;
    // Right answers so far in the level.
    int score = 0;
    // Whether the heads-up lines may show the question number; an assessment hides it, so that
    // where the rule changes cannot be learned from it.
    bool question_shown = true;
};

// How a session's plans were made: enough to make the same plans again.
struct SessionPlan {
    // "training" (the fixed run lengths) or "assessment" (run lengths drawn per session).
    std::string mode = "training";
    // The seed of every random choice of the session's plans.
    std::uint64_t seed = 0;
    // The version of the plan-making rules; a seed makes the same plans only under the same one.
    int schedule_version = 0;
};

// A screen to study before a level starts; any member may be empty.
struct StudyScreen {
    // The heading above the picture.
    std::string title;
    // A picture file shown under the heading.
    std::string image;
    // Text lines shown under the picture.
    std::vector<std::string> lines;

    bool operator==(const StudyScreen&) const = default;
};

// What the four-choice engine asks of a game's level generator.
class LevelProvider {
public:
    // Lets the engine own any generator through this base.
    virtual ~LevelProvider() = default;
    // Builds the level's trials and makes its first one current.
    virtual void start_level(int level_index) = 0;
    // The trial on show, or nullptr before the first level starts.
    virtual const Trial* get_current_trial() const = 0;
    // Whether the option is the current trial's right answer, counting it in the score when so.
    virtual bool check_answer(int option_index) = 0;
    // Moves to the next trial of the level; false when the level has no more.
    virtual bool next_trial() = 0;
    // Whether the current level is the game's last.
    virtual bool is_last_level() const = 0;
    // Advances to the following level's index; start_level builds it.
    virtual void next_level() = 0;
    // The numbers that the heads-up lines and summaries show.
    virtual LevelInfo get_level_info() const = 0;
    // The 0-based index of the current level.
    virtual int current_level_index() const = 0;
    // The level's study screens; empty when the generator has none.
    virtual std::vector<StudyScreen> study_screens() const { return {}; }
    // A play session opens and its first level is about to be built: settings that hold for a
    // whole session are taken now.
    virtual void session_opened() {}
    // How the running session's plans are made; the default names no seed and no schedule.
    virtual SessionPlan session_plan() const { return {}; }
};
