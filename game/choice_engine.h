#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include <variant>

#include "game/frame_clock.h"
#include "game/host_page.h"
#include "game/language.h"
#include "game/level_provider.h"
#include "game/trial_record.h"
#include "game/constants.h"
#include "game/ui.h"
#include "shared/color.h"
#include "shared/rect.h"
#include "shared/shared_session_logger.h"
#include "shared/trial_logger.h"
#include "shared/ui_font.h"

// The class settings that a game of the family sets for the engine.
struct GameSettings {
    std::string CAPTION = "인지 훈련";
    std::string SESSION_NAME = "choice_game";
    int OPTION_COLUMNS = 2;
};

// What the engine is built with besides its settings; tests replace the parts they control.
struct GameServices {
    std::unique_ptr<LevelProvider> level_manager;         // default: this game's LevelManager
    std::unique_ptr<FrameClock> clock;                    // default: SdlFrameClock
    std::optional<std::filesystem::path> log_dir;         // default: session_logs beside the program
    std::shared_ptr<SessionClock> session_clock;          // default: the system's clocks
    std::shared_ptr<HostPage> host_page;                  // the browser page; none natively
    bool web_platform = IS_WEB_PLATFORM;                  // the browser variants of the screens
};

// A style value of a content block: a whole number, a fraction or a text.
using StyleValue = std::variant<int, double, std::string>;
// A style entry as the caller passes it; colours become "#rrggbb" texts.
using StyleInput = std::variant<int, double, std::string, Color>;

// One text that the host page shows over the canvas in the browser build: its rectangle,
// text and style entries in the order given.
struct ContentBlock {
    Rect rect;
    std::string text;
    std::vector<std::pair<std::string, StyleValue>> style;
};

// "#" and six lower-case hexadecimal digits.
std::string _css_color(Color color);

// Frees a picture held by the picture cache.
struct IconSurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// A cached picture; null marks a file that could not be loaded at that size.
using IconSurface = std::unique_ptr<SDL_Surface, IconSurfaceFree>;

// Takes the place of the game's update and draw in the frame loop (the browser overlay).
class FrameWrapper {
public:
    virtual ~FrameWrapper() = default;
    virtual void wrapped_update() = 0;
    virtual void wrapped_draw() = 0;
};

// The four-choice engine: window, frame loop, controller and trial screen.
class ChoiceGame {
public:
    // Performs the platform set-up, opens the window and builds every member in order.
    // Throws std::runtime_error when no window can be created.
    explicit ChoiceGame(GameSettings settings = {}, GameServices services = {});
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    const GameSettings settings;
    // True in the browser build (and in tests of its variants).
    const bool is_web;
    // The browser page; null natively.
    std::shared_ptr<HostPage> host_page;
    // Natively, a frame that shows the same as the last one presented is neither drawn nor
    // presented again.
    bool present_only_changes = true;

    // Window members, in the order they are made.
    SDL_Window* window = nullptr;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<FrameClock> clock;
    LanguageManager language_manager;
    std::unique_ptr<LevelProvider> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;

    // Controller fields.
    std::string state = "menu";
    int feedback_timer = 0;
    std::string feedback_text;
    Color feedback_color;
    std::vector<Rect> option_rects;
    int keyboard_focus_index = 0;
    std::map<int, std::unique_ptr<UiFont>> _font_cache;
    std::vector<std::string> summary_lines;
    int license_scroll_offset = 0;
    int total_score = 0;
    int total_trials = 0;
    bool study_phase = false;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    std::unique_ptr<SessionLogger> session_logger;
    bool session_active = false;
    // One row per answer, beside the session file.
    std::unique_ptr<TrialLogger> trial_logger;
    TrialRecorder trial_recorder;
    std::vector<ContentBlock> _web_content_blocks;
    std::optional<Rect> board_rect;
    std::optional<Rect> prompt_rect;

    // True while one of the level's study screens shows.
    bool level_study_active() const;

    // Frame loop.
    bool handle_events();
    void update();
    void draw();
    // The native loop: events, update, draw, wait; ends when handle_events says so.
    void run();
    // One frame of the loop without the wait; false once the loop should stop.
    bool run_frame();
    // When set, the loop calls it instead of update and draw.
    std::unique_ptr<FrameWrapper> frame_wrapper;

    // Controller.
    void start_level(int level_index);
    void _prepare_trial();
    void _layout(int option_count);
    void _handle_choice(int option_index);
    void _set_feedback(const std::string& message_key, Color color);
    void _advance_after_feedback();
    void _start_new_game();
    void _go_next_level();
    void _pointer_pressed(std::pair<int, int> pointer_pos);
    void _ensure_session_started();
    void _finish_session(const std::string& status);
    void _advance_study();

    // Trial screen.
    void _draw_gameplay();
    void _draw_fitted_text(const Rect& rect, const std::string& text);
    void _draw_center_text(const Rect& rect, const std::string& text, UiFont& font, int font_size,
                           int weight = 800);
    UiFont& _sized_font(int size);
    void _reset_web_content_blocks();
    void _add_web_content_block(const Rect& rect, const std::string& text,
                                const std::vector<std::pair<std::string, StyleInput>>& style);
    std::vector<ContentBlock> _build_web_content_blocks() const;

    // Pictures and study screens.
    // Where picture files are looked up; unset means assets/icons under the resource base
    // directory. Set it before the first picture loads: cached entries do not follow it.
    std::optional<std::filesystem::path> icon_directory;
    // Pictures by (file name, maximum size), kept for the whole run; a null entry remembers a failure.
    std::map<std::pair<std::string, int>, IconSurface> _IMAGE_CACHE;
    // How many times a picture file has been read from disk.
    int icon_disk_loads = 0;
    // The directory that picture files are read from.
    std::filesystem::path icon_directory_path() const;
    // The picture scaled down to fit a max_size square, or null; the cache keeps ownership.
    SDL_Surface* load_icon(const std::string& file_name, int max_size);
    // The question as a row of pictures centred on the board; failed pictures are left out.
    void _draw_image_row(const Rect& board, const std::vector<std::string>& images);
    // The question as one picture centred on the board, or the prompt natively when it fails.
    void _draw_single_image(const Trial& trial);
    // An answer shown as a picture on an empty button panel.
    void _draw_image_option(const Rect& rect, const std::string& file_name);
    // The trial's answer shown below the board before the answers appear.
    void _draw_study_panel(const Trial& trial);
    // The level study screen on show, in place of the whole trial screen.
    void _draw_study_screen();

    // Presents the surface in the window now (also after an expose or a resize).
    void present();

protected:
    // Called after a single question picture is drawn; games may draw over it.
    virtual void _decorate_board(const Trial& trial, const Rect& icon_rect);

private:
    void handle_key(SDL_Keycode key);
    void handle_pointer(std::optional<std::pair<int, int>> position);
    // A description of everything the frame shows; an unchanged frame is not drawn again.
    std::string frame_key() const;

    std::optional<std::string> presented_frame_key_;

    // The press being handled: how it was made and its event time (SDL ticks, ms).
    struct Press {
        const char* input;
        Uint32 timestamp;
    };
    std::optional<Press> press_;
    // When the current trial's answers were first presented (SDL ticks, ms).
    std::optional<Uint64> trial_shown_at_;
    // Keeps the kind and time of a key, mouse or finger press for the answer it may give.
    void _note_press(const SDL_Event& event);
    // Takes the time of the first frame that shows the current trial's answers.
    void _note_trial_shown();
    // Appends the answer's row to the trial log.
    void _log_trial(int option_index, bool correct);
};
