// The flow's level and session steps: a new game, a level, a trial and its layout, an answer and
// its message, the end of a level, of the game and of a session, and the way back to the menu.
#include "game/flow/game_flow.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/layout/trial_layout.h"

// Called to move on from a finished level. If the question of whether it was the last one throws,
// last stays false and play goes on to the next level.
void GameFlow::advance_level() {
    bool last = false;
    try {
        last = levels_.is_last_level();
    } catch (...) {
    }
    if (last) {
        // The state is set before the session is ended, so a throw from finish_session, swallowed
        // here, still leaves the game on its complete screen.
        f_.state = GameState::GameComplete;
        try {
            finish_session("completed");
        } catch (...) {
        }
        return;
    }
    go_next_level();
}

// Unlike leave_level, this swallows a throw from ending the session and also drops the message and
// the summary, so the menu is reached either way.
void GameFlow::go_menu() {
    // Entering game-complete already ended the session as completed.
    if (f_.state != GameState::GameComplete) {
        try {
            finish_session("stopped");
        } catch (...) {
        }
    }
    f_.license_scroll_offset = 0;
    clear_message();
    f_.summary_lines.clear();
    return_to_menu();
}

// after_game has to be read before the state is overwritten. refresh_resume comes last because it
// looks at both the new state and whether the chooser is shown.
void GameFlow::return_to_menu() {
    // The guide opens from the start screen alone; every other way back ends a game.
    const bool after_game = f_.state != GameState::License && f_.state != GameState::Menu;
    f_.state = GameState::Menu;
    if (after_game && f_.chooser_on) show_chooser();
    refresh_resume();
}

void GameFlow::clear_message() {
    f_.feedback_text.clear();
    f_.feedback_key.clear();
    f_.feedback_timer = 0;
}

void GameFlow::leave_level() {
    finish_session("stopped");
    return_to_menu();
}

// The totals are zeroed here and not in start_level, so the score runs on from level to level
// within one game.
void GameFlow::start_new_game() {
    // A message still running out from the game left during it belongs to that game.
    clear_message();
    f_.total_score = 0;
    f_.total_trials = 0;
    start_level(0);
}

void GameFlow::go_next_level() {
    levels_.next_level();
    start_level(levels_.current_level_index());
}

// The session opens first, so the listener hears session_started before the first trial_prepared.
// The study screens are read only once levels_ has moved to the new level.
void GameFlow::start_level(int level_index) {
    ensure_session_started();
    levels_.start_level(level_index);
    f_.study_screens = levels_.study_screens();
    f_.study_index = 0;
    prepare_trial();
}

// Without a current trial the layout gets zero options and the study phase stays off. The listener
// is told last, when rects, focus and state already describe the new card.
void GameFlow::prepare_trial() {
    const Trial* trial = levels_.get_current_trial();
    layout(trial ? static_cast<int>(trial->options.size()) : 0);
    f_.keyboard_focus_index = 0;
    f_.focus_ring_shown = !pointer_last_;
    f_.study_phase = trial != nullptr && !trial->study_text.empty();
    f_.state = GameState::Playing;
    if (listener_ != nullptr) listener_->trial_prepared();
}

void GameFlow::layout(int option_count) {
    const Trial* trial = levels_.get_current_trial();
    const std::string prompt = trial ? trial->prompt : std::string();
    // Counts line feeds plus one: "A\nB" gives 2 lines, and an empty prompt still gives 1.
    const auto lines = static_cast<int>(std::count(prompt.begin(), prompt.end(), '\n')) + 1;
    TrialLayout placed = trial_layout(SCREEN_WIDTH, SCREEN_HEIGHT, option_count, option_columns_, lines);
    f_.board_rect = placed.board;
    f_.prompt_rect = placed.prompt;
    f_.option_rects = std::move(placed.options);
}

// Scores one answer. A call with no answers on screen or an index outside the option rects changes
// nothing. The totals are raised before the listener is called, so it receives the score with this
// answer included.
void GameFlow::answer(int option_index) {
    if (!answers_on_screen()) return;
    if (option_index < 0 || option_index >= static_cast<int>(f_.option_rects.size())) return;
    const bool correct = levels_.check_answer(option_index);
    f_.total_trials += 1;
    if (correct) f_.total_score += 1;
    set_feedback(correct ? "correct" : "wrong", correct ? COLORS.SUCCESS : COLORS.ERROR);
    if (listener_ != nullptr) {
        if (const Trial* trial = levels_.get_current_trial()) {
            listener_->answered(*trial, levels_.get_level_info(), option_index, correct, f_.total_score);
        }
    }
    f_.state = GameState::Feedback;
}

void GameFlow::set_feedback(const std::string& message_key, Color color) {
    f_.feedback_text = language_.get_text(message_key);
    f_.feedback_key = message_key;
    f_.feedback_color = color;
    f_.feedback_timer = is_web_ ? WEB_FEEDBACK_DURATION : FEEDBACK_DURATION;
}

// Another trial restarts the card cycle; otherwise the level's score is put in the summary. On the
// last level the session ends here, so a later finish_session from advance_level finds nothing
// active.
void GameFlow::advance_after_feedback() {
    if (levels_.next_trial()) {
        prepare_trial();
        return;
    }
    const LevelInfo info = levels_.get_level_info();
    f_.summary_lines = {fill_text(language_.get_text("level_score"),
                                  {std::to_string(info.score), std::to_string(info.total_questions)})};
    if (levels_.is_last_level()) {
        f_.state = GameState::GameComplete;
        finish_session("completed");
    } else {
        f_.state = GameState::LevelComplete;
    }
}

// Every level start calls this, but only the first in a session gets past the flag. session_opened
// runs before session_plan is read for the listener.
void GameFlow::ensure_session_started() {
    if (f_.session_active) return;
    f_.start_note.clear();
    f_.results_line.clear();
    levels_.session_opened();
    if (listener_ != nullptr) listener_->session_started(language_.get_current_language(), levels_.session_plan());
    f_.session_active = true;
}

// The active flag makes repeated calls harmless: only the first status given for a session reaches
// the listener.
void GameFlow::finish_session(const std::string& status) {
    if (!f_.session_active) return;
    if (listener_ != nullptr) listener_->session_ended(status);
    f_.session_active = false;
}

void GameFlow::advance_study() { f_.study_index += 1; }
