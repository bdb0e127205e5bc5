#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/content/card_mode.h"
#include "game/engine/choice_engine.h"

// What a carer chose on the command line.
struct LaunchOptions {
    // --picture-cards: cards drawn as pictures.
    CardMode card_mode = CardMode::Words;
    // --fullscreen: the window starts filling the screen.
    bool fullscreen = false;
    // --player CODE: the player's code (see player_code), written in every trial row.
    std::string player;
    // --player with a text that is no code: the text as given, which the start screen shows
    // the carer; the run then has no player.
    std::optional<std::string> rejected_player;
    // --assessment: run lengths drawn per session and the question number hidden.
    bool assessment = false;
    // --seed N: the seed of every session's plans, for the same cards and changes each time.
    std::optional<std::uint64_t> seed;
    // --choose-player: the player chooser shows before the start screen (without --player).
    bool choose_player = false;
};

// Trivane: the four-choice engine with this game's caption, session key and one column, and its
// card pictures.
class Game : public ChoiceGame {
public:
    // This game's caption, session key and single option column.
    static GameSettings trivane_settings() { return {std::string(GAME_TITLE), std::string(GAME_KEY), 1}; }

    // The engine built with this game's settings. Each session takes the card mode, the player
    // and the plan's mode and seed that the browser page chooses where it chooses one, else
    // those of `options` (the command line's choice).
    explicit Game(GameServices services = {}, LaunchOptions options = {});

    // Whether the player chooser shows, and the file that keeps its players (none: this run only).
    struct ChooserSetting {
        // The chooser shows before the start screen.
        bool on = false;
        // Where the device's players are kept.
        std::optional<std::filesystem::path> players_file;
    };

private:
    // The engine built, then the chooser turned on as `chooser` says.
    Game(GameServices&& services, const LaunchOptions& options, const ChooserSetting& chooser);
};

// Whether the player chooser shows natively: --choose-player or the setting file in the log
// folder, and no --player given.
bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir);

// The command line's choices; arguments that are not options of the game are ignored, and an
// option whose value is not valid is told on standard error and left out (a refused player's
// text is kept in rejected_player).
LaunchOptions launch_options_from_args(int argc, const char* const* argv);

// Builds the game and runs the native frame loop until the window closes, holding the log
// folder's lock all the while; when another copy holds it, shows only the already-open screen
// and writes nothing. Where no lock can be made, the game runs without one. Any failure, in
// building the game or inside a frame, ends the run in order: the open session is closed as
// "stopped" and the game released. The exit status is then always 0.
int run_native_game(GameServices services = {}, LaunchOptions options = {});
