#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/engine/choice_engine.h"
#include "game/game.h"
#include "support/fake_host_page.h"
#include "support/fake_log_storage.h"

// What the browser overlay records during a draw (game/browser/web_dom_overlay.h).
struct OverlayCapture;

// A temporary directory removed with the object.
class TempDir {
public:
    // Creates a fresh directory under the system's temporary directory.
    TempDir();
    // Removes the directory with everything in it.
    ~TempDir();
    // One owner removes it: not copied.
    TempDir(const TempDir&) = delete;
    // One owner removes it: not assigned.
    TempDir& operator=(const TempDir&) = delete;
    // The directory.
    const std::filesystem::path& path() const { return path_; }

private:
    // The directory made by the constructor.
    std::filesystem::path path_;
};

// The file's whole content (empty when it does not exist).
std::string read_file(const std::filesystem::path& file);
// The CSV's data rows, split into fields (header skipped; no quoting needed by our rows).
std::vector<std::vector<std::string>> read_session_rows(const std::filesystem::path& file);

// The tests' event clock (ms): SDL's own ticks plus however far the tests moved it on. Harness
// games take shown times and page actions on it, and the push helpers stamp events with it.
std::uint64_t test_event_clock();
// Moves the tests' event clock on, as if the player waited that long.
void advance_event_clock(std::uint32_t ms);

// Real SDL events put into SDL's queue, as a player would make them, stamped on the tests'
// event clock.
// A key press; `repeat` makes it one the keyboard repeats.
void push_key(SDL_Keycode key, bool repeat = false);
// A mouse press; `which` SDL_TOUCH_MOUSEID makes it one the platform made from a touch.
void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0);
// A finger touching down at a position given in fractions of the window.
void push_finger(float x, float y);
// A left mouse press stamped at a given time of the tests' event clock (the clock stays).
void push_click_at(int x, int y, std::uint64_t at_ms, Uint32 which = 0);
// A finger press stamped at a given time of the tests' event clock (the clock stays).
void push_finger_at(float x, float y, std::uint64_t at_ms);
// Text that the keyboard's input method committed (SDL_TEXTINPUT), up to 31 bytes.
void push_text(const std::string& text);
// A turn of the mouse wheel by y steps.
void push_wheel(int y);
// The window's close button.
void push_quit();
// Drops every pending event.
void drain_events();

// How a GameHarness builds its game; the defaults give this game natively at 1440 x 900.
struct HarnessOptions {
    // The screen width loaded into the screen constants while the harness lives.
    int width = 1440;
    // The screen height loaded into the screen constants while the harness lives.
    int height = 900;
    // The seed of the level manager built when no `levels` are given.
    std::uint64_t seed = 7;
    // The level provider in place of the seeded level manager.
    std::unique_ptr<LevelProvider> levels = nullptr;
    // The frame clock in place of one that never waits.
    std::unique_ptr<FrameClock> clock = nullptr;
    // A bare engine with these settings in place of this game's.
    std::optional<GameSettings> settings = std::nullopt;
    // Builds the game from the services in place of Game (a subclass that records what it draws).
    std::function<std::unique_ptr<ChoiceGame>(GameServices)> make_game = nullptr;
    // The browser variants of the screens.
    bool web = false;
    // The browser build as the page runs it: web variants, a FakeHostPage, the overlay installed.
    bool overlay = false;
    // The directory that pictures are read from, in place of the one beside the program.
    std::optional<std::filesystem::path> icon_directory = std::nullopt;
    // Builds no game: run_native() hands the services to run_native_game instead.
    bool native_loop = false;
    // The log directory in place of the harness's temporary one.
    std::optional<std::filesystem::path> log_dir = std::nullopt;
    // How this game shows the cards when no page chooses (the command line's choice).
    CardMode card_mode = CardMode::Words;
    // Keeps the first window as the program opens it, fitted to the display, instead of one of
    // the surface's own size that shows it unscaled.
    bool first_window = false;
    // --choose-player: the player chooser shows before the start screen.
    bool choose_player = false;
    // The device's players, written to the players file before the game is built.
    std::vector<PlayerEntry> players = {};
    // --assessment: the sessions draw their run lengths.
    bool assessment = false;
    // --player: the code given, or the text given that is no code (LaunchOptions).
    std::string player = {};
    std::optional<std::string> rejected_player = std::nullopt;
    // The start screen's 결과 보기, offered when a runner is given (the native main gives the
    // system's): the runner of the report, the opener of addresses (none: every address taken)
    // and the report program (none: a stand-in file in the settings folder). The pages go into
    // `results` in the settings folder.
    std::shared_ptr<ProgramRunner> program_runner = nullptr;
    std::function<bool(const std::string& address)> open_address = nullptr;
    std::optional<std::filesystem::path> report_program = std::nullopt;
    // The user's data folder (players, settings, results) in place of the harness's temporary
    // one, so that a second game finds what the first one kept.
    std::optional<std::filesystem::path> data_dir = std::nullopt;
    // The folder that rows go to which the log folder cannot take; none for no such folder.
    std::optional<std::filesystem::path> fallback_log_dir = std::nullopt;
};

// A whole game object built as the program builds it (dummy video driver), with its logs in a
// temporary directory; the screen constants go back to 1440 x 900 when it ends.
class GameHarness {
public:
    // Loads the screen size and builds the game (or only its services) from the options.
    explicit GameHarness(HarnessOptions options = {});
    // Releases the game, drops pending events and restores the screen constants.
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The game; throws with native_loop, which builds none.
    ChoiceGame& game();
    // The game as the subclass that make_game built.
    template <class G>
    G& game_as() {
        return dynamic_cast<G&>(game());
    }
    // The fake page of an overlay game; throws without the overlay.
    FakeHostPage& page();
    // The same page, shared, for what keeps it (the canvas presenter).
    std::shared_ptr<FakeHostPage> shared_page() {
        page();
        return page_;
    }
    // The fake log storage of an overlay game; throws without the overlay.
    FakeLogStorage& storage();
    // The session file in the log directory.
    std::filesystem::path session_file() const;
    // The session file's data rows.
    std::vector<std::vector<std::string>> session_rows() const;

    // Runs frames (events, update, draw) and returns whether the loop would go on.
    bool frames(int count = 1);
    // Clicks the centre of the option, as a player who has looked at the card (the tests'
    // event clock moves on past the guard on double presses first), and runs one frame.
    void click_option(int option_index);
    // Runs frames while the answer's message shows.
    void wait_out_feedback();
    // Answers the current trial by a click on the option and waits out the message.
    void answer_by_click(int option_index);
    // The option that the level manager counts as right.
    int correct_index();

    // Queues a page action, as the page's buttons give them, and runs one frame.
    void act(const std::string& action);
    // The last state text sent to the page.
    const std::string& payload();
    // What the overlay captured in the last draw.
    const OverlayCapture& capture();

    // With native_loop: runs the program's native loop on the services and returns its status.
    int run_native();

    // The log directory.
    TempDir logs;
    // The user's settings folder, where the player chooser keeps players.txt.
    TempDir settings;
    // The user's data folder the game is given: `settings`, or the one the options name.
    const std::filesystem::path& data_dir() const { return data_dir_; }
    // The players file in it.
    std::filesystem::path players_file() const { return data_dir_ / "players.txt"; }
    // The 설정 panel's file in it.
    std::filesystem::path settings_file() const { return data_dir_ / "settings.txt"; }
    // Where the start screen's 결과 보기 has the report write its pages.
    std::filesystem::path results_dir() const { return data_dir_ / "results"; }

private:
    // The user's data folder the game is given.
    std::filesystem::path data_dir_;
    // The overlay game's page; null otherwise.
    std::shared_ptr<FakeHostPage> page_;
    // The overlay game's log storage, as the browser's keeps the files; null otherwise.
    std::shared_ptr<FakeLogStorage> storage_;
    // With native_loop, the services until run_native takes them.
    std::optional<GameServices> services_;
    // The command line's choices that the game and run_native are given.
    LaunchOptions launch_;
    // The game; null with native_loop.
    std::unique_ptr<ChoiceGame> game_;
};
