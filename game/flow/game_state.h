#pragma once

// The six states of the game and their names as GAME_STATES spells them.

#include <ostream>
#include <string_view>

// The six states of the game.
enum class GameState { Menu, Playing, Feedback, LevelComplete, GameComplete, License };

// The state's name, as GAME_STATES spells it ("menu", "playing", ...).
std::string_view state_key(GameState state);
// Compares a state with a name of GAME_STATES.
bool operator==(GameState state, std::string_view key);
// Prints the state's name.
std::ostream& operator<<(std::ostream& out, GameState state);
