#pragma once

// The game's flow: every state change, answers, the message timer, levels and sessions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/language.h"
#include "game/content/level_provider.h"
#include "game/flow/flow_listener.h"
#include "game/flow/game_state.h"
#include "game/flow/leave_dialog.h"
#include "game/flow/player_chooser.h"
#include "game/flow/press_guard.h"
#include "game/flow/settings_panel.h"
#include "shared/color.h"
#include "shared/rect.h"

// The keys of the game, by what they mean (the caller maps the keyboard onto them).
enum class FlowKey {
    Guide,    // I: opens the guide from the menu
    Results,  // R: the results, from the menu where they are offered
    Settings, // S: the carer's 설정 panel, from the menu where it is offered
    Back,     // Escape
    Confirm,  // Space or the main Return
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,      // Tab: the other button of the 메인으로 dialog
};

// Everything the flow holds; readers get it as a whole, only the flow changes it.
struct FlowFields {
    // The screen on show.
    GameState state = GameState::Menu;
    // Frames left of the right/wrong message.
    int feedback_timer = 0;
    // The message and its colour.
    std::string feedback_text;
    Color feedback_color;
    // The message's text key ("correct" or "wrong"), which tells the page its kind; empty
    // whenever the message text is.
    std::string feedback_key;
    // The current trial's option buttons, in option order.
    std::vector<Rect> option_rects;
    // The option that the arrow keys have moved to and Space answers.
    int keyboard_focus_index = 0;
    // The focus ring shows on that option; a trial that follows a pointer answer hides it
    // until a key is used, so no pile looks chosen in advance.
    bool focus_ring_shown = true;
    // The lines of the level-complete screen.
    std::vector<std::string> summary_lines;
    // The first line of the guide on show.
    int license_scroll_offset = 0;
    // Right answers and all answers in the current game.
    int total_score = 0;
    int total_trials = 0;
    // The trial's study panel shows instead of its answers.
    bool study_phase = false;
    // The level's study screens and the one on show.
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    // A play session is open.
    bool session_active = false;
    // A line for the carer on the start screen until the next session opens; empty for none.
    std::string start_note;
    // The card board and the prompt area inside it; none before the first layout.
    std::optional<Rect> board_rect;
    std::optional<Rect> prompt_rect;
    // A touch screen's 메인으로 shows in the heads-up bar during a level (leave_button_rect).
    bool leave_button_shown = false;
    // The 메인으로 dialog shows over the level, with the keyboard on this button; none while closed.
    std::optional<LeaveChoice> leave_dialog;
    // The carer turned the player chooser on; it shows in the menu state while chooser_shown.
    bool chooser_on = false;
    bool chooser_shown = false;
    // Who plays the sessions that follow: the player chosen on this device or the code given at
    // the start; none before a choice and without a code.
    std::optional<PlayerEntry> player;
    // A line for the carer, for the whole run, about a player code given but refused; empty for none.
    std::string player_notice;
    // The start screen offers 결과 보기 (natively, where the report program can be run).
    bool results_offered = false;
    // The start screen's line about the results being made or why they could not be; empty for
    // none, and cleared when a session opens.
    std::string results_line;
    // The level at which the start screen's 이어서 하기 opens a new session, taking up the
    // player's last training session where it stopped; 0 when none is offered.
    int resume_level = 0;
    // The start screen offers 설정 (natively), and its panel shows over the start screen.
    bool settings_offered = false;
    bool settings_shown = false;
};

// The game's flow: the only place where the state changes. Keys, pointer presses, the page's
// actions and the message timer all come here; what happened goes out to the listener.
class GameFlow {
public:
    // The flow reads trials from `levels` and texts from `language`; `is_web` gives the browser's
    // message length. The listener may be null.
    GameFlow(LevelProvider& levels, const LanguageManager& language, int option_columns, bool is_web,
             FlowListener* listener);

    // What the flow holds now.
    const FlowFields& fields() const { return f_; }
    // True while one of the level's study screens shows.
    bool level_study_active() const;
    // True while the current trial's answers are on the screen and can be chosen.
    bool answers_on_screen() const;

    // A key press, handled as the current state says.
    void key(FlowKey key);
    // A pointer press at a surface position, handled as the current state says. With its event
    // time (ms on the event clock) a press that comes within PRESS_GUARD_MS of a screen change
    // made by a pointer press or a page button is dropped: it was meant for the screen before.
    void pointer_pressed(int x, int y, std::optional<std::uint64_t> at_ms = std::nullopt);
    // Mouse-wheel lines on the guide (positive: away from the user, towards the top).
    void scroll_guide(long long lines);
    // How far the guide can scroll (the offset that brings its last line into view) and how
    // many lines one page key moves it.
    struct GuideExtent {
        int last_offset = 0;
        int page_lines = 1;
    };
    // Measuring the guide takes the screens' font, so the flow asks for it the first time the
    // guide scrolls, not when it is built.
    void set_guide_extent(std::function<GuideExtent()> measure);
    // One frame of the message timer; moves on when the message has run out.
    void tick();

    // The page's buttons: "start", "resume" (where 이어서 하기 is offered) and "guide" on the menu,
    // "next" on level-complete, "menu" on the dialogs, "leave" during a level (it asks first, in the
    // 메인으로 dialog), "keep-playing" and "stop" on that dialog. False (and nothing changes) when
    // the state does not take the action. at_ms is when it was taken, on the event clock;
    // by_pointer tells a mouse or finger press on the button from a key.
    bool page_action(std::string_view action, std::optional<std::uint64_t> at_ms = std::nullopt,
                     bool by_pointer = false);

    // A new game from zero, at the first level.
    void start_new_game();
    // A new game from zero at the level that the start screen offers to take up again, the levels
    // before it skipped; false (and nothing changes) when none is offered now.
    bool start_resumed_game();
    // Offers 이어서 하기 on the start screen: `level` is asked, whenever the start screen shows
    // (and again when a press takes it), for the level to take up again, 0 for none.
    void offer_resume(std::function<int()> level);
    // Asks again for the level to take up: the player or the mode chosen for the next session, or
    // the logs it is read from, changed.
    void refresh_resume();
    // The next level after level-complete.
    void go_next_level();
    // Opens the session if none is open, starts the 0-based level and prepares its first trial.
    void start_level(int level_index);
    // Lays out and shows the level manager's current trial.
    void prepare_trial();
    // Places the board, the prompt and option_count options for the current trial.
    void layout(int option_count);
    // Answers the current trial; ignored unless its answers are on the screen.
    void answer(int option_index);
    // Sets the message by text key and colour and starts its timer.
    void set_feedback(const std::string& message_key, Color color);
    // After the message: the next trial, level-complete or game-complete.
    void advance_after_feedback();
    // A touch screen: from now on a level shows a 메인으로 button in the heads-up bar, whose press
    // asks in the 메인으로 dialog before it leaves as Esc does (the browser's page has its own).
    void show_leave_button() { f_.leave_button_shown = true; }
    // Shows a line for the carer on the start screen until a session opens.
    void set_start_note(std::string note) { f_.start_note = std::move(note); }
    // The code given at the start plays every session; the start screen says so.
    void set_given_player(std::string code) { f_.player = PlayerEntry{std::move(code), ""}; }
    // Shows the carer's line on a refused code on the start screen and the chooser all run long.
    void set_player_notice(std::string notice) { f_.player_notice = std::move(notice); }
    // Offers 결과 보기 on the start screen (its button and R); `show` is asked to make and open
    // them, which the flow leaves to the program around it.
    void offer_results(std::function<void()> show);
    // The start screen's line about the results; empty takes it away.
    void set_results_line(std::string line) { f_.results_line = std::move(line); }
    // Turns the player chooser on and shows it: it stands in place of the start screen until a
    // player is chosen, again from the start screen's 이용자 바꾸기 (or Esc there), and after every
    // game, so the next resident is never taken for the last. `draw` gives the draws of suggested
    // codes; `keep` is handed the list whenever a player joins.
    void turn_on_chooser(std::vector<PlayerEntry> players, std::function<std::uint32_t()> draw,
                         std::function<void(const std::vector<PlayerEntry>&)> keep);
    // The chooser's screen while it shows; nothing otherwise.
    std::optional<ChooserView> chooser_view() const;
    // The chooser's switch turned off: no chooser from now on; whoever was chosen plays on.
    void turn_off_chooser();
    // Offers 설정 on the start screen (its button and S): a panel of the carer's switches as
    // `switches` has them; `changed` is handed them whenever one is turned, and the flow
    // leaves keeping and applying them to the program around it.
    void offer_settings(CarerSwitches switches, std::function<void(const CarerSwitches&)> changed);
    // The line under the switches; empty gives the panel's own.
    void set_settings_line(std::string line);
    // The 설정 panel while it shows; nothing otherwise.
    std::optional<SettingsView> settings_view() const;
    // Whether typed text goes to a form of the chooser now (a new player's, or one player's).
    bool takes_text() const { return f_.chooser_shown && chooser_ && chooser_->takes_text(); }
    // Text typed (committed by the input method) while the form takes it.
    void type_text(std::string_view text);
    // Backspace while the form takes text.
    void erase_text();
    // Opens a play session unless one is open.
    void ensure_session_started();
    // Ends the open session with the status; nothing when none is open.
    void finish_session(const std::string& status);
    // Shows the next level study screen.
    void advance_study();
    // The page's next button: game-complete after the last level, else the next level.
    void advance_level();
    // The page's menu button: ends a running session as stopped and clears what the dialogs
    // and the message showed.
    void go_menu();

private:
    // A pointer press that was not dropped.
    void handle_pointer(int x, int y);
    // A page action, taken or dropped by the state.
    bool handle_page_action(std::string_view action);
    // Escape in a running level: the session ends as stopped and the menu shows.
    void leave_level();
    // 메인으로 during a level: the dialog opens over it with the keyboard on 계속하기.
    void ask_to_leave();
    // A key while the 메인으로 dialog shows: the arrows and Tab move between its buttons, Space
    // and Enter press the one the keyboard is on, Esc goes back to the card.
    void leave_dialog_key(FlowKey key);
    // A button of the 메인으로 dialog pressed: 계속하기 closes it, 그만하기 leaves the level.
    void take_leave_choice(LeaveChoice choice);
    // A page action while the 메인으로 dialog shows; the page's Esc ("menu") is 계속하기.
    bool leave_dialog_action(std::string_view action);
    // The start screen after a game or the guide; after a game the chooser, when it is on.
    void return_to_menu();
    // The chooser from its first page, no ring, and no one playing until a choice.
    void show_chooser();
    // The I key or the page's guide button on the menu.
    void open_guide();
    // The R key or a press on 결과 보기 on the start screen, where they are offered.
    void ask_for_results();
    // Takes the right/wrong message away, its text, its key and its timer together.
    void clear_message();
    // Moves the guide to an offset, kept between 0 and the last offset.
    void scroll_guide_to(long long offset);
    // A key on the chooser's screen.
    void chooser_key(FlowKey key);
    // A chosen player closes the chooser; a player who joined has the list kept.
    void take_chooser_outcome(const ChooserOutcome& outcome);
    // The S key or a press on 설정: the panel opens with the focus on its first switch.
    void open_settings();
    // A key on the 설정 panel.
    void settings_key(FlowKey key);
    // A turned switch is told; 닫기 closes the panel.
    void take_settings_outcome(const SettingsOutcome& outcome);
    // What tells the screen on show from another, for the press guard.
    ScreenMark screen_mark() const;
    // Handles a press or a page button and tells the press guard what it did to the screen.
    template <typename Handle>
    void changing_screen(std::optional<std::uint64_t> at_ms, Handle handle);

    // Where the trials come from and the texts of the message.
    LevelProvider& levels_;
    const LanguageManager& language_;
    // How many columns the options stand in.
    int option_columns_;
    // The browser's shorter message.
    bool is_web_;
    // Hears sessions and answers; may be null.
    FlowListener* listener_;
    // Everything the flow holds.
    FlowFields f_;
    // The guide's last offset and page size, measured on first use.
    const GuideExtent& guide_extent();
    std::function<GuideExtent()> measure_guide_;
    std::optional<GuideExtent> guide_extent_;
    // Drops the presses meant for the screen before the last change.
    PressGuard press_guard_;
    // The last key or press the flow took was a pointer press.
    bool pointer_last_ = false;
    // The player chooser, once turned on, and what keeps its list.
    std::optional<PlayerChooser> chooser_;
    std::function<void(const std::vector<PlayerEntry>&)> keep_players_;
    // What makes and opens the results, where they are offered.
    std::function<void()> show_results_;
    // What tells the level to take up again, where 이어서 하기 is offered.
    std::function<int()> resume_level_;
    // The 설정 panel, where it is offered, and what is told of a turned switch.
    std::optional<SettingsPanel> settings_;
    std::function<void(const CarerSwitches&)> settings_changed_;
};
