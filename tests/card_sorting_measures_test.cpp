#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/card_sorting_measures.h"

namespace {

// A session's records from a table: rule, cards since the change (-1: none yet), the attribute
// of the chosen pile, the response time (-1: pressed before the card was shown); level 1.
struct RecordRow {
    const char* rule;
    int since;
    const char* match;
    long long rt;
};
std::vector<TrialRecord> records_of(const std::vector<RecordRow>& table) {
    std::vector<TrialRecord> records;
    std::string previous;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RecordRow& r = table[i];
        if (r.since == 0) previous = records.back().rule;
        TrialRecord t;
        t.level = 1;
        t.question = static_cast<int>(i) + 1;
        t.rule = r.rule;
        t.previous_rule = r.since < 0 ? "" : previous;
        if (r.since >= 0) t.trials_since_switch = r.since;
        t.chosen_match = r.match;
        t.correct = t.chosen_match == t.rule;
        t.error_type = error_type_of(t.correct, t.chosen_match, t.previous_rule);
        if (r.rt >= 0) t.rt_ms = r.rt;
        records.push_back(t);
    }
    return records;
}

// The same records spread over levels of ten questions (levels 1 to 6), in order.
std::vector<TrialRecord> in_levels_of_ten(std::vector<TrialRecord> records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].level = static_cast<int>(i / 10) + 1;
        records[i].question = static_cast<int>(i % 10) + 1;
    }
    return records;
}

}  // namespace

// Changed deliberately with the measures' definitions: the first card after a change is no
// perseverative error, and a press made before the card was shown is left out of every count.
TEST(CardSortingMeasures, measures_of_records) {
    const std::vector<RecordRow> table{
        {"color", -1, "color", 900},  {"color", -1, "color", 800}, {"color", -1, "color", 700},
        {"color", -1, "count", 600},                          // a failure to maintain set
        {"shape", 0, "count", 3000},                          // change 1, never right; same attribute as before
        {"shape", 1, "none", -1},                             // pressed before it was shown: left out
        {"count", 0, "shape", 2000},                          // change 2: right on its second card
        {"count", 1, "count", 1000},  {"count", 2, "count", 500}, {"count", 3, "count", 400},
        {"count", 4, "count", 300},   {"count", 5, "color", 200},  // a failure to maintain set
    };
    const SessionMeasures sm = measure_session(records_of(table));
    const ChangeMeasures& m = sm.all;
    EXPECT_EQ(sm.early_presses, 1);
    EXPECT_EQ(m.trials, 11);
    EXPECT_EQ(m.correct, 7);
    EXPECT_EQ(m.first_card_errors, 2);
    EXPECT_EQ(m.perseverative_errors, 0);
    // The one repeat of the answer before is change 1's own card, which no player can foresee.
    EXPECT_EQ(m.nelson_perseverative_errors, 0);
    EXPECT_EQ(m.unique_errors, 0);
    EXPECT_EQ(m.other_errors, 2);
    EXPECT_EQ(m.failures_to_maintain_set, 2);
    EXPECT_EQ(m.set_maintenance_opportunities, 3);
    EXPECT_EQ(m.changes, 2);
    EXPECT_EQ(m.unsolved_changes, 1);
    EXPECT_EQ(m.censored_changes, 0);
    // Change 2 right on its second card; change 1 unsolved after its run of two cards counts 2 + 1.
    EXPECT_DOUBLE_EQ(*m.mean_trials_to_first_correct, (2.0 + 3.0) / 2.0);
    EXPECT_DOUBLE_EQ(*m.median_rt_level_first_ms, 900.0);
    EXPECT_DOUBLE_EQ(*m.median_rt_after_correct_ms, 500.0);  // 800 700 600 500 400 300 200
    EXPECT_DOUBLE_EQ(*m.median_rt_after_error_ms, 2000.0);   // 3000 2000 1000
    EXPECT_EQ(m.recovery[1].cards, 1);                       // the early press left out

    const SessionMeasures none = measure_session({});
    EXPECT_FALSE(none.all.accuracy);
    EXPECT_FALSE(none.all.mean_trials_to_first_correct);
    EXPECT_FALSE(none.all.median_rt_after_correct_ms);
}

// A change with no right answer is unsolved when its run was over (here with level 1's tenth and
// last question), cut short when the session ended inside the run.
TEST(CardSortingMeasures, changes_without_a_right_answer) {
    struct Case {
        int cards_after_change;
        int unsolved, censored;
    };
    for (const Case& c : {Case{2, 0, 1}, Case{4, 0, 1}, Case{5, 1, 0}}) {
        std::vector<RecordRow> table(5, RecordRow{"color", -1, "color", 500});
        for (int i = 0; i < c.cards_after_change; ++i) table.push_back({"shape", i, "color", 500});
        const ChangeMeasures m = measure_session(records_of(table)).all;
        EXPECT_EQ(m.unsolved_changes, c.unsolved) << c.cards_after_change;
        EXPECT_EQ(m.censored_changes, c.censored) << c.cards_after_change;
        EXPECT_EQ(m.perseverative_errors, c.cards_after_change - 1);
        EXPECT_EQ(m.first_card_errors, 1);
    }
}

// The measures of a player's own choices, worked out by hand (levels of ten questions; R right, W wrong):
//  #  rule  since pile    the pile last wrong on (P) before the answer, and what counts
//  1  color  -   color R
//  2  color  -   shape W   P -                         (shape becomes P)
//  3  color  -   color R   P shape
//  4  color  -   shape W   P shape: persisted; the answer before was color: no Nelson
//  5  color  -   shape W   P shape: persisted, and Nelson
//  6  color  -   color R   P shape
//  7  shape  0   count W   a change's first card: neither    (count becomes P)
//  8  shape  1   color     pressed before the card was shown: left out, P stays count
//  9  shape  2   color W   P count: no; the row before chose color: Nelson      (color becomes P)
// 10  shape  3   none  W   a pile that shares nothing: neither, P stays color
// 11  shape  4   shape R   level 2 (the run goes on): the shape change solved on its fifth card
// 12  count  0   shape W   first card: neither                (shape becomes P)
// 13  count  1   shape W   P shape: persisted, and Nelson
// 14  color  0   shape W   P shape and Nelson's repeat, but a first card: neither; the count change
//                          ends unsolved after two cards: 2 + 1
// 15  color  1   color R   the color change solved on its second card
// 16  color  2   shape W   P shape: persisted; the answer before was color: no Nelson
// Nelson: 5, 9, 13. Persisted principle: 4, 5, 13, 16. Trials to first correct: (5 + 3 + 2) / 3.
// Pairs with both answers counted and the first not on "none" (7-8, 8-9 and 10-11 left out):
// after a right answer 1-2, 3-4, 6-7, 11-12, 15-16, one stay (11-12); after a wrong one 2-3, 4-5,
// 5-6, 9-10, 12-13, 13-14, 14-15, three stays (4-5, 12-13, 13-14).
TEST(CardSortingMeasures, measures_of_the_players_own_choices) {
    const std::vector<RecordRow> table{
        {"color", -1, "color", 500}, {"color", -1, "shape", 500}, {"color", -1, "color", 500},
        {"color", -1, "shape", 500}, {"color", -1, "shape", 500}, {"color", -1, "color", 500},
        {"shape", 0, "count", 500},  {"shape", 1, "color", -1},   {"shape", 2, "color", 500},
        {"shape", 3, "none", 500},   {"shape", 4, "shape", 500},  {"count", 0, "shape", 500},
        {"count", 1, "shape", 500},  {"color", 0, "shape", 500},  {"color", 1, "color", 500},
        {"color", 2, "shape", 500},
    };
    const ChangeMeasures m = measure_session(in_levels_of_ten(records_of(table))).all;
    EXPECT_EQ(m.nelson_perseverative_errors, 3);
    EXPECT_EQ(m.persisted_principle_errors, 4);
    EXPECT_EQ(m.perseverative_errors, 2);  // 9 and 13 follow the rule before their change
    EXPECT_EQ(std::pair(m.win_stays, m.wins), std::pair(1, 5));
    EXPECT_EQ(std::pair(m.lose_stays, m.losses), std::pair(3, 7));
    EXPECT_DOUBLE_EQ(*m.win_stay_rate, 1.0 / 5.0);
    EXPECT_DOUBLE_EQ(*m.lose_shift_rate, 4.0 / 7.0);
    EXPECT_DOUBLE_EQ(*m.lose_stay_rate, 3.0 / 7.0);
    EXPECT_EQ(m.solved_changes, 2);
    EXPECT_EQ(m.unsolved_changes, 1);
    EXPECT_EQ(m.censored_changes, 0);
    EXPECT_DOUBLE_EQ(*m.mean_trials_to_first_correct, (5.0 + 3.0 + 2.0) / 3.0);

    const ChangeMeasures none = measure_session({}).all;
    EXPECT_FALSE(none.win_stay_rate);
    EXPECT_FALSE(none.lose_stay_rate);
}

// Where a run ends comes from the rows, not from a fixed schedule: a change without a right answer
// is unsolved when the next row starts a change or its level's last question was answered, and
// cut short when the session ended anywhere else, also where a fixed schedule of five-card runs
// would have ended a run. Each run is {rule, cards, the first right card (0: none)}; every other
// card is answered on the pile that shares nothing. Levels have ten questions.
TEST(CardSortingMeasures, run_ends_come_from_the_rows_however_the_runs_fall) {
    struct Run {
        const char* rule;
        int cards, right_from;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        int unsolved, censored;
        std::optional<double> to_first_correct;
    };
    const std::vector<Case> cases{
        // Shape right on its third card; count's two cards end with level 1: unsolved, 2 + 1.
        {"level end", {{"color", 3, 1}, {"shape", 5, 3}, {"count", 2, 0}}, 1, 0, (3.0 + 3.0) / 2.0},
        // The session stops on question 5, where a five-card schedule would end a run.
        {"stop on a schedule's run end", {{"color", 3, 1}, {"shape", 2, 0}}, 0, 1, std::nullopt},
        // A one-card run ended by the next change: 1 + 1; count right on its fourth card.
        {"short run", {{"color", 2, 1}, {"shape", 1, 0}, {"count", 4, 4}}, 1, 0, (2.0 + 4.0) / 2.0},
        // A four-card run closing level 1: 4 + 1.
        {"long run first", {{"color", 6, 1}, {"shape", 4, 0}}, 1, 0, 5.0},
        // A run going on across level 2's start when the session stops.
        {"across a level start", {{"color", 8, 1}, {"shape", 4, 0}}, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordRow> table;
        for (std::size_t r = 0; r < c.runs.size(); ++r) {
            const Run& run = c.runs[r];
            for (int card = 1; card <= run.cards; ++card) {
                const bool right = run.right_from > 0 && card >= run.right_from;
                // The session's first run follows no change.
                table.push_back({run.rule, r == 0 ? -1 : card - 1, right ? run.rule : "none", 500});
            }
        }
        const ChangeMeasures m = measure_session(in_levels_of_ten(records_of(table))).all;
        EXPECT_EQ(m.changes, static_cast<int>(c.runs.size()) - 1);
        EXPECT_EQ(m.unsolved_changes, c.unsolved);
        EXPECT_EQ(m.censored_changes, c.censored);
        EXPECT_EQ(m.mean_trials_to_first_correct, c.to_first_correct);
    }
}
