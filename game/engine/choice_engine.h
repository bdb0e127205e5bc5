#pragma once

// The four-choice engine: the window, the frame loop, input mapping and the drawing of a frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/content/level_provider.h"
#include "game/engine/frame_clock.h"
#include "game/engine/game_window.h"
#include "game/flow/frame_view.h"
#include "game/flow/game_flow.h"
#include "game/platform/host_page.h"
#include "game/platform/log_storage.h"
#include "game/platform/program_runner.h"
#include "game/records/session_recording.h"
#include "game/screens/content_blocks.h"
#include "game/screens/picture_cache.h"
#include "game/screens/trial_canvas.h"
#include "game/screens/ui.h"
#include "shared/color.h"
#include "shared/rect.h"
#include "shared/shared_session_logger.h"
#include "shared/ui_font.h"

// The class settings that a game of the family sets for the engine.
struct GameSettings {
    // The window's caption.
    std::string CAPTION = std::string(fixed_text("default_caption"));
    // The game's key in the session records and the start of its log file names.
    std::string SESSION_NAME = "choice_game";
    // How many columns the options stand in.
    int OPTION_COLUMNS = 2;
};

// What the engine is built with besides its settings; tests replace the parts they control.
struct GameServices {
    std::unique_ptr<LevelProvider> level_manager;         // default: this game's LevelManager
    std::unique_ptr<FrameClock> clock;                    // default: SdlFrameClock
    std::optional<std::filesystem::path> log_dir;         // default: session_logs beside the program
    // Where rows go at once that log_dir cannot take; default: the user's data folder's
    // session_logs when log_dir is not given, none when it is (the native main gives it).
    std::function<std::optional<std::filesystem::path>()> fallback_log_dir;
    std::shared_ptr<SessionClock> session_clock;          // default: the system's clocks
    std::shared_ptr<HostPage> host_page;                  // the browser page; none natively
    std::shared_ptr<LogStorage> log_storage;              // the browser's storage of the logs; none natively
    bool is_web = IS_WEB_PLATFORM;                        // the browser variants of the screens
    // The clock that SDL stamps events with (ms); default: SDL_GetTicks64. Shown times and page
    // actions are taken on it, so they compare with the presses' own times.
    std::function<std::uint64_t()> event_clock;
    // Where the player chooser keeps this device's players; default: default_players_file().
    std::optional<std::filesystem::path> players_file;
    // Where the start screen's 설정 keeps the carer's switches; default: default_settings_file().
    std::optional<std::filesystem::path> settings_file;
    // What the start screen's 결과 보기 runs the report program with; default: the system's
    // runner natively, none in the browser (whose page has its own results).
    std::shared_ptr<ProgramRunner> program_runner;
    // Opens an address in the system's web browser, true when it was taken; default: SDL_OpenURL.
    std::function<bool(const std::string& address)> open_address;
    // The report program; default: trivane-report beside the program's own files.
    std::optional<std::filesystem::path> report_program;
    // Where the results' pages go; default: `results` in the user's data folder, never the logs'.
    std::optional<std::filesystem::path> results_dir;
};

// Takes the place of the game's update and draw in the frame loop (the browser overlay).
class FrameWrapper {
public:
    virtual ~FrameWrapper() = default;
    // Runs in place of the game's update.
    virtual void wrapped_update() = 0;
    // Runs in place of the game's draw.
    virtual void wrapped_draw() = 0;
    // Whether the last wrapped draw showed or sent anything new.
    virtual bool changed_last_frame() const { return true; }
};

// The current state, read through the flow as its GAME_STATES name.
class StateName {
public:
    // Follows the flow's state.
    explicit StateName(const GameState& state) : state_(state) {}
    // The state itself.
    GameState value() const { return state_; }
    // The state's name.
    operator std::string_view() const { return state_key(state_); }
    operator std::string() const { return std::string(state_key(state_)); }
    // Compares with a name of GAME_STATES.
    friend bool operator==(const StateName& name, std::string_view key) { return state_key(name.state_) == key; }
    // Prints the state's name.
    friend std::ostream& operator<<(std::ostream& out, const StateName& name) { return out << name.state_; }

private:
    const GameState& state_;
};

// The four-choice engine: the window and the frame loop around the game's flow, its recording
// and its drawing. The flow alone changes the state; the fields below read it.
class ChoiceGame {
public:
    // Performs the platform set-up, opens the window and builds every member in order.
    // Throws std::runtime_error when no window can be created.
    explicit ChoiceGame(GameSettings settings = {}, GameServices services = {});
    // Writes rows kept back by earlier failures, then releases the fonts and the window.
    virtual ~ChoiceGame();
    // The flow and the forwarders point into the object: never copied.
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // The caption, session key and option columns of the game.
    const GameSettings settings;
    // True in the browser build (and in tests of its variants).
    const bool is_web;
    // The clock of event timestamps (ms).
    const std::function<std::uint64_t()> event_clock;
    // The browser page; null natively.
    std::shared_ptr<HostPage> host_page;
    // Keeps the log files beyond the run (the browser's storage); null natively.
    std::shared_ptr<LogStorage> log_storage;
    // A frame that shows the same as the last one presented is neither drawn nor presented
    // again; the browser overlay then neither builds nor sends a payload.
    bool present_only_changes = true;

    // The window and the surface drawn on, made first.
    GameWindow game_window;
    // The window, and the surface that every screen is drawn on.
    SDL_Window* const window;
    SDL_Surface* const screen;
    // Paces the native loop.
    std::unique_ptr<FrameClock> clock;
    // Every text the game shows.
    LanguageManager language_manager;
    // The flow keeps a reference to it, so it is never replaced.
    const std::unique_ptr<LevelProvider> level_manager;
    // The standard screens; the browser overlay puts a capturing one in its place.
    std::unique_ptr<UIRenderer> ui_renderer;
    // Writes the session row and the trial log from what the flow reports.
    SessionRecording recording;
    // States, answers, the message timer, levels and sessions.
    GameFlow flow;
    // The texts that a browser frame hands to the page.
    ContentBlocks content_blocks;
    // Pictures of the picture and study screens.
    PictureCache pictures;
    // Fonts of the trial screen by pixel size, opened once.
    SizedFonts _font_cache;

    // Frame loop.
    // Handles every pending event; false when the window was closed.
    bool handle_events();
    // Counts the message timer down; a game of the family may do more each frame.
    virtual void update();
    // Draws the current state's screen and presents it, unless it shows what the last presented
    // frame showed; false when it was skipped (the content blocks then stay the last frame's).
    bool draw();
    // The native loop: events, update, draw, wait; ends when handle_events says so.
    void run();
    // One frame of the loop without the wait: the events, `steps` updates (the message timer
    // counts real time when the display runs at another rate) and one draw; false once the
    // loop should stop.
    bool run_frame(int steps = 1);
    // One frame that only draws (through the frame wrapper when there is one): no event is
    // taken and no time passes, so it can show the first screen before the logs are in place.
    void draw_frame();
    // Whether the last frame showed nothing new and no timer runs, so the next ones would show
    // the same until input comes.
    bool frame_quiet() const { return !frame_changed_ && feedback_timer <= 0; }
    // When set, the loop calls it instead of update and draw.
    std::unique_ptr<FrameWrapper> frame_wrapper;
    // What the frame drawn last shows (also when later frames were skipped as unchanged).
    const FrameView& drawn_frame() const { return drawn_frame_; }
    // Ends the open session as "stopped" (a closed window or page, a failed frame), never throwing:
    // it runs where nothing could handle a failure.
    void stop_session_quietly() noexcept {
        try {
            flow.finish_session("stopped");
        } catch (...) {
        }
    }

    // Trial screen: the screens' functions (game/screens/), drawn with this engine's parts.
    // The heads-up bar, the board with the card and the options with the focus ring.
    void _draw_gameplay(const TrialView& view);
    // The text centred in rect at the largest size down to a floor that fits it.
    void _draw_fitted_text(const Rect& rect, const std::string& text);
    // The text centred in rect; in the browser a content block instead.
    void _draw_center_text(const Rect& rect, const std::string& text, UiFont& font, int font_size,
                           int weight = 800);
    // The font of the trial screen at a pixel size, opened on first use.
    UiFont& _sized_font(int size);
    // Empties the frame's content blocks.
    void _reset_web_content_blocks() { content_blocks.reset(); }
    // Adds a content block in the browser build; natively nothing.
    void _add_web_content_block(const Rect& rect, const std::string& text,
                                const std::vector<std::pair<std::string, StyleInput>>& style);
    // The frame's content blocks, for the payload.
    std::vector<ContentBlock> _build_web_content_blocks() const { return content_blocks.blocks(); }

    // Pictures and study screens. Other games of the family show pictures and study screens;
    // this game shows pictures only as its picture cards, and never a study screen.
    // The directory that picture files are read from.
    std::filesystem::path icon_directory_path() const { return pictures.directory_path(); }
    // The picture scaled down to fit a max_size square, or null; the cache keeps ownership.
    SDL_Surface* load_icon(const std::string& file_name, int max_size) { return pictures.load(file_name, max_size); }
    // The question as a row of pictures centred on the board; failed pictures are left out.
    void _draw_image_row(const Rect& board, const std::vector<std::string>& images);
    // The question as one picture centred on the board, or the prompt natively when it fails;
    // with the trial's picture_words, the picture and the prompt small under it.
    void _draw_single_image(const TrialView& view, const Trial& trial);
    // An answer shown as a picture on a button panel, with the words small on its right when
    // they are given (the option text of a picture_words trial).
    void _draw_image_option(const Rect& rect, const std::string& file_name, const std::string& words = {});
    // The trial's answer shown below the board before the answers appear.
    void _draw_study_panel(const Rect& board, const Trial& trial);
    // A level study screen, in place of the board and the answers.
    void _draw_study_screen(const TrialView& view, const StudyScreen& record);

    // Presents the surface in the window now (also after an expose or a resize).
    void present() { game_window.present(); }
    // Fills the screen with the window, or gives it back its size (F11 natively).
    void set_fullscreen(bool on);

    // ---- The engine's names for its parts' fields and operations ----
    // The family's games know the engine by these names. This game's own code calls the flow
    // and the recording directly; these only read their fields and forward to them.
    const StateName state{flow.fields().state};
    const int& feedback_timer = flow.fields().feedback_timer;
    const std::string& feedback_text = flow.fields().feedback_text;
    const Color& feedback_color = flow.fields().feedback_color;
    const std::vector<Rect>& option_rects = flow.fields().option_rects;
    const int& keyboard_focus_index = flow.fields().keyboard_focus_index;
    const std::vector<std::string>& summary_lines = flow.fields().summary_lines;
    const int& license_scroll_offset = flow.fields().license_scroll_offset;
    const int& total_score = flow.fields().total_score;
    const int& total_trials = flow.fields().total_trials;
    const bool& study_phase = flow.fields().study_phase;
    const std::vector<StudyScreen>& study_screens = flow.fields().study_screens;
    const int& study_index = flow.fields().study_index;
    const bool& session_active = flow.fields().session_active;
    const std::optional<Rect>& board_rect = flow.fields().board_rect;
    const std::optional<Rect>& prompt_rect = flow.fields().prompt_rect;
    // The recording's session logger.
    SessionLogger& session_logger = *recording.session_logger;
    // The frame's content blocks.
    const std::vector<ContentBlock>& _web_content_blocks = content_blocks.blocks();
    // The picture cache's directory, entries and disk reads.
    std::optional<std::filesystem::path>& icon_directory = pictures.directory;
    std::map<std::pair<std::string, int>, IconSurface>& _IMAGE_CACHE = pictures.entries;
    const int& icon_disk_loads = pictures.disk_loads;


    // True while one of the level's study screens shows.
    bool level_study_active() const { return flow.level_study_active(); }
    void start_level(int level_index) { flow.start_level(level_index); }
    void _prepare_trial() { flow.prepare_trial(); }
    void _layout(int option_count) { flow.layout(option_count); }
    void _handle_choice(int option_index) { flow.answer(option_index); }
    void _advance_after_feedback() { flow.advance_after_feedback(); }
    void _start_new_game() { flow.start_new_game(); }
    void _go_next_level() { flow.go_next_level(); }
    void _pointer_pressed(std::pair<int, int> pointer_pos) { flow.pointer_pressed(pointer_pos.first, pointer_pos.second); }
    void _finish_session(const std::string& status) { flow.finish_session(status); }
    void _advance_study() { flow.advance_study(); }

protected:
    // The pixel size of the words beside the pictures of a picture_words trial.
    int picture_words_size() const;
    // Called after a single question picture is drawn; games may draw over it.
    virtual void _decorate_board(const Trial& trial, const Rect& icon_rect);

private:
    // The surface and the parts that the trial, picture and study screens draw with, the
    // decoration hook among them.
    TrialCanvas trial_canvas();
    // Turns a key press into the flow's key, if the game uses the key.
    void handle_key(const SDL_Keysym& key);
    // Where a mouse or finger press lies on the surface, or nothing.
    std::optional<std::pair<int, int>> pointer_position(const SDL_Event& event) const;
    // Tells the recording how the event presses (or that it presses nothing).
    void note_press(const SDL_Event& event);
    // An event's 32-bit stamp as a full time on the event clock.
    std::uint64_t event_time(std::uint32_t stamp) const;
    // Puts the start screen's line that names the folder which took rows the log folder could not.
    void show_rows_saved_elsewhere(const std::filesystem::path& folder);

    // What the frame drawn last shows, and whether it is on the screen as the skipping of
    // unchanged frames assumes (an exposed or resized window needs it drawn again).
    FrameView drawn_frame_;
    bool presented_frame_ = false;
    // How many frames are still shown again after the native window changed: some desktops show
    // the first frame after a resize in the buffer of the window's old size.
    int presents_after_window_change_ = 0;
    // Whether the last frame drew or sent anything.
    bool frame_changed_ = true;
    // Whether the start screen has told that rows wait unsaved.
    bool told_unsaved_ = false;
};
