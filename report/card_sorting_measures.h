#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/log_format/trial_record.h"

// An error on a card that follows at least this many right answers in a row within one run is a
// failure to maintain set; each card so placed is one opportunity to fail.
inline constexpr int SET_MAINTENANCE_STREAK = 3;

// The recovery curve's positions: cards since the change 0, 1, ..., the last one also holding all later cards.
inline constexpr int RECOVERY_POSITIONS = 5;

// Which changes a set of measures covers.
enum class ChangeKind {
    Any,         // every card (cards before the session's first change included)
    InsideLevel, // the cards from a change inside a level up to the next change
    LevelStart,  // the cards from a change on a level's first card up to the next change
};

// Right answers out of cards counted, at one position of the recovery curve.
struct Tally {
    // Cards counted.
    int cards = 0;
    // Of them, right.
    int correct = 0;
    // correct / cards; nothing without cards.
    std::optional<double> rate() const;
};

// The card-sorting measures of the cards of one kind of change. Presses made before the card
// was on the screen (no response time) are left out of every count here.
struct ChangeMeasures {
    // Cards counted.
    int trials = 0;
    // Of them, right.
    int correct = 0;
    // correct / trials; nothing without trials.
    std::optional<double> accuracy;
    // Errors on the second and later cards after a change that follow the rule before it.
    int perseverative_errors = 0;
    // Errors on the first card after a change, which the player cannot know to avoid.
    int first_card_errors = 0;
    // Errors, other than on a change's first card, on a pile that shares the same attribute as the
    // player's own previous answer (Nelson's count without the cards no player can foresee).
    int nelson_perseverative_errors = 0;
    // Errors, other than on a change's first card, on the attribute of the player's latest wrong
    // answer: the principle the player persists in (after the Heaton manual).
    int persisted_principle_errors = 0;
    // Answers after a right answer, and of them those on the same attribute again (win-stay).
    int wins = 0;
    int win_stays = 0;
    // Answers after a wrong answer on an attribute, and of them those on that attribute again (lose-stay).
    int losses = 0;
    int lose_stays = 0;
    // win_stays / wins; nothing without wins.
    std::optional<double> win_stay_rate;
    // (losses - lose_stays) / losses: the player changed attribute; nothing without losses.
    std::optional<double> lose_shift_rate;
    // lose_stays / losses; nothing without losses.
    std::optional<double> lose_stay_rate;
    // Errors on the pile that shares nothing, on cards other than a change's first.
    int unique_errors = 0;
    // The remaining errors on cards other than a change's first.
    int other_errors = 0;
    // Errors after SET_MAINTENANCE_STREAK or more right answers in a row within a run.
    int failures_to_maintain_set = 0;
    // Cards answered with such a streak standing: the chances to fail.
    int set_maintenance_opportunities = 0;
    // Rule changes.
    int changes = 0;
    // Changes followed by a right answer before the next change.
    int solved_changes = 0;
    // Changes whose run was over (all its cards answered) without a right answer.
    int unsolved_changes = 0;
    // Changes whose run the session's end cut short before a right answer.
    int censored_changes = 0;
    // Mean over the solved and unsolved changes of the cards from the change to the first right
    // one, both counted (1: the change's own card was right); an unsolved change counts its run's
    // cards plus one, and a censored one is left out.
    std::optional<double> mean_trials_to_first_correct;
    // Right answers by cards since the change (the recovery curve); position 0 is the change's own
    // card, whose right answers show a schedule being anticipated.
    std::array<Tally, RECOVERY_POSITIONS> recovery{};
    // Median response time of cards after a right answer, first cards of a level left out.
    std::optional<double> median_rt_after_correct_ms;
    // Median response time of cards after a wrong answer, first cards of a level left out.
    std::optional<double> median_rt_after_error_ms;
    // Median response time of the first cards of a level.
    std::optional<double> median_rt_level_first_ms;
};

// The measures of one session: all cards and each kind of change apart.
struct SessionMeasures {
    // Every card of the session.
    ChangeMeasures all;
    // The cards after changes inside a level.
    ChangeMeasures inside_level;
    // The cards after changes at a level's start.
    ChangeMeasures level_start;
    // Presses made before the card was on the screen, left out of the measures.
    int early_presses = 0;
    // The measures of one kind.
    const ChangeMeasures& of(ChangeKind kind) const;
};

// The measures that the report leads with, each shown with its session-to-session precision.
enum class Headline {
    Accuracy,             // share of right answers
    PerseverativeShare,   // previous-rule errors per card after a change's first
    LoseStay,             // share of wrong answers followed by the same attribute
    NelsonErrors,         // Nelson-style errors, changes' first cards left out
    PersistedPrinciple,   // errors on the player's own persisted principle
    TrialsToFirstCorrect, // mean cards to the first right answer after a change
};

// Every headline measure, in the order the report and the bench show them.
inline constexpr std::array<Headline, 6> HEADLINES{Headline::Accuracy,     Headline::PerseverativeShare,
                                                   Headline::LoseStay,     Headline::NelsonErrors,
                                                   Headline::PersistedPrinciple, Headline::TrialsToFirstCorrect};

// A headline measure of these cards; nothing when they give it no value.
std::optional<double> headline_value(const ChangeMeasures& m, Headline measure);

// Whether a headline measure is a share (shown in percent) rather than a count or a number of cards.
bool headline_is_share(Headline measure);

// How much one whole game's value of a headline measure varies between two games of the same player.
struct Precision {
    // The within-person standard deviation of one game's value (the standard error of measurement).
    double sd = 0;
    // The smallest change between two games that exceeds measurement error (95%): 1.96 x sqrt(2) x sd.
    double mdc = 0;
};

// The precision of a headline measure, from simulated test-retest games of the reference players.
Precision headline_precision(Headline measure);

// The measures of one session's answers, given in the order they were answered.
SessionMeasures measure_session(const std::vector<TrialRecord>& trials);

// The measures of one session built up answer by answer, so that a reader need not keep the rows;
// it holds only the response times that the medians need.
class SessionMeasurer {
public:
    // Takes the next answer of the session, in the order answered.
    void add(const TrialRecord& t);
    // The measures of the answers taken so far, as measure_session gives them.
    SessionMeasures finish() const;

private:
    // What one kind of change has counted so far.
    struct KindState {
        // The counts, the medians and means left to fill in at the end.
        ChangeMeasures m;
        // Response times after a right answer, after a wrong one, and on a level's first card.
        std::vector<long long> after_correct, after_error, level_first;
        // Cards to the first right answer, summed over the solved and unsolved changes.
        double to_correct_sum = 0;
        // Right answers in a row within the run.
        int streak = 0;
        // The open change has had no right answer yet.
        bool awaiting_correct = false;
    };
    // A change still waiting for a right answer is over: unsolved after a run of run_cards cards
    // when its run was over, else cut short.
    static void close_change(KindState& state, bool run_over, int run_cards);

    // Every card, the changes inside a level, those at a level's start.
    std::array<KindState, 3> kinds_;
    // An answer has been taken.
    bool any_ = false;
    // The rule of the answer before.
    std::string previous_rule_;
    // The pile match of the answer before.
    std::string previous_match_;
    // Whether the answer before was right.
    bool previous_correct_ = false;
    // Whether the answer before was made with its card on the screen.
    bool previous_counted_ = false;
    // The attribute of the latest counted wrong answer that matched one; empty before any.
    std::string persisted_;
    // The level of the answer before.
    int last_level_ = 0;
    // The question of the answer before.
    int last_question_ = 0;
    // The kind of the open change; nothing before the first change.
    std::optional<ChangeKind> kind_;
    // Cards since the open change; nothing before the first change.
    std::optional<int> since_;
    // Presses made before the card was on the screen.
    int early_presses_ = 0;
};

// The middle value (the mean of the two middle ones for an even count); nothing when empty.
std::optional<double> median(std::vector<long long> values);
