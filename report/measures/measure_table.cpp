// The table of measures: each measure's name, Korean label, meaning, formatters and export
// description in one row. A new measure is its computation in card_sorting_measures.cpp and one
// row here; the page's tables and the dataset's columns follow.
#include "report/measures/measure_table.h"

#include <algorithm>
#include <iterator>

#include "report/measures/measure_text.h"

namespace {

using S = SessionMeasures;
using M = ChangeMeasures;

// A count as the dataset writes it.
template <int M::*Field>
std::string whole(const M& m) {
    // The field is a template argument, so whole<&M::trials> and whole<&M::correct> are two plain
    // functions that carry no state, and a row of the table can name one directly. The Field must
    // be an int member; an optional one goes through decimal instead.
    return number(m.*Field);
}

// A measure that can be fractional as the dataset writes it.
template <std::optional<double> M::*Field>
std::string decimal(const M& m) {
    // The optional is handed on unread, so a missing value stays apart from a real 0. An accuracy
    // of 0 means that every counted card was wrong; no accuracy means that no card was counted.
    return decimal_or_empty(m.*Field);
}

// A count as the page shows it.
template <int M::*Field>
std::string count(const S&, const M& m) {
    // The session goes unused, but the parameter has to stay: the page's formatters are called
    // with both the session's measures and the change measures, while the dataset's value
    // functions take only the latter. That is why whole cannot stand in for this one in a page
    // column.
    return number(m.*Field);
}

// A pointer to member can name a field of M but not a field inside one element of an array, so
// whole cannot reach the recovery curve and the position becomes the template argument instead.
// The table uses positions 0 to 4, and the static_assert below stops the build when the curve's
// length changes, so that the rows are brought into line with it.
template <int Position>
std::string recovery_cards(const M& m) {
    return number(m.recovery[Position].cards);
}

// The dataset gets the right answers and the cards of a position as two counts, not as a rate.
// Counts can be added over sessions: 3 right of 4 and 1 right of 2 make 4 of 6, which the two
// rates alone would not give.
template <int Position>
std::string recovery_correct(const M& m) {
    return number(m.recovery[Position].correct);
}

// The only formatter here that reads the session argument, since early presses are counted there
// and not in the change measures. They are not part of the number before them: 48 counted cards
// and 2 early presses show as 48 (2), for 50 answers in all.
std::string cards_and_early_presses(const S& s, const M& m) {
    return number(m.trials) + " (" + number(s.early_presses) + ")";
}

std::string accuracy_and_correct(const S&, const M& m) {
    // The accuracy is tested before it is read, because it is missing when no card was counted;
    // the count in brackets is written either way, so such a session shows a dash and then (0).
    // The inner parentheses are needed because + binds more tightly than the conditional operator.
    return (m.accuracy ? percent(*m.accuracy) : "—") + " (" + number(m.correct) + ")";
}

// Both page tables use this function, so a change to how the mean is written shows in the two of
// them alike. The mean is missing when there was no solved or unsolved change to average over, and
// the optional is passed on as it is for that case.
std::string mean_cards(const S&, const M& m) { return count_or_dash(m.mean_trials_to_first_correct, 1); }

// Both page tables share this pair, and their headings name the unsolved changes before the
// censored ones; swapping the numbers here means swapping both headings. With 2 changes that ended
// without a right answer and 1 cut short by the session's end, the cell reads 2 / 1. The censored
// changes have no page column of their own, so this is where the page shows them.
std::string unsolved_and_censored(const S&, const M& m) {
    return number(m.unsolved_changes) + " / " + number(m.censored_changes);
}

// One pair of recovery rows per position of the curve.
static_assert(RECOVERY_POSITIONS == 5);

// The order of the rows is the order that measures() gives; the number that opens .sessions or
// .change_kinds is the column's place in that page table and is independent of it. Places now run
// from 1 to 15 for sessions and from 1 to 8 for change kinds, each used once, so a column put in
// the middle means renumbering those after it. The designated initializers must follow the order
// in which Measure declares its members. Names must be unique, because headline_measure takes the
// first row that matches.
const Measure MEASURES[] = {
    {.name = "trials",
     .label = "센 카드",
     .meaning = "Answers given with the card on the screen.",
     .value = whole<&M::trials>,
     .description = "Cards counted (answers pressed after the card was on the screen).",
     .unit = "cards", .min_value = 0,
     .sessions = {1, "센 카드<br>(미리 누름)", cards_and_early_presses}},
    {.name = "correct",
     .label = "맞힌 카드",
     .meaning = "Counted answers that were right.",
     .value = whole<&M::correct>,
     .description = "Of the cards counted, those answered right.",
     .unit = "cards", .min_value = 0},
    {.name = "accuracy",
     .label = "정답률",
     .meaning = "The share of counted answers that were right.",
     .plain_meaning = "놓은 카드 가운데 숨은 규칙에 맞게 놓은 카드의 비율입니다.",
     .value = decimal<&M::accuracy>,
     .description = "correct / trials; empty without cards.",
     .min_value = 0, .max_value = 1,
     .sessions = {2, {}, accuracy_and_correct},
     .change_kinds = {3, {}, [](const S&, const M& m) { return m.accuracy ? percent(*m.accuracy) : "—"; }}},
    {.name = "perseverative_errors",
     .label = "보속 오류",
     .meaning = "Errors that keep to the rule before a change, after its first card.",
     .plain_meaning = "규칙이 바뀐 뒤 둘째 카드부터, 바뀌기 전의 규칙대로 놓아 틀린 것입니다.",
     .value = whole<&M::perseverative_errors>,
     .description = "Errors on the second and later cards after a change whose pile follows the rule before the "
                    "change.",
     .unit = "cards", .min_value = 0,
     .sessions = {3, "보속 오류<br>(바뀐 뒤 둘째 카드부터)", count<&M::perseverative_errors>},
     .change_kinds = {4, {}, count<&M::perseverative_errors>}},
    {.name = "first_card_errors",
     .label = "바뀐 첫 카드의 오류",
     .meaning = "Errors on the card where the rule changed unannounced.",
     .value = whole<&M::first_card_errors>,
     .description = "Errors on the card where the rule changed, which no player can know to avoid.",
     .unit = "cards", .min_value = 0,
     .sessions = {4, {}, count<&M::first_card_errors>}},
    {.name = "nelson_perseverative_errors",
     .label = "직전 선택 반복 오류",
     .meaning = "Errors on the attribute of the player's own answer before.",
     .plain_meaning = "바로 앞 카드에서 따른 기준(색, 모양, 개수)을 그대로 다시 따라 틀린 것입니다.",
     .value = whole<&M::nelson_perseverative_errors>,
     .description = "Errors, other than on a change's first card, whose pile shares the attribute that the player's "
                    "previous answer matched (Nelson's count without the cards no player can foresee).",
     .unit = "cards", .min_value = 0,
     .sessions = {5, {}, count<&M::nelson_perseverative_errors>},
     .change_kinds = {5, {}, count<&M::nelson_perseverative_errors>}},
    {.name = "persisted_principle_errors",
     .label = "자기 기준 고집 오류",
     .meaning = "Errors on the attribute of the player's latest wrong answer.",
     .plain_meaning = "가장 최근에 틀렸을 때의 기준을 다시 따라 또 틀린 것입니다.",
     .value = whole<&M::persisted_principle_errors>,
     .description = "Errors, other than on a change's first card, on the attribute of the player's latest wrong "
                    "answer: the principle the player persists in (after the Heaton manual).",
     .unit = "cards", .min_value = 0,
     .sessions = {6, {}, count<&M::persisted_principle_errors>}},
    {.name = "wins",
     .label = "맞힌 다음 카드",
     .meaning = "Answers after a right answer.",
     .value = whole<&M::wins>,
     .description = "Answers made after a right answer (both with the card on the screen).",
     .unit = "cards", .min_value = 0},
    {.name = "win_stays",
     .label = "맞힌 뒤 같은 기준으로 고른 카드",
     .meaning = "Answers after a right one that kept its attribute.",
     .value = whole<&M::win_stays>,
     .description = "Of them, those on the same attribute again.",
     .unit = "cards", .min_value = 0},
    {.name = "win_stay_rate",
     .label = "맞힌 뒤 같은 기준",
     .meaning = "How often a right answer was followed by the same attribute.",
     .value = decimal<&M::win_stay_rate>,
     .description = "win_stays / wins; empty without wins.",
     .min_value = 0, .max_value = 1,
     .sessions = {9, {}, [](const S&, const M& m) { return rate_of(m.win_stays, m.wins); }}},
    {.name = "losses",
     .label = "틀린 다음 카드",
     .meaning = "Answers after a wrong answer on an attribute.",
     .value = whole<&M::losses>,
     .description = "Answers made after a wrong answer on an attribute (both with the card on the screen).",
     .unit = "cards", .min_value = 0},
    {.name = "lose_stays",
     .label = "틀린 뒤 같은 기준으로 고른 카드",
     .meaning = "Answers after a wrong one that kept its attribute.",
     .value = whole<&M::lose_stays>,
     .description = "Of them, those on the attribute just told wrong again.",
     .unit = "cards", .min_value = 0},
    {.name = "lose_shift_rate",
     .label = "틀린 뒤 바꿈",
     .meaning = "How often a wrong answer was followed by another attribute.",
     .value = decimal<&M::lose_shift_rate>,
     .description = "(losses - lose_stays) / losses: the player changed attribute; empty without losses.",
     .min_value = 0, .max_value = 1,
     .sessions = {10, {}, [](const S&, const M& m) { return rate_of(m.losses - m.lose_stays, m.losses); }}},
    {.name = "lose_stay_rate",
     .label = "틀린 뒤 같은 기준",
     .meaning = "How often a wrong answer was followed by the same attribute.",
     .plain_meaning = "틀린 다음 카드에서도 같은 기준으로 다시 고른 비율입니다.",
     .value = decimal<&M::lose_stay_rate>,
     .description = "lose_stays / losses; empty without losses.",
     .min_value = 0, .max_value = 1,
     .sessions = {11, {}, [](const S&, const M& m) { return rate_of(m.lose_stays, m.losses); }}},
    {.name = "unique_errors",
     .label = "특이 오류",
     .meaning = "Errors on the pile that shares nothing with the card.",
     .value = whole<&M::unique_errors>,
     .description = "Errors, other than on a change's first card, on the pile that shares nothing with the card.",
     .unit = "cards", .min_value = 0,
     .sessions = {7, {}, count<&M::unique_errors>}},
    {.name = "other_errors",
     .label = "기타 오류",
     .meaning = "The remaining errors after a change's first card.",
     .value = whole<&M::other_errors>,
     .description = "The remaining errors other than on a change's first card.",
     .unit = "cards", .min_value = 0,
     .sessions = {8, {}, count<&M::other_errors>}},
    {.name = "failures_to_maintain_set",
     .label = "규칙 유지 실패",
     .meaning = "Errors that break a streak of right answers under one rule.",
     .value = whole<&M::failures_to_maintain_set>,
     .description = "Errors after 3 or more right answers in a row under the same rule.",
     .unit = "cards", .min_value = 0,
     .change_kinds = {6, "규칙 유지 실패<br>(기회)",
                      [](const S&, const M& m) {
                          // The chances give the failures their scale: 2 failures in 4 chances is
                          // a different result from 2 in 40. The row for the chances has no page
                          // column, so the bracketed number is the page's only sight of them, and
                          // the heading above names it in the same brackets.
                          return number(m.failures_to_maintain_set) + " (" + number(m.set_maintenance_opportunities) +
                                 ")";
                      }}},
    {.name = "set_maintenance_opportunities",
     .label = "규칙 유지 실패의 기회",
     .meaning = "Cards answered with such a streak standing.",
     .value = whole<&M::set_maintenance_opportunities>,
     .description = "Cards answered with such a streak of 3 or more standing: the chances to fail to maintain set.",
     .unit = "cards", .min_value = 0},
    {.name = "changes",
     .label = "변경 수",
     .meaning = "Rule changes.",
     .value = whole<&M::changes>,
     .description = "Rule changes.",
     .min_value = 0,
     .change_kinds = {1, {}, count<&M::changes>}},
    {.name = "solved_changes",
     .label = "정답이 나온 변경",
     .meaning = "Changes answered right before the next one.",
     .value = whole<&M::solved_changes>,
     .description = "Changes followed by a right answer before the next change.",
     .min_value = 0},
    {.name = "unsolved_changes",
     .label = "정답 없이 끝난 변경",
     .meaning = "Changes whose run ended without a right answer.",
     .value = whole<&M::unsolved_changes>,
     .description = "Changes whose run of cards was over without a right answer.",
     .min_value = 0,
     .sessions = {13, "정답 없이 끝난 변경<br>/ 회차가 끝나 끊긴 변경", unsolved_and_censored},
     .change_kinds = {8, "정답 없이 끝난 변경<br>/ 끊긴 변경", unsolved_and_censored}},
    {.name = "censored_changes",
     .label = "회차가 끝나 끊긴 변경",
     .meaning = "Changes whose run the session's end cut short.",
     .value = whole<&M::censored_changes>,
     .description = "Changes whose run the session's end cut short before a right answer.",
     .min_value = 0},
    {.name = "mean_trials_to_first_correct",
     .label = "바뀐 뒤 첫 정답까지",
     .meaning = "How many cards it took to find a new rule.",
     .plain_meaning = "규칙이 바뀐 뒤 처음 맞히기까지 걸린 카드 수의 평균입니다(1이면 바로 맞힘).",
     .value = decimal<&M::mean_trials_to_first_correct>,
     .description = "Mean over the solved and unsolved changes of the cards from the change to the first right one, "
                    "both counted (1: the change's own card was right); an unsolved change counts its run's cards "
                    "plus one, a censored one is left out; empty without such changes.",
     .unit = "cards", .min_value = 1,
     .sessions = {12, "바뀐 뒤 첫 정답까지<br>(평균 장 수)", mean_cards},
     .change_kinds = {7, {}, mean_cards}},
    {.name = "recovery_0_cards",
     .label = "바뀐 첫 카드",
     .meaning = "Cards counted on the changed card.",
     .value = recovery_cards<0>,
     .description = "Cards counted on the card where the rule changed (recovery curve, position 0).",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_0_correct",
     .label = "바뀐 첫 카드 정답",
     .meaning = "Of those, the right ones: the recovery curve at 0.",
     .value = recovery_correct<0>,
     .description = "Of those, right: a high rate shows the schedule being anticipated.",
     .unit = "cards", .min_value = 0,
     .change_kinds = {2, {}, [](const S&, const M& m) { return share_of(m.recovery[0]); }}},
    {.name = "recovery_1_cards",
     .label = "바뀐 뒤 2번째 카드",
     .meaning = "Cards counted on 1 card after a change.",
     .value = recovery_cards<1>,
     .description = "Cards counted 1 card after a change (recovery curve).",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_1_correct",
     .label = "바뀐 뒤 2번째 카드 정답",
     .meaning = "Of those, the right ones: the recovery curve at 1.",
     .value = recovery_correct<1>,
     .description = "Of those, right.",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_2_cards",
     .label = "바뀐 뒤 3번째 카드",
     .meaning = "Cards counted on 2 cards after a change.",
     .value = recovery_cards<2>,
     .description = "Cards counted 2 cards after a change (recovery curve).",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_2_correct",
     .label = "바뀐 뒤 3번째 카드 정답",
     .meaning = "Of those, the right ones: the recovery curve at 2.",
     .value = recovery_correct<2>,
     .description = "Of those, right.",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_3_cards",
     .label = "바뀐 뒤 4번째 카드",
     .meaning = "Cards counted on 3 cards after a change.",
     .value = recovery_cards<3>,
     .description = "Cards counted 3 cards after a change (recovery curve).",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_3_correct",
     .label = "바뀐 뒤 4번째 카드 정답",
     .meaning = "Of those, the right ones: the recovery curve at 3.",
     .value = recovery_correct<3>,
     .description = "Of those, right.",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_4_cards",
     .label = "바뀐 뒤 5번째~ 카드",
     .meaning = "Cards counted on 4 or more cards after a change.",
     .value = recovery_cards<4>,
     .description = "Cards counted 4 or more cards after a change (recovery curve).",
     .unit = "cards", .min_value = 0},
    {.name = "recovery_4_correct",
     .label = "바뀐 뒤 5번째~ 카드 정답",
     .meaning = "Of those, the right ones: the recovery curve at 4.",
     .value = recovery_correct<4>,
     .description = "Of those, right.",
     .unit = "cards", .min_value = 0},
    {.name = "median_rt_after_correct_ms",
     .label = "맞힌 다음 반응 시간 중앙값",
     .meaning = "The typical time to answer after a right answer.",
     .value = decimal<&M::median_rt_after_correct_ms>,
     .description = "Median rt_ms of cards after a right answer, a level's first cards left out; empty without such "
                    "cards.",
     .unit = "ms", .min_value = 0,
     .sessions = {14, "반응 시간 중앙값<br>맞힌 다음 / 틀린 다음",
                  [](const S&, const M& m) {
                      // One column carries two rows' medians, and the row for answers after an
                      // error has no page column of its own. Each median is formatted by itself,
                      // so a session without a wrong answer still shows its time after right ones.
                      // The order must match the heading, which names right before wrong.
                      return seconds(m.median_rt_after_correct_ms) + " / " + seconds(m.median_rt_after_error_ms);
                  }}},
    {.name = "median_rt_after_error_ms",
     .label = "틀린 다음 반응 시간 중앙값",
     .meaning = "The typical time to answer after a wrong answer.",
     .value = decimal<&M::median_rt_after_error_ms>,
     .description = "Median rt_ms of cards after a wrong answer, a level's first cards left out; empty without such "
                    "cards.",
     .unit = "ms", .min_value = 0},
    {.name = "median_rt_level_first_ms",
     .label = "단계 첫 카드 반응 시간",
     .meaning = "The typical time to answer a level's first card.",
     .value = decimal<&M::median_rt_level_first_ms>,
     .description = "Median rt_ms of the first cards of a level (shown after the level's instructions); empty "
                    "without such cards.",
     .unit = "ms", .min_value = 0,
     .sessions = {15, "단계 첫 카드<br>반응 시간",
                  [](const S&, const M& m) { return seconds(m.median_rt_level_first_ms); }}},
};

}  // namespace

// The span views the table itself, which lives as long as the program, so callers may keep it and
// pointers to its rows. The rows come in table order and include those that neither page table
// shows, such as solved_changes.
std::span<const Measure> measures() { return MEASURES; }

// Finds the row by its name, so the strings below must match the .name fields above letter for
// letter, and renaming a row means changing both. The six rows it can return are exactly those
// that have a plain_meaning; a new headline keeps that match only if its row gets one too.
const Measure& headline_measure(Headline measure) {
    // The written return type matters: without it the lambda would return a copy of the row, and
    // the reference that headline_measure returns would be to a temporary already gone.
    const auto named = [](std::string_view name) -> const Measure& {
        // The result is dereferenced without a comparison with the end, so a name passed in must
        // be that of a row; the six used below all are.
        return *std::find_if(std::begin(MEASURES), std::end(MEASURES),
                             [&](const Measure& m) { return m.name == name; });
    };
    // There is no default case, which lets a compiler warn when a new Headline is not handled
    // here. The last enumerator leaves the switch with break instead of returning, so that the
    // function ends in a return on every path.
    switch (measure) {
    case Headline::Accuracy: return named("accuracy");
    // The row chosen here is a count of cards, although the enumerator speaks of a share; the
    // table has no row for perseverative errors as a share.
    case Headline::PerseverativeShare: return named("perseverative_errors");
    // This is the rate, lose_stays / losses, and not the lose_stays row, which is the bare count.
    case Headline::LoseStay: return named("lose_stay_rate");
    case Headline::NelsonErrors: return named("nelson_perseverative_errors");
    case Headline::PersistedPrinciple: return named("persisted_principle_errors");
    case Headline::TrialsToFirstCorrect: break;
    }
    return named("mean_trials_to_first_correct");
}

// Gathers the table's rows that have a column in the given page table, then puts them in column
// order. The pointers lead into MEASURES and stay valid after the vector is gone.
std::vector<const Measure*> page_columns(MeasureTable table) {
    std::vector<const Measure*> shown;
    for (const Measure& measure : MEASURES) {
        // A place of 0 or less keeps a measure off this page table; it still reaches whoever goes
        // through measures(). The two tables are asked separately, so first_card_errors, for one,
        // gives a place for sessions alone.
        if (measure.column(table).place > 0) shown.push_back(&measure);
    }
    // The sort is needed because rows stand in a different order from columns: unique_errors, at
    // place 7 among the sessions' columns, comes in the table after lose_stay_rate, at place 11.
    // std::sort does not keep the order of equals, so two measures given one place could come out
    // either way round; distinct places keep the columns fixed.
    std::sort(shown.begin(), shown.end(), [&](const Measure* a, const Measure* b) {
        return a->column(table).place < b->column(table).place;
    });
    return shown;
}
