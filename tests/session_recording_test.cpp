// What a played game leaves in the trial log and the session file, row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/game.h"
#include "game/log_format/trial_record.h"
#include "report/card_sorting_measures.h"
#include "report/logs/row_readers.h"
#include "report/report_page.h"
#include "shared/log_files.h"
#include "support/faulty_file_calls.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string HEADER =
    "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,count,"
    "chosen,chosen_match,correct,error_type,rt_ms,input,session_id,app_version,platform,elapsed_ms,correct_pile,"
    "change_at_level_start,card_mode,player,mode,plan_seed,schedule_version,start_level\r\n";

// Two cards, each with its four piles in the order color, shape, count, none.
struct ScriptedCard {
    std::string card;
    std::array<std::string, 4> piles;
    std::array<std::string, 3> values;
};
const std::array<ScriptedCard, 2> CARDS{{
    {"빨강  세모  2개", {"빨강  별  4개", "초록  세모  1개", "노랑  동그라미  2개", "파랑  네모  3개"}, {"빨강", "세모", "2개"}},
    {"파랑  별  3개", {"파랑  동그라미  1개", "노랑  별  4개", "초록  네모  3개", "빨강  세모  2개"}, {"파랑", "별", "3개"}},
}};

// The card that a fixture text "colour  shape  count" names.
Card card_of(const std::string& text) {
    const std::size_t first = text.find("  ");
    const std::size_t second = text.find("  ", first + 2);
    return {text.substr(0, first), text.substr(first + 2, second - first - 2), text.substr(second + 2)};
}

int pile_number(const std::string& match) {
    if (match == "color") return 0;
    if (match == "shape") return 1;
    if (match == "count") return 2;
    return 3;
}

// Levels whose rules the test fixes; the cards alternate and the piles rotate from trial to trial.
class ScriptedLevels : public LevelProvider {
public:
    explicit ScriptedLevels(std::vector<std::vector<std::string>> plan) : plan_(std::move(plan)) {}

    void start_level(int level_index) override {
        level_ = level_index;
        question_ = 0;
        score_ = 0;
        trials_.clear();
        for (const std::string& rule : plan_[static_cast<std::size_t>(level_index)]) {
            const std::size_t k = built_++;
            const ScriptedCard& card = CARDS[k % 2];
            Trial trial;
            trial.prompt = card.card;
            trial.card = card_of(card.card);
            trial.rule = rule;
            for (std::size_t j = 0; j < 4; ++j) {
                const std::size_t pile = (j + k) % 4;
                trial.options.push_back(card.piles[pile]);
                trial.piles.push_back(card_of(card.piles[pile]));
                if (static_cast<int>(pile) == pile_number(rule)) trial.correct_index = static_cast<int>(j);
            }
            trials_.push_back(trial);
        }
    }
    const Trial* get_current_trial() const override { return &trials_[static_cast<std::size_t>(question_)]; }
    bool check_answer(int option_index) override {
        const bool right = option_index == get_current_trial()->correct_index;
        score_ += right ? 1 : 0;
        return right;
    }
    bool next_trial() override {
        if (question_ + 1 >= static_cast<int>(trials_.size())) return false;
        ++question_;
        return true;
    }
    bool is_last_level() const override { return level_ >= static_cast<int>(plan_.size()) - 1; }
    void next_level() override { ++level_; }
    LevelInfo get_level_info() const override {
        return {level_ + 1, question_ + 1, static_cast<int>(trials_.size()), score_};
    }
    int current_level_index() const override { return level_; }

    // Where the pile that shares `match` with the card stands in the current trial.
    int position_of(const std::string& match) const {
        const Trial& trial = *get_current_trial();
        const ScriptedCard& card = trial.prompt == CARDS[0].card ? CARDS[0] : CARDS[1];
        const std::string& pile = card.piles[static_cast<std::size_t>(pile_number(match))];
        for (std::size_t j = 0; j < trial.options.size(); ++j) {
            if (trial.options[j] == pile) return static_cast<int>(j);
        }
        return -1;
    }

private:
    std::vector<std::vector<std::string>> plan_;
    std::vector<Trial> trials_;
    std::size_t built_ = 0;
    int level_ = 0;
    int question_ = 0;
    int score_ = 0;
};

// Answers option `index` in one of four ways, then waits out the message.
std::string answer(GameHarness& h, int index, int way) {
    const Rect rect = h.game().option_rects.at(static_cast<std::size_t>(index));
    std::string input;
    switch (way % 4) {
    case 0:
        push_click(rect.centerx(), rect.centery());
        input = "mouse";
        break;
    case 1:
        for (int step = 0; step < index; ++step) push_key(SDLK_DOWN);
        push_key(way % 8 == 1 ? SDLK_RETURN : SDLK_SPACE);
        input = "keyboard";
        break;
    case 2:
        push_finger((static_cast<float>(rect.centerx()) + 0.5f) / static_cast<float>(SCREEN_WIDTH),
                    (static_cast<float>(rect.centery()) + 0.5f) / static_cast<float>(SCREEN_HEIGHT));
        input = "touch";
        break;
    default:
        // A touch as platforms that also make up a mouse press deliver it: one answer.
        push_finger((static_cast<float>(rect.centerx()) + 0.5f) / static_cast<float>(SCREEN_WIDTH),
                    (static_cast<float>(rect.centery()) + 0.5f) / static_cast<float>(SCREEN_HEIGHT));
        push_click_at(rect.centerx(), rect.centery(), test_event_clock(), SDL_TOUCH_MOUSEID);
        input = "touch";
        break;
    }
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    while (h.game().state == GAME_STATES::FEEDBACK) h.frames();
    return input;
}

struct Step {
    int level;
    int question;
    std::string rule;
    std::string answer_match;
    std::string previous_rule;
    std::string since_switch;
    std::string correct;
    std::string error_type;
};

// The rows' fields from the first data line on.
std::vector<std::vector<std::string>> trial_rows(const fs::path& file) { return read_session_rows(file); }

}  // namespace

// Three levels: the rule changes inside level 1, stays the same across the first boundary,
// changes inside level 2 and changes again across the second boundary.
TEST(SessionRecording, scripted_game_gives_the_expected_rows_and_measures) {
    auto levels = std::make_unique<ScriptedLevels>(std::vector<std::vector<std::string>>{
        {"color", "color", "color", "color", "color", "color", "shape", "shape", "shape"},
        {"shape", "shape", "count", "count", "count"},
        {"color", "color", "color", "color", "color"}});
    ScriptedLevels* plan = levels.get();
    GameHarness h({.levels = std::move(levels)});

    const std::vector<Step> script{
        {1, 1, "color", "color", "", "", "1", ""},
        {1, 2, "color", "color", "", "", "1", ""},
        {1, 3, "color", "color", "", "", "1", ""},
        {1, 4, "color", "none", "", "", "0", "unique"},  // also a failure to maintain set
        {1, 5, "color", "shape", "", "", "0", "other"},  // no earlier rule to persevere on
        {1, 6, "color", "color", "", "", "1", ""},
        {1, 7, "shape", "color", "color", "0", "0", "perseverative"},
        {1, 8, "shape", "color", "color", "1", "0", "perseverative"},
        {1, 9, "shape", "shape", "color", "2", "1", ""},
        {2, 1, "shape", "shape", "color", "3", "1", ""},
        {2, 2, "shape", "shape", "color", "4", "1", ""},
        {2, 3, "count", "shape", "shape", "0", "0", "perseverative"},  // a new run: no failure to maintain
        {2, 4, "count", "count", "shape", "1", "1", ""},
        {2, 5, "count", "color", "shape", "2", "0", "other"},
        {3, 1, "color", "count", "count", "0", "0", "perseverative"},
        {3, 2, "color", "color", "count", "1", "1", ""},
        {3, 3, "color", "color", "count", "2", "1", ""},
        {3, 4, "color", "color", "count", "3", "1", ""},
        {3, 5, "color", "shape", "count", "4", "0", "other"},  // a failure to maintain set
    };

    push_key(SDLK_SPACE);
    h.frames();
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (h.game().state == GAME_STATES::LEVEL_COMPLETE) {
            push_key(SDLK_SPACE);
            h.frames();
        }
        ASSERT_EQ(h.game().state, GAME_STATES::PLAYING) << "step " << i + 1;
        // The card after a wrong answer is answered slowly, the others at once.
        if (i > 0 && script[i - 1].correct == "0") SDL_Delay(150);
        inputs.push_back(answer(h, plan->position_of(script[i].answer_match), static_cast<int>(i)));
    }
    ASSERT_EQ(h.game().state, GAME_STATES::GAME_COMPLETE);

    const fs::path file = h.logs.path() / "zemmik_69_trivane_v5_trials.csv";
    for (const char* older : {"zemmik_69_trivane_trials.csv", "zemmik_69_trivane_v2_trials.csv",
                              "zemmik_69_trivane_v3_trials.csv", "zemmik_69_trivane_v4_trials.csv"}) {
        EXPECT_FALSE(fs::exists(h.logs.path() / older)) << "no row under an earlier version's header: " << older;
    }
    const std::string bytes = read_file(file);
    ASSERT_EQ(bytes.rfind(HEADER, 0), 0u);
    EXPECT_EQ(bytes.find(HEADER, 1), std::string::npos);
    const auto rows = trial_rows(file);
    ASSERT_EQ(rows.size(), script.size());
    const auto sessions = read_session_rows(h.session_file());
    ASSERT_EQ(sessions.size(), 1u);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("trial " + std::to_string(i + 1));
        const auto& row = rows[i];
        const Step& s = script[i];
        ASSERT_EQ(row.size(), 29u);
        const ScriptedCard& card = CARDS[i % 2];
        EXPECT_EQ(row[0], sessions[0][2]);  // joins the session row
        EXPECT_EQ(row[1], "1");
        EXPECT_EQ(row[2], std::to_string(i + 1));
        EXPECT_EQ(row[3], std::to_string(s.level));
        EXPECT_EQ(row[4], std::to_string(s.question));
        EXPECT_EQ(row[5], s.rule);
        EXPECT_EQ(row[6], s.previous_rule);
        EXPECT_EQ(row[7], s.since_switch);
        EXPECT_EQ((std::array<std::string, 3>{row[8], row[9], row[10]}), card.values);
        EXPECT_EQ(row[11], std::to_string((pile_number(s.answer_match) + 4 - static_cast<int>(i % 4)) % 4));
        EXPECT_EQ(row[12], s.answer_match);
        EXPECT_EQ(row[13], s.correct);
        EXPECT_EQ(row[14], s.error_type);
        ASSERT_FALSE(row[15].empty());
        // The press time and the frame time are whole milliseconds of two clocks: allow a little.
        EXPECT_GE(std::stoll(row[15]), i > 0 && script[i - 1].correct == "0" ? 140 : 0);
        EXPECT_EQ(row[16], inputs[i]);
        EXPECT_TRUE(is_uuid_v4(row[17])) << row[17];
        EXPECT_EQ(row[17], rows[0][17]);
        EXPECT_EQ(row[18], "1.0.0");
        EXPECT_EQ(row[19], "linux");
        if (i > 0) {
            EXPECT_GE(std::stoll(row[20]), std::stoll(rows[i - 1][20]) + (script[i - 1].correct == "0" ? 140 : 0));
        }
        EXPECT_EQ(row[21], std::to_string((pile_number(s.rule) + 4 - static_cast<int>(i % 4)) % 4));
        EXPECT_EQ(row[22], s.since_switch != "0" ? "" : s.question == 1 ? "1" : "0");
        EXPECT_EQ(row[23], "words");
        EXPECT_EQ(row[24], "");
        EXPECT_EQ(row[25], "training");
        // A scripted level provider makes no seeded plans.
        EXPECT_EQ(row[26], "");
        EXPECT_EQ(row[27], "");
        // A game from the start screen's start starts at the first level.
        EXPECT_EQ(row[28], "1");
    }

    const LogRead<TrialRecord> read = read_trial_log(bytes);
    EXPECT_EQ(read.skipped, 0);
    const SessionMeasures sm = measure_session(read.rows);
    EXPECT_EQ(sm.early_presses, 0);
    const ChangeMeasures& m = sm.all;
    EXPECT_EQ(m.trials, 19);
    EXPECT_EQ(m.correct, 11);
    EXPECT_DOUBLE_EQ(*m.accuracy, 11.0 / 19.0);
    // Trial 8 alone: trials 7, 12 and 15 are the first cards of their changes.
    EXPECT_EQ(m.perseverative_errors, 1);
    EXPECT_EQ(m.first_card_errors, 3);
    // The same attribute as the answer before: trials 7, 8 and 12, of which 7 and 12 are changes' first cards.
    EXPECT_EQ(m.nelson_perseverative_errors, 1);
    EXPECT_EQ(m.other_errors, 3);
    EXPECT_EQ(m.unique_errors, 1);
    EXPECT_EQ(m.failures_to_maintain_set, 2);
    // Trials 4 and 19 followed three right answers in their run; trial 12 began a new run.
    EXPECT_EQ(m.set_maintenance_opportunities, 2);
    EXPECT_EQ(m.changes, 3);
    EXPECT_EQ(m.solved_changes, 3);
    EXPECT_EQ(m.unsolved_changes + m.censored_changes, 0);
    EXPECT_DOUBLE_EQ(*m.mean_trials_to_first_correct, (3.0 + 2.0 + 2.0) / 3.0);
    const std::array<std::pair<int, int>, RECOVERY_POSITIONS> recovery{{{3, 0}, {3, 2}, {3, 2}, {2, 2}, {2, 1}}};
    for (std::size_t p = 0; p < recovery.size(); ++p) {
        EXPECT_EQ(std::pair(m.recovery[p].cards, m.recovery[p].correct), recovery[p]) << "position " << p;
    }
    EXPECT_GE(*m.median_rt_after_error_ms, 140.0);
    EXPECT_LT(*m.median_rt_after_correct_ms, 100.0);
    EXPECT_LT(*m.median_rt_level_first_ms, 100.0);  // trials 1 and 10 quick, 15 slow

    // The changes inside a level (trials 7 and 12) and the one at level 3's start, apart.
    struct Split {
        ChangeKind kind;
        int changes, first_card_errors, perseverative, nelson, failures, opportunities;
        double to_first_correct;
    };
    for (const Split& k : {Split{ChangeKind::InsideLevel, 2, 2, 1, 1, 0, 0, 2.5},
                           Split{ChangeKind::LevelStart, 1, 1, 0, 0, 1, 1, 2.0}}) {
        const ChangeMeasures& part = sm.of(k.kind);
        SCOPED_TRACE(k.changes);
        EXPECT_EQ(part.changes, k.changes);
        EXPECT_EQ(part.first_card_errors, k.first_card_errors);
        EXPECT_EQ(part.recovery[0].correct, 0);
        EXPECT_EQ(part.perseverative_errors, k.perseverative);
        EXPECT_EQ(part.nelson_perseverative_errors, k.nelson);
        EXPECT_EQ(part.failures_to_maintain_set, k.failures);
        EXPECT_EQ(part.set_maintenance_opportunities, k.opportunities);
        EXPECT_DOUBLE_EQ(*part.mean_trials_to_first_correct, k.to_first_correct);
    }

    // A second session of the same run: numbered 2, counted from 1, with no change carried over.
    push_key(SDLK_SPACE);
    h.frames();
    push_key(SDLK_SPACE);
    h.frames();
    answer(h, plan->position_of("count"), 0);
    answer(h, plan->position_of("color"), 0);
    push_key(SDLK_ESCAPE);
    h.frames();
    const auto all = trial_rows(file);
    ASSERT_EQ(all.size(), script.size() + 2);
    const auto second_sessions = read_session_rows(h.session_file());
    ASSERT_EQ(second_sessions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& row = all[script.size() + i];
        EXPECT_EQ(row[0], second_sessions[1][2]);
        EXPECT_EQ(row[1], "2");
        EXPECT_EQ(row[2], std::to_string(i + 1));
        EXPECT_EQ(row[5], "color");
        EXPECT_EQ(row[6], "");
        EXPECT_EQ(row[7], "");
        EXPECT_TRUE(is_uuid_v4(row[17]));
        EXPECT_NE(row[17], rows[0][17]) << "a new session, a new id";
    }
    EXPECT_EQ(all[script.size()][14], "other");
    EXPECT_EQ(all[script.size() + 1][13], "1");
}

TEST(SessionRecording, real_levels_log_the_card_and_the_pile_that_was_chosen) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    const std::array<std::string, 4> roles{"color", "shape", "count", "none"};
    std::vector<Trial> shown;
    for (int i = 0; i < 10; ++i) {
        const Trial trial = *h.game().level_manager->get_current_trial();
        // The test's own reading of the texts: values split at the two spaces.
        const auto parts = [](const std::string& text) {
            const std::size_t a = text.find("  ");
            const std::size_t b = text.find("  ", a + 2);
            return std::array<std::string, 3>{text.substr(0, a), text.substr(a + 2, b - a - 2), text.substr(b + 2)};
        };
        const auto card = parts(trial.prompt);
        int chosen = -1;
        for (int j = 0; j < 4; ++j) {
            const auto pile = parts(trial.options[static_cast<std::size_t>(j)]);
            const int role = pile[0] == card[0] ? 0 : pile[1] == card[1] ? 1 : pile[2] == card[2] ? 2 : 3;
            if (role == i % 4) chosen = j;
        }
        ASSERT_GE(chosen, 0);
        shown.push_back(trial);
        h.answer_by_click(chosen);
    }
    const auto rows = trial_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("trial " + std::to_string(i + 1));
        const std::string role = roles[i % 4];
        EXPECT_EQ(rows[i][4], std::to_string(i + 1));
        EXPECT_EQ(rows[i][5], shown[i].rule);
        EXPECT_EQ(rows[i][8] + "  " + rows[i][9] + "  " + rows[i][10], shown[i].prompt);
        EXPECT_EQ(rows[i][12], role);
        EXPECT_EQ(rows[i][13], role == shown[i].rule ? "1" : "0");
        EXPECT_EQ(rows[i][16], "mouse");
    }
}

// Each session's rows say how it showed the cards; the session file stays as it always was.
TEST(SessionRecording, each_session_logs_its_card_mode_and_the_report_names_it) {
    GameHarness h({.overlay = true});
    for (const auto& [mode, answers] : {std::pair{"pictures", 2}, std::pair{"words", 1}}) {
        h.page().chosen_card_mode = mode;
        h.act("start");
        for (int i = 0; i < answers; ++i) h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    const auto rows = trial_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto card_mode = static_cast<std::size_t>(std::find(header.begin(), header.end(), "card_mode") - header.begin());
    std::vector<std::string> modes;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), header.size());
        modes.push_back(row[card_mode]);
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"pictures", "pictures", "words"}));

    const std::string sessions = read_file(h.session_file());
    EXPECT_EQ(sessions.rfind("game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                             "correct_actions,wrong_actions,hints_used,restarts,score\r\n",
                             0),
              0u);
    EXPECT_EQ(sessions.find("pictures"), std::string::npos);
    for (const auto& row : h.session_rows()) EXPECT_EQ(row.size(), 12u);

    const std::string html = report_html_from_dir(h.logs.path());
    for (const char* label : {"그림", "글자"}) {
        EXPECT_NE(html.find(std::string("<td class=\"card-mode\">") + label + "</td>"), std::string::npos) << label;
    }
}

TEST(SessionRecording, a_press_before_the_trial_was_shown_has_no_response_time) {
    // Two Spaces in one frame on the menu: the game starts and its first trial is answered
    // before any frame has shown it.
    GameHarness h;
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    const auto rows = trial_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][11], "0");
    EXPECT_EQ(rows[0][15], "");
    EXPECT_EQ(rows[0][16], "keyboard");
}

// The page's choices reach every row of their session: a valid player code in capitals, the
// assessment and its seed; the same seed brings the same cards, an assessment hides the question
// number, and what is not a code or a seed is left out.
TEST(SessionRecording, each_session_logs_its_player_and_how_its_plans_were_made) {
    // The program's own level manager, which seeds each session's plans.
    GameHarness h({.levels = std::make_unique<LevelManager>(), .overlay = true});
    const std::vector<PageSessionChoice> choices{
        {"a7k2", "assessment", "42"}, {"A7K2", "assessment", "42"}, {"Kim Minsu", "training", "x"}};
    std::vector<bool> question_shown;
    for (const PageSessionChoice& choice : choices) {
        h.page().session = choice;
        h.act("start");
        // The payload writes 문항 ("question") escaped.
        question_shown.push_back(h.page().states.back().find("\\ubb38\\ud56d") != std::string::npos);
        for (int i = 0; i < 3; ++i) h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    EXPECT_EQ(question_shown, (std::vector<bool>{false, false, true}));

    const auto rows = trial_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
    ASSERT_EQ(rows.size(), 9u);
    const std::vector<std::string> header = trial_log_header(TRIAL_LOG_VERSION);
    const auto at = [&](const std::vector<std::string>& row, const char* name) {
        return row[static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin())];
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const bool assessment = i < 6;
        EXPECT_EQ(at(rows[i], "player"), assessment ? "A7K2" : "");
        EXPECT_EQ(at(rows[i], "mode"), assessment ? "assessment" : "training");
        EXPECT_EQ(at(rows[i], "schedule_version"), "1");
        if (assessment) EXPECT_EQ(at(rows[i], "plan_seed"), "42");
        else EXPECT_NE(at(rows[i], "plan_seed"), "42");
        if (i < 3) {
            for (const char* column : {"rule", "color", "shape", "count", "correct_pile"}) {
                EXPECT_EQ(at(rows[i], column), at(rows[i + 3], column)) << column;
            }
        }
    }
    EXPECT_EQ(read_trial_log(read_file(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION))).skipped, 0);
}

// The browser keeps the logs in a storage of its own, asked to save them after every row.
TEST(SessionRecording, the_storage_saves_the_logs_after_each_answer_and_each_session_row) {
    Trial trial;
    trial.prompt = "빨강  동그라미  1개";
    trial.options = {"빨강 세모 2개", "파랑 동그라미 3개", "노랑 네모 1개", "초록 별 4개"};
    trial.correct_index = 0;
    GameHarness w({.levels = std::make_unique<FixedLevels>(trial, 2), .overlay = true});
    w.frames();
    w.act("start");
    w.click_option(0);
    w.wait_out_feedback();
    ASSERT_EQ(w.game().state, GAME_STATES::LEVEL_COMPLETE);
    EXPECT_EQ(w.storage().saves, 1);
    w.act("menu");
    EXPECT_EQ(w.storage().saves, 2);
    ASSERT_EQ(w.session_rows().size(), 1u);
}

namespace {

// A wall clock the test sets; the monotonic clock follows it.
class SetClock : public SessionClock {
public:
    LocalDateTime local{2024, 3, 5, 9, 30, 5};
    LocalDateTime local_now() override { return local; }
    std::chrono::steady_clock::time_point monotonic_now() override {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(local.minute * 60 + local.second));
    }
};

// Gives `answers` answers to the recording's open session, `apart` seconds apart on the clock.
void answer(SessionRecording& recording, SetClock& clock, int answers, int apart = 1) {
    LevelManager levels;
    levels.start_level(0);
    for (int i = 0; i < answers; ++i) {
        clock.local.second += apart;
        const Trial& trial = *levels.get_current_trial();
        recording.answered(trial, levels.get_level_info(), trial.correct_index, true, i + 1);
    }
}

// The session rows' answer counts (right plus wrong) and statuses, in the order of the file.
std::vector<std::string> session_answers(const fs::path& file) {
    std::vector<std::string> found;
    for (const auto& row : read_session_rows(file)) found.push_back(row[1] + " " + std::to_string(std::stoll(row[7]) + std::stoll(row[8])));
    return found;
}

}  // namespace

// A session killed after starting in the same second as the one before it (a crash, a reload and
// a new start): recovery tells the two apart, the second by its journal's id, and counts its own
// answers alone.
TEST(SessionRecording, a_session_killed_in_the_second_that_the_one_before_started_gets_its_own_row) {
    TempDir logs;
    auto clock = std::make_shared<SetClock>();
    {
        SessionRecording recording(std::string(GAME_KEY), logs.path(), clock, nullptr);
        recording.session_started("ko", {});
        answer(recording, *clock, 1, 0);
    }
    {
        SessionRecording recording(std::string(GAME_KEY), logs.path(), clock, nullptr);
        recording.session_started("ko", {});
        answer(recording, *clock, 2);
    }
    { SessionRecording next(std::string(GAME_KEY), logs.path(), clock, nullptr); }
    EXPECT_EQ(session_answers(logs.path() / session_log_file_name(GAME_KEY)),
              (std::vector<std::string>{"stopped 1", "stopped 2"}));
}

// A session's row that no folder took at its end rides in the next session's journal, so a kill
// in that session loses neither row.
TEST(SessionRecording, a_row_no_folder_took_at_a_session_end_outlives_the_next_sessions_journal) {
    TempDir logs, data;
    auto clock = std::make_shared<SetClock>();
    const auto fallback = [&]() -> std::optional<fs::path> { return data.path(); };
    {
        FaultyCalls full(std::string(GAME_KEY) + "_sessions.csv", std::nullopt, Call::Write, 1, false);
        InstalledCalls installed(&full);
        SessionRecording recording(std::string(GAME_KEY), logs.path(), clock, nullptr, fallback);
        recording.session_started("ko", {});
        answer(recording, *clock, 3);
        recording.session_ended("stopped");
        EXPECT_TRUE(recording.has_unsaved());
        ++clock->local.minute;
        recording.session_started("ko", {});
        answer(recording, *clock, 2);
        full.killed = true;
    }
    { SessionRecording next(std::string(GAME_KEY), logs.path(), clock, nullptr, fallback); }
    EXPECT_EQ(session_answers(logs.path() / session_log_file_name(GAME_KEY)),
              (std::vector<std::string>{"stopped 3", "stopped 2"}));
    EXPECT_FALSE(fs::exists(logs.path() / session_journal_file_name(GAME_KEY)));
    EXPECT_FALSE(fs::exists(data.path() / session_journal_file_name(GAME_KEY)));
}
