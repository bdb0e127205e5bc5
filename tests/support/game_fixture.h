#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/choice_engine.h"
#include "game/game.h"

// A temporary directory removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file's whole content (empty when it does not exist).
std::string read_file(const std::filesystem::path& file);
// The CSV's data rows, split into fields (header skipped; no quoting needed by our rows).
std::vector<std::vector<std::string>> read_session_rows(const std::filesystem::path& file);

// Real SDL events pushed into SDL's queue, as a player would make them.
void push_key(SDL_Keycode key, bool repeat = false);
// A mouse press; `which` SDL_TOUCH_MOUSEID makes it one the platform made from a touch.
void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0);
void push_finger(float x, float y);
void push_wheel(int y);
void push_quit();
void drain_events();

// Services for a headless game: no frame wait, a seeded generator, logs in a temp directory.
GameServices test_services(const std::filesystem::path& log_dir, std::uint64_t seed = 7);

// A whole game object at a screen size, built as the program builds it (dummy video driver).
class GameHarness {
public:
    // `levels` replaces the seeded level manager when given.
    explicit GameHarness(int width = 1440, int height = 900, std::uint64_t seed = 7,
                         std::unique_ptr<LevelProvider> levels = nullptr);
    ~GameHarness();

    Game& game() { return *game_; }
    std::filesystem::path session_file() const;
    // Runs frames (events, update, draw) and returns whether the loop would go on.
    bool frames(int count = 1);
    // Answers the current trial by a click on the option and waits out the message.
    void answer_by_click(int option_index);
    // The option that the level manager counts as right.
    int correct_index();

    TempDir logs;

private:
    std::unique_ptr<Game> game_;
};
