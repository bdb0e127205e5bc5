#include "game/content/levels.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include "game/content/constants.h"
#include "shared/csv.h"

namespace {

const std::array<std::string_view, 4>& values_of(int dimension) {
    switch (dimension) {
    case 0: return COLORS_NAMES;
    case 1: return SHAPES;
    default: return COUNTS;
    }
}

std::string& field_of(Card& card, int dimension) {
    switch (dimension) {
    case 0: return card.color;
    case 1: return card.shape;
    default: return card.count;
    }
}

const std::string& field_of(const Card& card, int dimension) {
    return field_of(const_cast<Card&>(card), dimension);
}

int dimension_index(const std::string& rule) {
    for (int i = 0; i < static_cast<int>(DIMENSIONS.size()); ++i) {
        if (DIMENSIONS[static_cast<std::size_t>(i)] == rule) return i;
    }
    return 0;
}

}  // namespace

LevelConfig get_level_config(int level_index) {
    if (level_index <= 5) return {2, 5};
    if (level_index <= 11) return {3, 4};
    if (level_index <= 16) return {4, 3};
    return {5, 3};
}

std::vector<int> draw_run_lengths(const LevelConfig& config, RandomSource& random) {
    if (config.runs <= 0) return {};
    const int questions = config.runs * config.run_length;
    const int spare = questions - config.runs * MIN_ASSESSMENT_RUN;
    // Stars and bars: choosing runs - 1 of spare + runs - 1 places uniformly gives every split
    // of the spare questions among the runs the same chance.
    std::vector<int> places(static_cast<std::size_t>(spare + config.runs - 1));
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = static_cast<int>(i);
    const auto bars = static_cast<std::size_t>(config.runs - 1);
    for (std::size_t i = 0; i < bars; ++i) {
        const auto left = static_cast<int>(places.size() - i);
        std::swap(places[i], places[i + static_cast<std::size_t>(random.below(left))]);
    }
    std::sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(bars));
    std::vector<int> lengths;
    int previous = -1;
    for (std::size_t i = 0; i <= bars; ++i) {
        const int place = i < bars ? places[i] : static_cast<int>(places.size());
        lengths.push_back(MIN_ASSESSMENT_RUN + place - previous - 1);
        previous = place;
    }
    return lengths;
}

std::uint64_t draw_plan_seed() {
    std::random_device device;
    const std::uint64_t high = device();
    return ((high << 32) | device()) & MAX_PLAN_SEED;
}

std::optional<std::uint64_t> plan_seed_from_text(std::string_view text) {
    const auto seed = parse_csv_number(text, 0, static_cast<long long>(MAX_PLAN_SEED));
    if (!seed) return std::nullopt;
    return static_cast<std::uint64_t>(*seed);
}

std::string plan_text(const SessionPlan& plan) {
    LevelManager levels;
    const bool assessment = plan.mode == "assessment";
    levels.plan_choice = [&] { return PlanChoice{assessment, plan.seed}; };
    levels.session_opened();
    std::string text;
    for (int level = 0; level < levels.get_total_levels(); ++level) {
        levels.start_level(level);
        for (std::size_t i = 0; i < levels.trials.size(); ++i) {
            const Trial& trial = levels.trials[i];
            text += std::to_string(level + 1) + "," + std::to_string(i + 1) + "," + trial.rule + "," + trial.prompt;
            for (const std::string& option : trial.options) text += "," + option;
            text += "\n";
        }
    }
    return text;
}

LevelManager::LevelManager(std::shared_ptr<RandomSource> random)
    : random_(random ? random : std::make_shared<SeededRandomSource>(draw_plan_seed())),
      given_random_(random != nullptr) {}

void LevelManager::start_level(int level_index) {
    current_level = level_index;
    current_trial_index = 0;
    score = 0;

    const LevelConfig config = get_level_config(level_index);
    std::vector<std::string> rules;
    int previous = -1;
    while (static_cast<int>(rules.size()) < config.runs) {
        std::vector<int> choices;
        for (int d = 0; d < static_cast<int>(DIMENSIONS.size()); ++d) {
            if (d != previous) choices.push_back(d);
        }
        previous = choices[static_cast<std::size_t>(random_->below(static_cast<int>(choices.size())))];
        rules.emplace_back(DIMENSIONS[static_cast<std::size_t>(previous)]);
    }

    const std::vector<int> lengths = plan.mode == "assessment"
                                         ? draw_run_lengths(config, *random_)
                                         : std::vector<int>(rules.size(), config.run_length);
    trials.clear();
    for (std::size_t run = 0; run < rules.size(); ++run) {
        for (int i = 0; i < lengths[run]; ++i) trials.push_back(_build_trial(rules[run]));
    }
    current_trial = trials.empty() ? nullptr : &trials.front();
}

const Trial* LevelManager::get_current_trial() const { return current_trial; }

bool LevelManager::check_answer(int option_index) {
    if (current_trial == nullptr || option_index != current_trial->correct_index) return false;
    ++score;
    return true;
}

bool LevelManager::next_trial() {
    ++current_trial_index;
    if (current_trial_index < static_cast<int>(trials.size())) {
        current_trial = &trials[static_cast<std::size_t>(current_trial_index)];
        return true;
    }
    return false;
}

bool LevelManager::is_last_level() const { return current_level >= TOTAL_LEVELS - 1; }

void LevelManager::next_level() { ++current_level; }

LevelInfo LevelManager::get_level_info() const {
    return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score,
            plan.mode != "assessment"};
}

void LevelManager::session_opened() {
    if (card_mode_choice) card_mode = card_mode_choice();
    const PlanChoice choice = plan_choice ? plan_choice() : PlanChoice{};
    plan.mode = choice.assessment ? "assessment" : "training";
    plan.seed = choice.seed ? *choice.seed : draw_plan_seed();
    plan.schedule_version = SCHEDULE_VERSION;
    if (!given_random_) random_ = std::make_shared<SeededRandomSource>(plan.seed);
}

int LevelManager::get_total_levels() const { return TOTAL_LEVELS; }

std::string LevelManager::_card_text(const Card& card) {
    return card.color + "  " + card.shape + "  " + card.count;
}

std::string LevelManager::_other_value(int dimension, const std::string& value) {
    std::array<std::string_view, 3> others{};
    std::size_t n = 0;
    for (std::string_view candidate : values_of(dimension)) {
        if (candidate != value) others[n++] = candidate;
    }
    return std::string(others[static_cast<std::size_t>(random_->below(3))]);
}

Card LevelManager::_random_card() {
    Card card;
    for (int d = 0; d < 3; ++d) {
        field_of(card, d) = std::string(values_of(d)[static_cast<std::size_t>(random_->below(4))]);
    }
    return card;
}

Card LevelManager::_matching(const Card& card, int dimension) {
    Card pile;
    for (int d = 0; d < 3; ++d) {
        field_of(pile, d) = d == dimension ? field_of(card, d) : _other_value(d, field_of(card, d));
    }
    return pile;
}

Card LevelManager::_matching_none(const Card& card) {
    Card pile;
    for (int d = 0; d < 3; ++d) field_of(pile, d) = _other_value(d, field_of(card, d));
    return pile;
}

Trial LevelManager::_build_trial(const std::string& rule) {
    const Card card = _random_card();
    const std::array<Card, 4> piles{_matching(card, 0), _matching(card, 1), _matching(card, 2),
                                    _matching_none(card)};
    // Fisher-Yates from the end: every order of the four pile numbers is equally likely.
    std::array<int, 4> order{0, 1, 2, 3};
    for (int i = 3; i > 0; --i) {
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(random_->below(i + 1))]);
    }

    Trial trial;
    trial.prompt = _card_text(card);
    trial.card = card;
    trial.rule = rule;
    const int rule_pile = dimension_index(rule);
    for (int position = 0; position < 4; ++position) {
        const int pile = order[static_cast<std::size_t>(position)];
        trial.options.push_back(_card_text(piles[static_cast<std::size_t>(pile)]));
        trial.piles.push_back(piles[static_cast<std::size_t>(pile)]);
        if (pile == rule_pile) trial.correct_index = position;
    }
    trial.answer = trial.options[static_cast<std::size_t>(trial.correct_index)];
    if (card_mode == CardMode::Pictures) {
        trial.image = card_picture_name(card);
        trial.option_images.emplace();
        for (const Card& pile : trial.piles) trial.option_images->push_back(card_picture_name(pile));
        trial.picture_words = true;
    }
    return trial;
}
