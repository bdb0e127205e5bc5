// The flow's input: keys, pointer presses, the page's actions, the guide's scrolling, the message
// timer and the player chooser's sub-state.
#include "game/flow/game_flow.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/layout/start_screen_layout.h"
#include "game/layout/trial_layout.h"
#include "shared/keyboard_nav.h"

namespace {

// The other keys are listed instead of caught by a default, so a compiler that warns about
// unhandled enumerators points here when FlowKey grows.
std::optional<ArrowKey> arrow_of(FlowKey key) {
    switch (key) {
    case FlowKey::Left: return ArrowKey::Left;
    case FlowKey::Right: return ArrowKey::Right;
    case FlowKey::Up: return ArrowKey::Up;
    case FlowKey::Down: return ArrowKey::Down;
    case FlowKey::Guide:
    case FlowKey::Results:
    case FlowKey::Settings:
    case FlowKey::Back:
    case FlowKey::Confirm:
    case FlowKey::PageUp:
    case FlowKey::PageDown:
    case FlowKey::Home:
    case FlowKey::End:
    case FlowKey::Tab: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

GameFlow::GameFlow(LevelProvider& levels, const LanguageManager& language, int option_columns, bool is_web,
                   FlowListener* listener)
    : levels_(levels), language_(language), option_columns_(option_columns), is_web_(is_web), listener_(listener) {
    f_.feedback_color = COLORS.SUCCESS;
}

// An index equal to the list's size means that the study is over: with three screens, 0 to 2 are
// active and 3 is not.
bool GameFlow::level_study_active() const {
    return !f_.study_screens.empty() && f_.study_index < static_cast<int>(f_.study_screens.size());
}

bool GameFlow::answers_on_screen() const {
    return f_.state == GameState::Playing && !f_.study_phase && !level_study_active() && !f_.leave_dialog;
}

// The open dialog takes the key before the state is looked at, because the state underneath is
// still Playing or Feedback. The press guard is not asked here, so a key that closely follows a
// screen change still counts.
void GameFlow::key(FlowKey key) {
    pointer_last_ = false;
    if (f_.leave_dialog) {
        leave_dialog_key(key);
        return;
    }
    const bool confirm = key == FlowKey::Confirm;
    switch (f_.state) {
    case GameState::Menu:
        // S opens 설정 over the chooser too (not while a nickname is typed), so a carer can turn it off there.
        if (f_.settings_shown) {
            settings_key(key);
        } else if (key == FlowKey::Settings && !takes_text()) {
            // While a nickname is typed, the key falls through to chooser_key(), which ignores it.
            open_settings();
        } else if (f_.chooser_shown) {
            chooser_key(key);
        } else if (key == FlowKey::Guide) {
            open_guide();
        } else if (key == FlowKey::Results) {
            ask_for_results();
        } else if (confirm) {
            start_new_game();
        } else if (key == FlowKey::Back && f_.chooser_on) {
            show_chooser();
        }
        break;
    case GameState::Playing:
        if (key == FlowKey::Back) {
            // Tested before both kinds of study, so Escape gets out of those too. It leaves at
            // once, without the dialog that the leave button opens.
            leave_level();
        } else if (level_study_active()) {
            // Other keys end here without effect, so arrows cannot move the focus among answers
            // that are not on the screen.
            if (confirm) advance_study();
        } else if (f_.study_phase) {
            if (confirm) f_.study_phase = false;
        } else if (const auto arrow = arrow_of(key)) {
            f_.keyboard_focus_index = move_rect_focus(f_.option_rects, f_.keyboard_focus_index, *arrow);
            f_.focus_ring_shown = true;
        } else if (confirm) {
            // The ring may be hidden after a pointer answer; it comes back before the answer
            // counts, so the player sees which option was confirmed.
            f_.focus_ring_shown = true;
            answer(f_.keyboard_focus_index);
        }
        break;
    case GameState::Feedback:
        // Confirm is ignored while the message shows, so a second Space neither answers again nor
        // cuts the message short.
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
        if (confirm || key == FlowKey::Back) return_to_menu();
        break;
    case GameState::License:
        switch (key) {
        case FlowKey::Back: return_to_menu(); break;
        case FlowKey::Up: scroll_guide_to(f_.license_scroll_offset - 1LL); break;
        case FlowKey::Down: scroll_guide_to(f_.license_scroll_offset + 1LL); break;
        // The 1LL makes the sum a long long, so it cannot overflow an int before scroll_guide_to()
        // clamps it. With pages of 20 lines, offset 5 gives -15, which becomes 0.
        case FlowKey::PageUp: scroll_guide_to(f_.license_scroll_offset - 1LL * guide_extent().page_lines); break;
        case FlowKey::PageDown: scroll_guide_to(f_.license_scroll_offset + 1LL * guide_extent().page_lines); break;
        case FlowKey::Home: scroll_guide_to(0); break;
        case FlowKey::End: scroll_guide_to(guide_extent().last_offset); break;
        case FlowKey::Guide:
        case FlowKey::Results:
        case FlowKey::Settings:
        case FlowKey::Confirm:
        case FlowKey::Left:
        case FlowKey::Right:
        case FlowKey::Tab: break;
        }
        break;
    }
}

// The focus is zeroed in both copies and the dialog is reduced to open or closed, so moving
// between buttons does not count as a change of screen. The fields themselves keep their focus.
ScreenMark GameFlow::screen_mark() const {
    std::optional<ChooserView> chooser = chooser_view();
    if (chooser) chooser->focus = 0;
    std::optional<SettingsView> settings = settings_view();
    if (settings) settings->focus = 0;
    return ScreenMark{f_.state,          f_.study_index, f_.study_phase, std::move(chooser),
                      f_.leave_dialog.has_value(), std::move(settings)};
}

// The first mark must be a copy taken before the handler runs, since the handler changes the very
// fields it is built from. The guard then gets the screens on both sides of the press.
template <typename Handle>
void GameFlow::changing_screen(std::optional<std::uint64_t> at_ms, Handle handle) {
    const ScreenMark before = screen_mark();
    handle();
    press_guard_.note(at_ms, before, screen_mark());
}

// A dropped press returns before pointer_last_ is set, so it leaves no trace in the flow.
void GameFlow::pointer_pressed(int x, int y, std::optional<std::uint64_t> at_ms) {
    // A press from before the change was meant for the screen before too.
    if (press_guard_.drops(at_ms)) return;
    pointer_last_ = true;
    changing_screen(at_ms, [&] { handle_pointer(x, y); });
}

void GameFlow::handle_pointer(int x, int y) {
    if (f_.leave_dialog) {
        // Only its buttons take a press; the card under it takes none.
        if (const auto choice = leave_choice_at(x, y, SCREEN_WIDTH, SCREEN_HEIGHT)) take_leave_choice(*choice);
        return;
    }
    // Tested ahead of the state, so a press on the button during a study screen asks to leave
    // instead of moving the study on.
    if (f_.leave_button_shown && (f_.state == GameState::Playing || f_.state == GameState::Feedback) &&
        leave_button_rect(SCREEN_WIDTH).contains(x, y)) {
        ask_to_leave();
        return;
    }
    switch (f_.state) {
    case GameState::Menu:
        if (f_.settings_shown) {
            take_settings_outcome(settings_->press(x, y));
        } else if (f_.chooser_shown) {
            take_chooser_outcome(chooser_->press(x, y, SCREEN_WIDTH, SCREEN_HEIGHT));
        } else if (f_.results_offered && results_button_rect(SCREEN_WIDTH).contains(x, y)) {
            ask_for_results();
        } else if (f_.settings_offered && settings_button_rect(SCREEN_WIDTH).contains(x, y)) {
            open_settings();
        } else if (f_.chooser_on && change_player_button_rect(SCREEN_WIDTH).contains(x, y)) {
            show_chooser();
        } else if (f_.resume_level > 0 && resume_button_rect(SCREEN_WIDTH, SCREEN_HEIGHT).contains(x, y)) {
            start_resumed_game();
        } else {
            // Any spot outside the offered buttons starts a game; the place of a button that is
            // not offered counts as such a spot too.
            start_new_game();
        }
        break;
    case GameState::Playing:
        if (level_study_active()) {
            advance_study();
        } else if (f_.study_phase) {
            f_.study_phase = false;
        } else {
            // The first rectangle that holds the point wins, and its distance from the start is
            // the option's index: the third one gives 2. A press between the buttons does nothing.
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
    case GameState::License: return_to_menu(); break;
    }
}

// Wheel lines count towards the top, so they are subtracted: 3 lines at offset 10 lead to 7.
void GameFlow::scroll_guide(long long lines) {
    if (f_.state != GameState::License) return;
    scroll_guide_to(f_.license_scroll_offset - lines);
}

// std::clamp needs its lower bound not above its upper one, which holds because guide_extent()
// keeps last_offset at 0 or more. The result lies within int, so the cast loses nothing.
void GameFlow::scroll_guide_to(long long offset) {
    f_.license_scroll_offset =
        static_cast<int>(std::clamp(offset, 0LL, static_cast<long long>(guide_extent().last_offset)));
}

// Dropping the old measurement makes the next scroll measure again; the current offset is not
// clamped to the new extent until then.
void GameFlow::set_guide_extent(std::function<GuideExtent()> measure) {
    measure_guide_ = std::move(measure);
    guide_extent_.reset();
}

// Without a measuring function the extent is 0 and 1, so the guide stays at its top. Measured
// values are bounded as well: a last offset of -5 becomes 0, and a page of 0 lines becomes 1, so
// that a page key still moves.
const GameFlow::GuideExtent& GameFlow::guide_extent() {
    if (!guide_extent_) {
        const GuideExtent measured = measure_guide_ ? measure_guide_() : GuideExtent{};
        guide_extent_ = GuideExtent{std::max(0, measured.last_offset), std::max(1, measured.page_lines)};
    }
    return *guide_extent_;
}

// A timer of 2 goes to 1 on the first tick and to 0 on the second, which also moves the game on.
// Outside the feedback state the message just runs out.
void GameFlow::tick() {
    // The message waits under the 메인으로 dialog, so 계속하기 comes back to it as it was.
    if (f_.feedback_timer <= 0 || f_.leave_dialog) return;
    --f_.feedback_timer;
    if (f_.feedback_timer == 0 && f_.state == GameState::Feedback) advance_after_feedback();
}

bool GameFlow::page_action(std::string_view action, std::optional<std::uint64_t> at_ms, bool by_pointer) {
    // The leave button shows where the dialog's buttons were: a second press of a pair meant
    // for them does not end the level that they just opened. Nor does a press that follows the
    // 메인으로 dialog's opening choose one of its buttons; keys are always taken.
    if ((action == "leave" || (f_.leave_dialog && by_pointer)) && press_guard_.drops(at_ms)) return false;
    bool taken = false;
    // The new value is set before the action runs, so that what the action starts already sees it,
    // and is put back if the state refuses the action.
    const bool pointer_before = pointer_last_;
    pointer_last_ = by_pointer;
    changing_screen(at_ms, [&] { taken = handle_page_action(action); });
    if (!taken) pointer_last_ = pointer_before;
    return taken;
}

void GameFlow::open_guide() { f_.state = GameState::License; }

// The flag follows the function: an empty one withdraws the offer, and ask_for_results() then does
// not call an empty std::function, which would throw.
void GameFlow::offer_results(std::function<void()> show) {
    show_results_ = std::move(show);
    f_.results_offered = static_cast<bool>(show_results_);
}

void GameFlow::ask_for_results() {
    if (f_.results_offered) show_results_();
}

// The order matters: the chooser and the panel refuse all actions, then an open dialog takes them,
// and then the state decides. False reaches page_action(), which restores pointer_last_.
bool GameFlow::handle_page_action(std::string_view action) {
    const GameState state = f_.state;
    // The chooser stands in place of the start screen and its buttons, and so does 설정's panel.
    if (state == GameState::Menu && (f_.chooser_shown || f_.settings_shown)) return false;
    if (f_.leave_dialog) return leave_dialog_action(action);
    if (action == "start" && state == GameState::Menu) {
        // The page's start also clears what the last game left on the dialogs.
        f_.license_scroll_offset = 0;
        f_.summary_lines.clear();
        start_new_game();
        return true;
    }
    if (action == "resume" && state == GameState::Menu) {
        f_.license_scroll_offset = 0;
        f_.summary_lines.clear();
        return start_resumed_game();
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
        ask_to_leave();
        return true;
    }
    return false;
}

// chooser_ must be filled before show_chooser(), which uses it without a test. A second call
// replaces the earlier chooser and its list.
void GameFlow::turn_on_chooser(std::vector<PlayerEntry> players, std::function<std::uint32_t()> draw,
                               std::function<void(const std::vector<PlayerEntry>&)> keep) {
    chooser_.emplace(std::move(players), std::move(draw));
    keep_players_ = std::move(keep);
    f_.chooser_on = true;
    show_chooser();
}

// Needs chooser_ to hold a chooser. The resume level goes with the player it belonged to;
// take_chooser_outcome() asks for it again after the next choice.
void GameFlow::show_chooser() {
    chooser_->reset();
    f_.chooser_shown = true;
    f_.player.reset();
    f_.resume_level = 0;
}

// The notice belongs to the flow, not to the chooser, so it is added to the finished view here.
std::optional<ChooserView> GameFlow::chooser_view() const {
    if (!f_.chooser_shown || !chooser_) return std::nullopt;
    ChooserView view = chooser_->view(SCREEN_WIDTH, SCREEN_HEIGHT);
    view.notice = f_.player_notice;
    return view;
}

// takes_text() also checks that the chooser exists, so text arriving at another time is dropped
// without touching it.
void GameFlow::type_text(std::string_view text) {
    if (takes_text()) chooser_->type(text);
}

void GameFlow::erase_text() {
    if (takes_text()) chooser_->erase();
}

// Arrows are dealt with first, so their cases in the switch below serve only to complete it. Back
// is handed to the chooser itself; this method closes the chooser only through an outcome that
// carries a choice.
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
    case FlowKey::Results:
    case FlowKey::Settings:
    case FlowKey::Left:
    case FlowKey::Right:
    case FlowKey::Up:
    case FlowKey::Down:
    case FlowKey::Home:
    case FlowKey::End:
    case FlowKey::Tab: break;
    }
}

// The list is kept before the test for a choice, so a change to it is saved even when no player
// was chosen with it.
void GameFlow::take_chooser_outcome(const ChooserOutcome& outcome) {
    if (outcome.list_changed && keep_players_) keep_players_(chooser_->players());
    if (!outcome.chosen) return;
    f_.player = outcome.chosen;
    f_.chooser_shown = false;
    // Comes after the player is set, because the level to take up depends on who plays.
    refresh_resume();
}
