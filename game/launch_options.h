#pragma once

// The game's command line: the carer's options, and --help, --version and a refused argument,
// which the program answers without opening a window.

#include <cstdint>
#include <optional>
#include <string>

#include "game/content/card_mode.h"

// What a carer chose on the command line.
struct LaunchOptions {
    // --picture-cards: cards drawn as pictures.
    CardMode card_mode = CardMode::Words;
    // --fullscreen: the window starts filling the screen.
    bool fullscreen = false;
    // --player CODE: the player's code (see player_code), written in every trial row.
    std::string player;
    // --player with a text that is no code: the text as given, which the start screen shows the
    // carer (a shortcut has no terminal); the run then has no player.
    std::optional<std::string> rejected_player;
    // --assessment: run lengths drawn per session and the question number hidden.
    bool assessment = false;
    // --seed N: the seed of every session's plans, for the same cards and changes each time.
    std::optional<std::uint64_t> seed;
    // --choose-player: the player chooser shows before the start screen (without --player).
    bool choose_player = false;
};

// What the command line asks the program to do.
struct LaunchCommand {
    // Play with the options, print the help or the version, or refuse the command line.
    enum class Action { Play, Help, Version, Refuse };
    // What to do.
    Action action = Action::Play;
    // The options to play with (Play only).
    LaunchOptions options;
    // Why the command line was refused, one line without the program's name (Refuse only).
    std::string error;
    // The same reason in Korean for the carer's message box, with the argument as given and what
    // is allowed (Refuse only).
    std::string message;
};

// The command line read in order: --help or -h and --version answer at once, the first unknown
// option, stray argument or bad value refuses it, but for a player's code that is none, which the
// start screen tells; a value follows its option or comes after "=".
LaunchCommand launch_command_from_args(int argc, const char* const* argv);

// The one line of usage, ended by a line break.
std::string launch_usage_line();
// The usage line and a line for each option, as --help prints them.
std::string launch_help_text();
