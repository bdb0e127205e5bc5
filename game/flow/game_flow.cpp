#include "game/flow/game_flow.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/screens/trial_screen.h"
#include "shared/event_time.h"
#include "shared/keyboard_nav.h"

std::string_view state_key(GameState state) {
    switch (state) {
    case GameState::Menu: return GAME_STATES::MENU;
    case GameState::Playing: return GAME_STATES::PLAYING;
    case GameState::Feedback: return GAME_STATES::FEEDBACK;
    case GameState::LevelComplete: return GAME_STATES::LEVEL_COMPLETE;
    case GameState::GameComplete: return GAME_STATES::GAME_COMPLETE;
    case GameState::License: return GAME_STATES::LICENSE;
    }
    return GAME_STATES::MENU;
}

bool operator==(GameState state, std::string_view key) { return state_key(state) == key; }

std::ostream& operator<<(std::ostream& out, GameState state) { return out << state_key(state); }

namespace {

std::optional<ArrowKey> arrow_of(FlowKey key) {
    switch (key) {
    case FlowKey::Left: return ArrowKey::Left;
    case FlowKey::Right: return ArrowKey::Right;
    case FlowKey::Up: return ArrowKey::Up;
    case FlowKey::Down: return ArrowKey::Down;
    case FlowKey::Guide:
    case FlowKey::Back:
    case FlowKey::Confirm:
    case FlowKey::PageUp:
    case FlowKey::PageDown:
    case FlowKey::Home:
    case FlowKey::End: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

GameFlow::GameFlow(LevelProvider& levels, const LanguageManager& language, int option_columns, bool is_web,
                   FlowListener* listener)
    : levels_(levels), language_(language), option_columns_(option_columns), is_web_(is_web), listener_(listener) {
    f_.feedback_color = COLORS.SUCCESS;
}

bool GameFlow::level_study_active() const {
    return !f_.study_screens.empty() && f_.study_index < static_cast<int>(f_.study_screens.size());
}

bool GameFlow::answers_on_screen() const {
    return f_.state == GameState::Playing && !f_.study_phase && !level_study_active();
}

void GameFlow::key(FlowKey key) {
    pointer_last_ = false;
    const bool confirm = key == FlowKey::Confirm;
    switch (f_.state) {
    case GameState::Menu:
        if (f_.chooser_shown) {
            chooser_key(key);
        } else if (key == FlowKey::Guide) {
            open_guide();
        } else if (confirm) {
            start_new_game();
        } else if (key == FlowKey::Back && f_.chooser_on) {
            f_.chooser_shown = true;
        }
        break;
    case GameState::Playing:
        if (key == FlowKey::Back) {
            leave_level();
        } else if (level_study_active()) {
            if (confirm) advance_study();
        } else if (f_.study_phase) {
            if (confirm) f_.study_phase = false;
        } else if (const auto arrow = arrow_of(key)) {
            f_.keyboard_focus_index = move_rect_focus(f_.option_rects, f_.keyboard_focus_index, *arrow);
            f_.focus_ring_shown = true;
        } else if (confirm) {
            f_.focus_ring_shown = true;
            answer(f_.keyboard_focus_index);
        }
        break;
    case GameState::Feedback:
        if (key == FlowKey::Back) leave_level();
        break;
    case GameState::LevelComplete:
        // Escape leaves as the dialog's 메인으로 does, the same way out as during the level.
        if (confirm) {
            go_next_level();
        } else if (key == FlowKey::Back) {
            go_menu();
        }
        break;
    case GameState::GameComplete:
        if (confirm || key == FlowKey::Back) f_.state = GameState::Menu;
        break;
    case GameState::License:
        switch (key) {
        case FlowKey::Back: f_.state = GameState::Menu; break;
        case FlowKey::Up: scroll_guide_to(f_.license_scroll_offset - 1LL); break;
        case FlowKey::Down: scroll_guide_to(f_.license_scroll_offset + 1LL); break;
        case FlowKey::PageUp: scroll_guide_to(f_.license_scroll_offset - 1LL * guide_extent().page_lines); break;
        case FlowKey::PageDown: scroll_guide_to(f_.license_scroll_offset + 1LL * guide_extent().page_lines); break;
        case FlowKey::Home: scroll_guide_to(0); break;
        case FlowKey::End: scroll_guide_to(guide_extent().last_offset); break;
        case FlowKey::Guide:
        case FlowKey::Confirm:
        case FlowKey::Left:
        case FlowKey::Right: break;
        }
        break;
    }
}

template <typename Handle>
void GameFlow::changing_screen(std::optional<std::uint64_t> at_ms, Handle handle) {
    // The chooser's focus ring moving is no new screen; its page, its form or its closing is.
    const auto chooser_screen = [this] {
        std::optional<ChooserView> view = chooser_view();
        if (view) view->focus = 0;
        return view;
    };
    const GameState state_before = f_.state;
    const int study_before = f_.study_index;
    const bool panel_before = f_.study_phase;
    const std::optional<ChooserView> chooser_before = chooser_screen();
    handle();
    // An answer only brings the message, which takes no press; the next trial comes after it,
    // later than any double press.
    const bool changed = f_.state != state_before || f_.study_index != study_before ||
                         f_.study_phase != panel_before || chooser_screen() != chooser_before;
    if (at_ms && changed && f_.state != GameState::Feedback) pointer_changed_screen_at_ = at_ms;
}

void GameFlow::pointer_pressed(int x, int y, std::optional<std::uint64_t> at_ms) {
    if (at_ms && pointer_changed_screen_at_) {
        // A press from before the change was meant for the screen before too.
        if (event_time_within(*at_ms, *pointer_changed_screen_at_, PRESS_GUARD_MS)) return;
    }
    pointer_last_ = true;
    changing_screen(at_ms, [&] { handle_pointer(x, y); });
}

void GameFlow::handle_pointer(int x, int y) {
    if (f_.leave_button_shown && (f_.state == GameState::Playing || f_.state == GameState::Feedback) &&
        leave_button_rect(SCREEN_WIDTH).contains(x, y)) {
        leave_level();
        return;
    }
    switch (f_.state) {
    case GameState::Menu:
        if (f_.chooser_shown) {
            take_chooser_outcome(chooser_->press(x, y, SCREEN_WIDTH, SCREEN_HEIGHT));
        } else if (f_.chooser_on && change_player_button_rect(SCREEN_WIDTH).contains(x, y)) {
            f_.chooser_shown = true;
        } else {
            start_new_game();
        }
        break;
    case GameState::Playing:
        if (level_study_active()) {
            advance_study();
        } else if (f_.study_phase) {
            f_.study_phase = false;
        } else {
            const auto hit = std::find_if(f_.option_rects.begin(), f_.option_rects.end(),
                                          [&](const Rect& rect) { return rect.contains(x, y); });
            if (hit != f_.option_rects.end()) {
                // The ring follows the press, so the message never points at another pile.
                f_.keyboard_focus_index = static_cast<int>(hit - f_.option_rects.begin());
                f_.focus_ring_shown = true;
                answer(f_.keyboard_focus_index);
            }
        }
        break;
    case GameState::Feedback: break;
    case GameState::LevelComplete: go_next_level(); break;
    case GameState::GameComplete:
    case GameState::License: f_.state = GameState::Menu; break;
    }
}

void GameFlow::scroll_guide(long long lines) {
    if (f_.state != GameState::License) return;
    scroll_guide_to(f_.license_scroll_offset - lines);
}

void GameFlow::scroll_guide_to(long long offset) {
    f_.license_scroll_offset =
        static_cast<int>(std::clamp(offset, 0LL, static_cast<long long>(guide_extent().last_offset)));
}

void GameFlow::set_guide_extent(std::function<GuideExtent()> measure) {
    measure_guide_ = std::move(measure);
    guide_extent_.reset();
}

const GameFlow::GuideExtent& GameFlow::guide_extent() {
    if (!guide_extent_) {
        const GuideExtent measured = measure_guide_ ? measure_guide_() : GuideExtent{};
        guide_extent_ = GuideExtent{std::max(0, measured.last_offset), std::max(1, measured.page_lines)};
    }
    return *guide_extent_;
}

void GameFlow::tick() {
    if (f_.feedback_timer <= 0) return;
    --f_.feedback_timer;
    if (f_.feedback_timer == 0 && f_.state == GameState::Feedback) advance_after_feedback();
}

bool GameFlow::page_action(std::string_view action, std::optional<std::uint64_t> at_ms, bool by_pointer) {
    // The leave button shows where the dialog's buttons were: a second press of a pair meant
    // for them does not end the level that they just opened.
    if (action == "leave" && at_ms && pointer_changed_screen_at_ &&
        event_time_within(*at_ms, *pointer_changed_screen_at_, PRESS_GUARD_MS)) {
        return false;
    }
    bool taken = false;
    const bool pointer_before = pointer_last_;
    pointer_last_ = by_pointer;
    changing_screen(at_ms, [&] { taken = handle_page_action(action); });
    if (!taken) pointer_last_ = pointer_before;
    return taken;
}

bool GameFlow::handle_page_action(std::string_view action) {
    const GameState state = f_.state;
    // The chooser stands in place of the start screen and its buttons.
    if (state == GameState::Menu && f_.chooser_shown) return false;
    if (action == "start" && state == GameState::Menu) {
        // The page's start also clears what the last game left on the dialogs.
        f_.license_scroll_offset = 0;
        f_.summary_lines.clear();
        start_new_game();
        return true;
    }
    if (action == "guide" && state == GameState::Menu) {
        open_guide();
        return true;
    }
    if (action == "next" && state == GameState::LevelComplete) {
        advance_level();
        return true;
    }
    if (action == "menu" &&
        (state == GameState::LevelComplete || state == GameState::GameComplete || state == GameState::License)) {
        go_menu();
        return true;
    }
    if (action == "leave" && (state == GameState::Playing || state == GameState::Feedback)) {
        leave_level();
        return true;
    }
    return false;
}

void GameFlow::advance_level() {
    bool last = false;
    try {
        last = levels_.is_last_level();
    } catch (...) {
    }
    if (last) {
        f_.state = GameState::GameComplete;
        try {
            finish_session("completed");
        } catch (...) {
        }
        return;
    }
    go_next_level();
}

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
    f_.state = GameState::Menu;
}

void GameFlow::open_guide() { f_.state = GameState::License; }

void GameFlow::clear_message() {
    f_.feedback_text.clear();
    f_.feedback_key.clear();
    f_.feedback_timer = 0;
}

void GameFlow::leave_level() {
    finish_session("stopped");
    f_.state = GameState::Menu;
}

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

void GameFlow::start_level(int level_index) {
    ensure_session_started();
    levels_.start_level(level_index);
    f_.study_screens = levels_.study_screens();
    f_.study_index = 0;
    prepare_trial();
}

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
    const auto lines = static_cast<int>(std::count(prompt.begin(), prompt.end(), '\n')) + 1;
    TrialLayout placed = trial_layout(SCREEN_WIDTH, SCREEN_HEIGHT, option_count, option_columns_, lines);
    f_.board_rect = placed.board;
    f_.prompt_rect = placed.prompt;
    f_.option_rects = std::move(placed.options);
}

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
    f_.feedback_timer = is_web_ ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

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

void GameFlow::ensure_session_started() {
    if (f_.session_active) return;
    f_.start_note.clear();
    levels_.session_opened();
    if (listener_ != nullptr) listener_->session_started(language_.get_current_language(), levels_.session_plan());
    f_.session_active = true;
}

void GameFlow::finish_session(const std::string& status) {
    if (!f_.session_active) return;
    if (listener_ != nullptr) listener_->session_ended(status);
    f_.session_active = false;
}

void GameFlow::advance_study() { f_.study_index += 1; }

void GameFlow::turn_on_chooser(std::vector<PlayerEntry> players, std::function<std::uint32_t()> draw,
                               std::function<void(const std::vector<PlayerEntry>&)> keep) {
    chooser_.emplace(std::move(players), std::move(draw));
    keep_players_ = std::move(keep);
    f_.chooser_on = true;
    f_.chooser_shown = true;
}

std::optional<ChooserView> GameFlow::chooser_view() const {
    if (!f_.chooser_shown || !chooser_) return std::nullopt;
    return chooser_->view(SCREEN_WIDTH, SCREEN_HEIGHT);
}

void GameFlow::type_text(std::string_view text) {
    if (takes_text()) chooser_->type(text);
}

void GameFlow::erase_text() {
    if (takes_text()) chooser_->erase();
}

void GameFlow::chooser_key(FlowKey key) {
    if (const auto arrow = arrow_of(key)) {
        chooser_->move_focus(*arrow, SCREEN_WIDTH, SCREEN_HEIGHT);
        return;
    }
    switch (key) {
    case FlowKey::Confirm: take_chooser_outcome(chooser_->confirm(SCREEN_WIDTH, SCREEN_HEIGHT)); break;
    case FlowKey::Back: chooser_->back(); break;
    case FlowKey::PageUp: chooser_->turn_page(-1); break;
    case FlowKey::PageDown: chooser_->turn_page(1); break;
    case FlowKey::Guide:
    case FlowKey::Left:
    case FlowKey::Right:
    case FlowKey::Up:
    case FlowKey::Down:
    case FlowKey::Home:
    case FlowKey::End: break;
    }
}

void GameFlow::take_chooser_outcome(const ChooserOutcome& outcome) {
    if (outcome.list_changed && keep_players_) keep_players_(chooser_->players());
    if (!outcome.chosen) return;
    f_.player = outcome.chosen;
    f_.chooser_shown = false;
}
