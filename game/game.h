#pragma once

#include "game/choice_engine.h"

// Trivane: the four-choice engine with this game's caption, session key and one column.
class Game : public ChoiceGame {
public:
    static GameSettings trivane_settings() { return {"Trivane", "zemmik_69_trivane", 1}; }

    explicit Game(GameServices services = {}) : ChoiceGame(trivane_settings(), std::move(services)) {}
};
