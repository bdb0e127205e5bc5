/*
 * Checks the plans that LevelManager builds: the run structure of the levels, the card and its
 * four options, the fairness of the draws, and the walk through a level with its score. Most tests
 * call start_level and read the public trials, and expected texts come from tables kept here.
 * Exact draws are checked with a scripted random source, fairness with chi-square statistics, and
 * those statistics are themselves tried on deliberately biased sources to show that they can fail.
 * The later tests open sessions, where a mode and a seed fix the plans, and compare one seed's
 * plans with a stored file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/content/random_source.h"

namespace {

// The attribute values, in list order, written out independently of the game's tables.
const std::array<std::array<std::string, 4>, 3> VALUES{{
    {"빨강", "파랑", "노랑", "초록"},
    {"동그라미", "세모", "네모", "별"},
    {"1개", "2개", "3개", "4개"},
}};
// The order has to match VALUES and the order of the values in a card text: a rule's index here
// picks both its value list and its part of a parsed card.
const std::array<std::string, 3> RULES{"color", "shape", "count"};

// An unknown rule gives 3, one past the end, and not an error, so a caller that indexes with the
// result has to check it first.
int rule_number(const std::string& rule) {
    return static_cast<int>(std::find(RULES.begin(), RULES.end(), rule) - RULES.begin());
}

// Splits a card text into its three values; fails the test unless it is value, two spaces,
// value, two spaces, value with each value from its own list.
std::array<std::string, 3> parse_card(const std::string& text) {
    // The parts start empty and stay so after an early return, so a malformed text yields empty
    // strings and never an index out of range.
    std::array<std::string, 3> parts;
    std::size_t from = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        // The last value takes all the text that is left, so anything trailing after it fails the
        // list check below. In UTF-8, "빨강  세모  2개" has its first gap at byte 6, and the next value
        // starts at byte 8.
        const std::size_t gap = d < 2 ? text.find("  ", from) : text.size();
        EXPECT_NE(gap, std::string::npos) << "card text: [" << text << "]";
        // An EXPECT does not leave the function, and an ASSERT cannot be used in one that returns
        // a value, so the missing separator is handled here before npos gets into the arithmetic.
        if (gap == std::string::npos) return parts;
        parts[d] = text.substr(from, gap - from);
        EXPECT_NE(std::find(VALUES[d].begin(), VALUES[d].end(), parts[d]), VALUES[d].end())
            << "value " << d << " [" << parts[d] << "] of card text [" << text << "]";
        from = gap + 2;
    }
    return parts;
}

// Returns the values of a queue in turn and notes the bound asked for with each draw.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
    int below(int n) override {
        // The bound is noted before the queue is looked at, so draws made after the script has run
        // out are recorded too; the test of start_level counts them.
        bounds.push_back(n);
        // 0 is within any positive bound, so a script may cover just the draws a test cares about
        // and the generator can still finish.
        if (values_.empty()) return 0;
        const int value = values_.front();
        values_.pop_front();
        EXPECT_LT(value, n) << "scripted draw " << bounds.size() << " is out of range";
        return value;
    }
    std::vector<int> bounds;

private:
    std::deque<int> values_;
};

// Answers 0 on every fourth draw and draws uniformly otherwise: a small lean towards 0.
class ZeroLeaningRandom : public RandomSource {
public:
    int below(int n) override {
        // The count goes up first, so draws 4, 8, 12 and so on give 0. A trial takes 15 draws, so
        // the forced 0 falls one place further on from trial to trial and reaches the card, the
        // piles and the shuffle alike.
        if (++calls_ % 4 == 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    // The fixed seed makes the biased source repeat itself, so the tests that expect a rejection
    // do not depend on the run.
    std::mt19937_64 engine_{7};
    long calls_ = 0;
};

// Pearson's statistic of observed counts against equal expected counts.
double chi_square_uniform(const std::vector<long>& counts) {
    long total = 0;
    for (long c : counts) total += c;
    // Counts of 30, 20, 25 and 25 have an expected 25, and the statistic is (25 + 25 + 0 + 0) / 25
    // = 2. The counts must not be empty or all zero, as the division would have no meaning.
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double statistic = 0.0;
    for (long c : counts) {
        const double diff = static_cast<double>(c) - expected;
        statistic += diff * diff / expected;
    }
    return statistic;
}

// Critical values of the chi-square distribution at p = 0.001, by degrees of freedom.
double critical_value(std::size_t degrees) {
    // The degrees are the categories less one: 3 for the four option positions, and 5, 11, 23 and
    // 47 for the 6, 12, 24 and 48 rule sequences of two to five runs. Other degrees make at()
    // throw, so a new run count needs a new entry.
    static const std::map<std::size_t, double> table{
        {3, 16.266}, {5, 20.515}, {11, 31.264}, {23, 49.728}, {47, 82.720}};
    return table.at(degrees);
}

// How often each position 0-3 holds the correct option over many whole games.
std::vector<long> correct_position_counts(std::shared_ptr<RandomSource> random, int games) {
    LevelManager manager(std::move(random));
    std::vector<long> counts(4, 0);
    for (int game = 0; game < games; ++game) {
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            // One manager and one source serve all the games, so the draws go on from level to
            // level and no plan is repeated by reseeding. A game adds 237 trials to the counts.
            manager.start_level(level);
            for (const Trial& trial : manager.trials) ++counts[static_cast<std::size_t>(trial.correct_index)];
        }
    }
    return counts;
}

// The rule of each run of a plan.
std::vector<int> run_rules(const LevelManager& manager) {
    // Reads the rule of the first trial of each run, at run * run_length: trials 0, 3, 6, 9 and 12
    // for five runs of three. This holds for training plans, whose runs are equally long, and not
    // for the drawn lengths of an assessment.
    const LevelConfig config = get_level_config(manager.current_level);
    std::vector<int> rules;
    for (int run = 0; run < config.runs; ++run) {
        rules.push_back(rule_number(manager.trials[static_cast<std::size_t>(run * config.run_length)].rule));
    }
    return rules;
}

// The chi-square statistic of rule sequences over the 3 * 2^(runs-1) sequences without
// repeated neighbours; infinite when a sequence repeats a neighbour.
double rule_sequence_statistic(const std::vector<std::vector<int>>& sequences, int runs) {
    // The first run has three rules to choose from and each later run two, as it may not repeat
    // the one before: 3, 6, 12, 24, 48 for one to five runs.
    std::size_t categories = 3;
    for (int r = 1; r < runs; ++r) categories *= 2;
    std::map<std::vector<int>, long> counts;
    for (const auto& sequence : sequences) {
        for (std::size_t i = 1; i < sequence.size(); ++i) {
            // Infinity is above any critical value, so a single repeated neighbour is enough to
            // reject the whole sample.
            if (sequence[i] == sequence[i - 1]) return std::numeric_limits<double>::infinity();
        }
        ++counts[sequence];
    }
    std::vector<long> observed;
    for (const auto& entry : counts) observed.push_back(entry.second);
    observed.resize(categories, 0);  // sequences never seen count as zero
    return chi_square_uniform(observed);
}

// Builds the same level again and again from one source and collects the rule sequences. The
// source stays the caller's and moves on with the draws, so a second call with it gives other
// sequences.
std::vector<std::vector<int>> manager_sequences(RandomSource* source, int level, int samples) {
    // The empty deleter keeps the shared pointer from deleting a source that lives on the caller's
    // stack. The manager is gone when this function returns, so the source has only to outlive the
    // call.
    LevelManager manager(std::shared_ptr<RandomSource>(source, [](RandomSource*) {}));
    std::vector<std::vector<int>> sequences;
    for (int i = 0; i < samples; ++i) {
        manager.start_level(level);
        sequences.push_back(run_rules(manager));
    }
    return sequences;
}

}  // namespace

// The expected pairs are written out by level index from 0, so a shifted boundary shows up: index
// 5 is the last with two runs of five, 11 the last with three of four, 16 the last with four of
// three.
TEST(LevelConfig, plan_table_by_level_index) {
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        const LevelConfig config = get_level_config(level);
        const std::pair<int, int> expected = level <= 5 ? std::pair{2, 5}
                                             : level <= 11 ? std::pair{3, 4}
                                             : level <= 16 ? std::pair{4, 3}
                                                           : std::pair{5, 3};
        EXPECT_EQ(std::pair(config.runs, config.run_length), expected) << "level index " << level;
    }
}

// Parses the generated texts back into values and checks them without using the generator's own
// tables. The seeds are fixed, so a failure can be repeated from the seed, level and trial in its
// trace.
TEST(LevelGenerator, every_trial_of_every_level_keeps_the_card_invariants) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        LevelManager manager(std::make_shared<EngineRandomSource>(seed));
        int game_total = 0;
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            manager.start_level(level);
            const LevelConfig config = get_level_config(level);
            ASSERT_EQ(static_cast<int>(manager.trials.size()), config.runs * config.run_length);
            game_total += static_cast<int>(manager.trials.size());
            ASSERT_EQ(manager.get_current_trial(), &manager.trials.front());

            for (std::size_t t = 0; t < manager.trials.size(); ++t) {
                const Trial& trial = manager.trials[t];
                SCOPED_TRACE("seed " + std::to_string(seed) + " level " + std::to_string(level) +
                             " trial " + std::to_string(t) + " prompt [" + trial.prompt + "]");
                // Run structure: one rule per run, neighbouring runs differ.
                const std::size_t run = t / static_cast<std::size_t>(config.run_length);
                // The run's first trial stands for its rule. With runs of four, trial 9 is in run
                // 2, which starts at trial 8; the check below compares it with trial 7, the last
                // of the run before.
                EXPECT_EQ(trial.rule, manager.trials[run * static_cast<std::size_t>(config.run_length)].rule);
                if (run > 0) {
                    EXPECT_NE(trial.rule, manager.trials[run * static_cast<std::size_t>(config.run_length) - 1].rule);
                }
                const int rule = rule_number(trial.rule);
                // Has to stop the test here, since the rule number indexes the parsed cards below
                // and an unknown rule would be 3.
                ASSERT_LT(rule, 3) << "rule [" << trial.rule << "]";

                const auto card = parse_card(trial.prompt);
                ASSERT_EQ(trial.options.size(), 4u);
                EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), 4u);
                int agreeing_on_rule = 0;
                int agreeing_on_nothing = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    EXPECT_NE(trial.options[i], trial.prompt);
                    const auto pile = parse_card(trial.options[i]);
                    int shared = 0;
                    for (std::size_t d = 0; d < 3; ++d) shared += pile[d] == card[d] ? 1 : 0;
                    // Together with the two counts after the loop this fixes the set of piles: one
                    // agrees on the rule alone, one on nothing, and the other two on exactly one
                    // attribute that is not the rule. So no pile is right for two reasons.
                    EXPECT_LE(shared, 1) << "option " << i << " [" << trial.options[i] << "]";
                    agreeing_on_nothing += shared == 0 ? 1 : 0;
                    if (pile[static_cast<std::size_t>(rule)] == card[static_cast<std::size_t>(rule)]) {
                        ++agreeing_on_rule;
                        EXPECT_EQ(static_cast<int>(i), trial.correct_index);
                    }
                }
                EXPECT_EQ(agreeing_on_rule, 1);
                EXPECT_EQ(agreeing_on_nothing, 1);
                // The range is asserted before the index is used to look up the answer's text.
                ASSERT_GE(trial.correct_index, 0);
                ASSERT_LT(trial.correct_index, 4);
                EXPECT_EQ(trial.answer, trial.options[static_cast<std::size_t>(trial.correct_index)]);
                EXPECT_TRUE(trial.image.empty());
                EXPECT_TRUE(trial.images.empty());
                EXPECT_TRUE(trial.study_text.empty());
                EXPECT_FALSE(trial.option_images.has_value());
            }
        }
        // Six levels of 10, six of 12, five of 12 and three of 15: 60 + 72 + 60 + 45 = 237.
        EXPECT_EQ(game_total, 237);
    }
}

// Uses literal sizes and positions where the test above takes them from get_level_config, so a
// wrong config cannot hide a wrong plan. The levels are rebuilt 50 times because a repeated rule
// would show up only now and then.
TEST(LevelGenerator, first_and_last_level_run_structure) {
    LevelManager manager(std::make_shared<EngineRandomSource>(11));
    for (int i = 0; i < 50; ++i) {
        manager.start_level(0);
        ASSERT_EQ(manager.trials.size(), 10u);
        for (std::size_t t = 1; t < 5; ++t) EXPECT_EQ(manager.trials[t].rule, manager.trials[0].rule);
        for (std::size_t t = 6; t < 10; ++t) EXPECT_EQ(manager.trials[t].rule, manager.trials[5].rule);
        EXPECT_NE(manager.trials[0].rule, manager.trials[5].rule);

        manager.start_level(19);
        ASSERT_EQ(manager.trials.size(), 15u);
        const auto rules = run_rules(manager);
        ASSERT_EQ(rules.size(), 5u);
        for (std::size_t t = 0; t < 15; ++t) EXPECT_EQ(rule_number(manager.trials[t].rule), rules[t / 3]);
        for (std::size_t r = 1; r < 5; ++r) EXPECT_NE(rules[r], rules[r - 1]);
    }
}

// The worked example: card 빨강 세모 2개, piles 빨강 별 4개 / 초록 세모 1개 / 노랑 동그라미 2개 /
// 파랑 네모 3개, shuffled to piles 2, 0, 3, 1.
const std::deque<int> EXAMPLE_DRAWS{
    0, 1, 1,     // card: 빨강, 세모, 2개
    2, 2,        // pile 0: shape 별 of 동그라미/네모/별, count 4개 of 1개/3개/4개
    2, 0,        // pile 1: colour 초록 of 파랑/노랑/초록, count 1개
    1, 0,        // pile 2: colour 노랑, shape 동그라미
    0, 1, 1,     // pile 3: 파랑, 네모, 3개
    1, 1, 0,     // shuffle: i=3 swaps with 1, i=2 with 1, i=1 with 0 -> 2, 0, 3, 1
};
// The card's values are drawn from 4. The piles' other values are drawn from the 3 that the card
// does not have, nine times in all, and the shuffle draws from 4, 3 and 2. A change in the order
// or number of draws changes this list, and with it the plans that a seed makes.
const std::vector<int> EXAMPLE_BOUNDS{4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 2};
// The piles in their shuffled places: place 0 holds pile 2, which shares the count, place 1 pile 0
// with the colour, place 2 pile 3 with nothing, and place 3 pile 1 with the shape.
const std::vector<std::string> EXAMPLE_OPTIONS{"노랑  동그라미  2개", "빨강  별  4개", "파랑  네모  3개",
                                               "초록  세모  1개"};

// The same script runs for all three rules: the rule draws nothing and moves no pile, it only
// decides which place is correct. By the shuffle 2, 0, 3, 1 the count is at 0, the colour at 1 and
// the shape at 3.
TEST(LevelGenerator, worked_example_follows_the_draw_order) {
    struct Case {
        std::string rule;
        int correct_index;
    };
    for (const Case& c : {Case{"shape", 3}, Case{"count", 0}, Case{"color", 1}}) {
        auto random = std::make_shared<ScriptedRandom>(EXAMPLE_DRAWS);
        LevelManager manager(random);
        const Trial trial = manager._build_trial(c.rule);
        EXPECT_EQ(random->bounds, EXAMPLE_BOUNDS);
        EXPECT_EQ(trial.prompt, "빨강  세모  2개");
        EXPECT_EQ(trial.options, EXAMPLE_OPTIONS);
        EXPECT_EQ(trial.correct_index, c.correct_index) << c.rule;
        EXPECT_EQ(trial.answer, EXAMPLE_OPTIONS[static_cast<std::size_t>(c.correct_index)]);
        EXPECT_EQ(trial.rule, c.rule);
    }
}

// The order matters for seeded plans: if rules were drawn between the cards, the same random
// numbers would make other levels. The two rule draws come first, and the example card must then
// come out exactly as it does alone.
TEST(LevelGenerator, start_level_draws_all_rules_before_the_first_card) {
    // Rules: "shape" of all three, then "count" of color/count; then the example card.
    std::deque<int> draws{1, 1};
    draws.insert(draws.end(), EXAMPLE_DRAWS.begin(), EXAMPLE_DRAWS.end());
    auto random = std::make_shared<ScriptedRandom>(draws);
    LevelManager manager(random);
    manager.start_level(0);

    ASSERT_GE(random->bounds.size(), 2u + EXAMPLE_BOUNDS.size());
    EXPECT_EQ(std::vector<int>(random->bounds.begin(), random->bounds.begin() + 2), (std::vector<int>{3, 2}));
    // The 17 is the two rule draws plus the 15 draws of the first card.
    EXPECT_EQ(std::vector<int>(random->bounds.begin() + 2, random->bounds.begin() + 17), EXAMPLE_BOUNDS);
    // Ten trials of 15 draws and two rules make 152 draws. The script holds 17 values, and the
    // rest are answered with 0 but still counted.
    EXPECT_EQ(random->bounds.size(), 2u + 10u * EXAMPLE_BOUNDS.size());
    ASSERT_EQ(manager.trials.size(), 10u);
    for (std::size_t t = 0; t < 10; ++t) EXPECT_EQ(manager.trials[t].rule, t < 5 ? "shape" : "count");
    EXPECT_EQ(manager.trials[0].prompt, "빨강  세모  2개");
    EXPECT_EQ(manager.trials[0].options, EXAMPLE_OPTIONS);
    EXPECT_EQ(manager.trials[0].correct_index, 3);
}

// 40 games make 9480 trials, so about 2370 are expected at each position. The fixed seed keeps the
// result from changing between runs.
TEST(LevelGenerator, correct_position_is_uniform) {
    const auto counts = correct_position_counts(std::make_shared<EngineRandomSource>(2024), 40);
    EXPECT_LT(chi_square_uniform(counts), critical_value(3))
        << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
}

TEST(LevelGenerator, correct_position_statistic_rejects_biased_shuffles) {
    // A source that leans towards 0 shows in where the correct option lands.
    const auto leaning = correct_position_counts(std::make_shared<ZeroLeaningRandom>(), 40);
    EXPECT_GT(chi_square_uniform(leaning), critical_value(3));

    // The naive shuffle (swap each position with any of the four) on as many trials.
    std::mt19937_64 engine(5);
    // Order entry 1 plays the correct option. Four swaps with four choices each have 256 equally
    // likely outcomes, which cannot be shared evenly among the 24 orders, so the statistic has a
    // real bias to find.
    std::vector<long> naive(4, 0);
    for (int trial = 0; trial < 40 * 237; ++trial) {
        std::array<int, 4> order{0, 1, 2, 3};
        for (std::size_t i = 0; i < 4; ++i) {
            std::swap(order[i], order[std::uniform_int_distribution<std::size_t>(0, 3)(engine)]);
        }
        ++naive[static_cast<std::size_t>(std::find(order.begin(), order.end(), 1) - order.begin())];
    }
    EXPECT_GT(chi_square_uniform(naive), critical_value(3));
}

// Levels 0, 6, 12 and 17 are the first with two, three, four and five runs, so each run count is
// tested once. About 60 samples per allowed sequence are enough that all of them should turn up,
// which the set's size checks before the frequencies are judged.
TEST(LevelGenerator, rule_sequences_are_uniform_over_all_allowed_sequences) {
    EngineRandomSource random(99);
    for (int level : {0, 6, 12, 17}) {
        const int runs = get_level_config(level).runs;
        const std::size_t categories = 3u << (runs - 1);
        const auto sequences = manager_sequences(&random, level, static_cast<int>(categories) * 60);
        EXPECT_EQ(std::set<std::vector<int>>(sequences.begin(), sequences.end()).size(), categories);
        EXPECT_LT(rule_sequence_statistic(sequences, runs), critical_value(categories - 1)) << "level " << level;
    }
}

// Shows that the statistic catches three different faults at five runs: a source leaning towards
// 0, free choices that repeat a neighbour, and a repair of repeats that favours one rule.
TEST(LevelGenerator, rule_sequence_statistic_rejects_biased_generators) {
    const int runs = 5;
    const int samples = 48 * 60;

    ZeroLeaningRandom leaning;
    EXPECT_GT(rule_sequence_statistic(manager_sequences(&leaning, 17, samples), runs), critical_value(47));

    std::mt19937_64 engine(3);
    std::uniform_int_distribution<int> three(0, 2);
    std::vector<std::vector<int>> repeating;
    std::vector<std::vector<int>> nudged;
    for (int i = 0; i < samples; ++i) {
        std::vector<int> free_choice;
        std::vector<int> next_on_repeat;
        for (int r = 0; r < runs; ++r) {
            const int rule = three(engine);
            free_choice.push_back(rule);
            // A repeat moved on to the next rule: no repeats, but the next rule is favoured.
            next_on_repeat.push_back(r > 0 && rule == next_on_repeat.back() ? (rule + 1) % 3 : rule);
        }
        repeating.push_back(free_choice);
        nudged.push_back(next_on_repeat);
    }
    // Among 2880 sequences of free choices some repeat a neighbour, so the statistic is infinite
    // here. The nudged ones never do and have to be caught by their frequencies.
    EXPECT_GT(rule_sequence_statistic(repeating, runs), critical_value(47));
    EXPECT_GT(rule_sequence_statistic(nudged, runs), critical_value(47));
}

// Managers made without a source must not share a fixed seed. Level index 19 has 15 trials, so two
// equal plans by chance are out of the question in practice.
TEST(LevelGenerator, unseeded_sources_give_different_plans) {
    LevelManager first;
    LevelManager second;
    first.start_level(19);
    second.start_level(19);
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (const Trial& t : first.trials) a.push_back(t.prompt + t.rule + t.answer);
    for (const Trial& t : second.trials) b.push_back(t.prompt + t.rule + t.answer);
    EXPECT_NE(a, b);
}

// GoogleTest makes a new fixture for each test, so the tests start with an unused manager and the
// same seed, whatever order they run in.
class LevelManagerFlow : public ::testing::Test {
protected:
    LevelManager manager{std::make_shared<EngineRandomSource>(42)};

    // The info counts levels and questions from 1, as a player reads them, while start_level and
    // current_level count from 0: after start_level(3) the level is 4.
    static void expect_info(const LevelInfo& info, int level, int question, int total, int score) {
        EXPECT_EQ(info.level, level);
        EXPECT_EQ(info.question, question);
        EXPECT_EQ(info.total_questions, total);
        EXPECT_EQ(info.score, score);
    }
};

// Before start_level the manager has to be usable without a plan: there is no current trial, any
// answer is wrong, and the info reads question 1 of 0.
TEST_F(LevelManagerFlow, new_manager_has_no_plan) {
    expect_info(manager.get_level_info(), 1, 1, 0, 0);
    EXPECT_EQ(manager.get_current_trial(), nullptr);
    EXPECT_FALSE(manager.check_answer(0));
    EXPECT_EQ(manager.score, 0);
    EXPECT_EQ(manager.get_total_levels(), 20);
}

TEST_F(LevelManagerFlow, check_answer_scores_only_the_correct_index_and_every_call) {
    manager.start_level(3);
    const int correct = manager.get_current_trial()->correct_index;
    // Covers numbers outside the four options as well as the three wrong ones; with correct = 2
    // the last three are 3, 0 and 1.
    for (int index : {-1, 4, 100, (correct + 1) % 4, (correct + 2) % 4, (correct + 3) % 4}) {
        EXPECT_FALSE(manager.check_answer(index)) << index;
    }
    EXPECT_EQ(manager.score, 0);
    EXPECT_TRUE(manager.check_answer(correct));
    EXPECT_TRUE(manager.check_answer(correct));  // the controller, not the manager, prevents repeats
    // Two points on question 1 show that check_answer does not move on; that is left to
    // next_trial.
    expect_info(manager.get_level_info(), 4, 1, 10, 2);
}

TEST_F(LevelManagerFlow, walking_past_the_last_trial) {
    manager.start_level(8);
    int answered = 0;
    for (int q = 1; q <= 12; ++q) {
        expect_info(manager.get_level_info(), 9, q, 12, answered);
        EXPECT_EQ(manager.get_current_trial(), &manager.trials[static_cast<std::size_t>(q - 1)]);
        // Answers questions 3, 6, 9 and 12 and passes over the others, so the score of 4 shows
        // that moving on does not need an answer.
        if (q % 3 == 0) answered += manager.check_answer(manager.get_current_trial()->correct_index) ? 1 : 0;
        // next_trial returns false on the step past the last question, here the twelfth call,
        // which is how a caller learns that the level is over.
        EXPECT_EQ(manager.next_trial(), q < 12);
    }
    // Past the end the current trial stays the last one, so the pointer remains valid, while the
    // question number goes on to 13 of 12.
    EXPECT_EQ(manager.get_current_trial(), &manager.trials.back());
    expect_info(manager.get_level_info(), 9, 13, 12, 4);

    // next_level raises the level only; the old plan and counts stay until start_level.
    manager.next_level();
    expect_info(manager.get_level_info(), 10, 13, 12, 4);
    EXPECT_EQ(manager.current_level, 9);
    manager.start_level(manager.current_level);
    expect_info(manager.get_level_info(), 10, 1, 12, 0);
}

TEST_F(LevelManagerFlow, only_the_twentieth_level_is_last) {
    for (int level = 0; level < 20; ++level) {
        // Set directly, without a plan: is_last_level depends on the level index alone.
        manager.current_level = level;
        EXPECT_EQ(manager.is_last_level(), level == 19) << level;
    }
    manager.start_level(18);
    EXPECT_FALSE(manager.is_last_level());
    manager.next_level();
    EXPECT_TRUE(manager.is_last_level());
}

TEST_F(LevelManagerFlow, restarting_a_level_builds_a_fresh_plan_and_clears_the_score) {
    manager.start_level(17);
    // Scores a point and moves to question 2, so that the restart has something to clear.
    manager.check_answer(manager.get_current_trial()->correct_index);
    manager.next_trial();
    std::vector<std::string> before;
    for (const Trial& t : manager.trials) before.push_back(t.prompt);

    manager.start_level(17);
    std::vector<std::string> after;
    for (const Trial& t : manager.trials) after.push_back(t.prompt);
    // The source goes on from where it was, so the same level gets new cards; building it twice
    // does not rewind the seed.
    EXPECT_NE(before, after);
    expect_info(manager.get_level_info(), 18, 1, 15, 0);
    EXPECT_EQ(manager.get_current_trial(), &manager.trials.front());
}

namespace {

// The golden plan file, and the environment variable that has the test write it anew.
const std::string GOLDEN_PLAN_FILE = std::string(TRIVANE_TEST_DATA_DIR) + "/plan_assessment_seed_42.txt";
// Being set is enough: the test looks only at whether the variable exists, so a value of 0 or an
// empty one also rewrites the file.
constexpr const char* WRITE_GOLDEN_PLAN = "TRIVANE_WRITE_GOLDEN_PLAN";

// A newline at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a failed comparison with the golden plan says: the first few lines that differ, each
// with its number, and what to do about it.
std::string golden_plan_difference(const std::string& got, const std::string& expected) {
    const std::vector<std::string> got_lines = lines_of(got);
    const std::vector<std::string> expected_lines = lines_of(expected);
    std::ostringstream out;
    out << "the plans of seed 42 differ from " << GOLDEN_PLAN_FILE << " (" << got_lines.size() << " lines made, "
        << expected_lines.size() << " in the file)\n";
    int shown = 0;
    // Runs to the end of the longer text, so lines that are missing or left over are shown as "(no
    // line)" against their partner, and stops after three differences to keep the message
    // readable.
    for (std::size_t i = 0; i < std::max(got_lines.size(), expected_lines.size()) && shown < 3; ++i) {
        const std::string made = i < got_lines.size() ? got_lines[i] : "(no line)";
        const std::string kept = i < expected_lines.size() ? expected_lines[i] : "(no line)";
        if (made == kept) continue;
        out << "  line " << i + 1 << "\n    got:      " << made << "\n    expected: " << kept << "\n";
        ++shown;
    }
    out << "If the plans changed on purpose, bump SCHEDULE_VERSION (game/content/levels.h) and write the file "
           "anew:\n  "
        << WRITE_GOLDEN_PLAN << "=1 build/native/trivane_tests "
        << "--gtest_filter=PlanSeeds.a_seed_makes_the_same_plans_and_another_seed_other_plans\n"
           "Otherwise the change that made other plans is a mistake: a logged seed must make the same plans again.";
    return out.str();
}

}  // namespace

// One seed makes one set of plans, in every build: the golden file is what the browser's build
// must make too. Another seed makes others, and a session without a seed draws one.
TEST(PlanSeeds, a_seed_makes_the_same_plans_and_another_seed_other_plans) {
    const SessionPlan assessment{"assessment", 42, SCHEDULE_VERSION};
    if (std::getenv(WRITE_GOLDEN_PLAN) != nullptr) {
        // The temporary stream is closed at the end of this statement, so the whole file is there
        // when it is read below. Binary mode on both sides keeps line endings untranslated, so the
        // comparison is of the same bytes on every platform.
        std::ofstream(GOLDEN_PLAN_FILE, std::ios::binary) << plan_text(assessment);
        std::cout << "wrote " << GOLDEN_PLAN_FILE << "\n";
    }
    std::ifstream golden(GOLDEN_PLAN_FILE, std::ios::binary);
    ASSERT_TRUE(golden) << "no golden plan file " << GOLDEN_PLAN_FILE;
    const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    const std::string made = plan_text(assessment);
    // Compares inside EXPECT_TRUE so that a failure prints the short difference and not two whole
    // plans.
    EXPECT_TRUE(made == expected) << golden_plan_difference(made, expected);
    EXPECT_NE(plan_text({"assessment", 43, SCHEDULE_VERSION}), expected);
    EXPECT_NE(plan_text({"training", 42, SCHEDULE_VERSION}), expected);

    LevelManager first;
    LevelManager second;
    // With no plan_choice set, opening a session falls back to training and draws its own seed, so
    // two managers should differ.
    first.session_opened();
    second.session_opened();
    EXPECT_NE(first.plan.seed, second.plan.seed);
    EXPECT_LE(first.plan.seed, MAX_PLAN_SEED);
    EXPECT_EQ(first.plan.mode, "training");
    EXPECT_TRUE(first.get_level_info().question_shown);
    // The choice is asked for when a session opens, so the new one takes effect with the next
    // session_opened. It selects an assessment with seed 7, in which the question number is not
    // shown.
    second.plan_choice = [] { return PlanChoice{true, 7}; };
    second.session_opened();
    EXPECT_EQ(second.plan.seed, 7u);
    EXPECT_FALSE(second.get_level_info().question_shown);
}

TEST(PlanSeeds, only_decimal_numbers_up_to_the_largest_seed_are_seeds) {
    EXPECT_EQ(plan_seed_from_text("0"), 0u);
    EXPECT_EQ(plan_seed_from_text("9007199254740991"), MAX_PLAN_SEED);
    // One past the largest seed, signs, spaces, exponents and trailing letters are all refused.
    // The last number does not fit in 64 bits, so it also checks that an overflow is refused and
    // does not wrap round to a valid seed.
    for (const char* refused : {"", "9007199254740992", "-1", "12a", " 42", "1e5", "99999999999999999999"}) {
        EXPECT_EQ(plan_seed_from_text(refused), std::nullopt) << refused;
    }
}

// An assessment keeps each level's questions and runs and draws where the changes fall: every
// split into runs of at least two is equally likely, so the mean run is the training one.
TEST(AssessmentSchedule, run_lengths_are_drawn_uniformly_over_the_splits_of_the_level) {
    SeededRandomSource random(2024);
    constexpr int DRAWS = 20000;
    for (const LevelConfig config : {LevelConfig{2, 5}, LevelConfig{3, 4}, LevelConfig{4, 3}, LevelConfig{5, 3}}) {
        SCOPED_TRACE(std::to_string(config.runs) + " runs of " + std::to_string(config.run_length));
        std::map<std::vector<int>, int> splits;
        double first_sum = 0;
        for (int i = 0; i < DRAWS; ++i) {
            const std::vector<int> lengths = draw_run_lengths(config, random);
            ASSERT_EQ(static_cast<int>(lengths.size()), config.runs);
            int total = 0;
            for (const int length : lengths) {
                ASSERT_GE(length, MIN_ASSESSMENT_RUN);
                total += length;
            }
            ASSERT_EQ(total, config.runs * config.run_length);
            ++splits[lengths];
            first_sum += lengths.front();
        }
        // The splits of n questions into k runs of at least 2: C(n - 2k + k - 1, k - 1).
        const int spare = config.runs * (config.run_length - MIN_ASSESSMENT_RUN);
        double expected_splits = 1;
        for (int i = 1; i < config.runs; ++i) expected_splits = expected_splits * (spare + i) / i;
        EXPECT_EQ(static_cast<double>(splits.size()), expected_splits);
        const double each = DRAWS / expected_splits;
        // A count varies by about the square root of its expected value, so this allows some five
        // standard deviations: 35 splits expect about 571 each and may be off by about 120.
        for (const auto& [split, count] : splits) EXPECT_NEAR(count, each, 5 * std::sqrt(each) + 1);
        // If all splits are equally likely, so are their reorderings, and the first run is on
        // average as long as any other: the level's questions divided by its runs.
        EXPECT_NEAR(first_sum / DRAWS, config.run_length, 0.1);
    }
}

// The training game is what it always was: every run of a level as long as the others.
TEST(AssessmentSchedule, training_keeps_the_fixed_runs_and_an_assessment_moves_the_changes) {
    // One manager goes through both modes, so this also checks that opening a new session replaces
    // the schedule of the one before.
    LevelManager levels;
    for (const bool assessment : {false, true}) {
        levels.plan_choice = [assessment] { return PlanChoice{assessment, 99}; };
        levels.session_opened();
        std::set<std::vector<int>> first_level_runs;
        for (int game = 0; game < 20; ++game) {
            levels.start_level(0);
            // Finds the runs from the trials alone by starting a new count where the rule changes:
            // three trials of one rule and seven of another give {3, 7}. It relies on neighbouring
            // runs having different rules, or two runs would be counted as one.
            std::vector<int> runs{1};
            for (std::size_t i = 1; i < levels.trials.size(); ++i) {
                if (levels.trials[i].rule == levels.trials[i - 1].rule) ++runs.back();
                else runs.push_back(1);
            }
            first_level_runs.insert(runs);
            EXPECT_EQ(levels.trials.size(), 10u);
        }
        // Ten questions in two runs of at least two can split seven ways, from {2, 8} to {8, 2}.
        // Twenty assessment plans must show more than three of them, and training exactly one.
        if (assessment) EXPECT_GT(first_level_runs.size(), 3u);
        else EXPECT_EQ(first_level_runs, (std::set<std::vector<int>>{{5, 5}}));
    }
}
