#pragma once

#include "game/content/card_mode.h"
#include "game/engine/choice_engine.h"

// Trivane: the four-choice engine with this game's caption, session key and one column, and its
// card pictures.
class Game : public ChoiceGame {
public:
    // This game's caption, session key and single option column.
    static GameSettings trivane_settings() { return {std::string(GAME_TITLE), std::string(GAME_KEY), 1}; }

    // The engine built with this game's settings. Each session shows the cards as the browser
    // page chooses when there is one, else in card_mode (the command line's choice).
    explicit Game(GameServices services = {}, CardMode card_mode = CardMode::Words);
};

// What a carer chose on the command line.
struct LaunchOptions {
    // --picture-cards: cards drawn as pictures.
    CardMode card_mode = CardMode::Words;
    // --fullscreen: the window starts filling the screen.
    bool fullscreen = false;
};

// The command line's choices; arguments that are not options of the game are ignored.
LaunchOptions launch_options_from_args(int argc, const char* const* argv);

// Builds the game and runs the native frame loop until the window closes, holding the log
// folder's lock all the while; when another copy holds it, shows only the already-open screen
// and writes nothing. Where no lock can be made, the game runs without one. Any failure, in
// building the game or inside a frame, ends the run in order: the open session is closed as
// "stopped" and the game released. The exit status is then always 0.
int run_native_game(GameServices services = {}, LaunchOptions options = {});
