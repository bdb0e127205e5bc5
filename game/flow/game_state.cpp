// The states' names, as GAME_STATES spells them.
#include "game/flow/game_state.h"

#include "game/content/constants.h"

// The switch has no default label, so a compiler can warn when a new state lacks a name. The
// return after it covers a value outside the enum.
std::string_view state_key(GameState state) {
    switch (state) {
    case GameState::Menu: return GAME_STATES::MENU;
    case GameState::Playing: return GAME_STATES::PLAYING;
    case GameState::Feedback: return GAME_STATES::FEEDBACK;
    case GameState::LevelComplete: return GAME_STATES::LEVEL_COMPLETE;
    case GameState::GameComplete: return GAME_STATES::GAME_COMPLETE;
    case GameState::License: return GAME_STATES::LICENSE;
    }
    return GAME_STATES::MENU;
}

// Goes through state_key, so comparing and printing share one spelling.
bool operator==(GameState state, std::string_view key) { return state_key(state) == key; }

std::ostream& operator<<(std::ostream& out, GameState state) { return out << state_key(state); }
