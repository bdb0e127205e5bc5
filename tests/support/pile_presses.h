#pragma once

// Presses on the second pile of a game of two one-trial levels, for the tests of presses that
// come close together.

#include <cstdint>
#include <memory>

#include "support/fixed_levels.h"
#include "support/game_fixture.h"

// Two one-trial levels, so level-complete and game-complete are one answer away.
inline std::unique_ptr<LevelProvider> two_short_levels() {
    Trial trial;
    trial.prompt = "빨강  별  1개";
    trial.options = {"a", "b", "c", "d"};
    trial.correct_index = 1;
    return std::make_unique<FixedLevels>(trial, 2);
}

// The surface point and the window fractions of option 1's centre at 1440 x 900.
inline constexpr int PILE_X = 720;
inline constexpr int PILE_Y = 467 + 115 / 2;

// A press at option 1's centre at a time of the tests' event clock, by mouse or by finger.
inline void press_pile_at(std::uint64_t at_ms, bool finger) {
    if (finger) {
        push_finger_at((PILE_X + 0.5f) / 1440.0f, (PILE_Y + 0.5f) / 900.0f, at_ms);
    } else {
        push_click_at(PILE_X, PILE_Y, at_ms);
    }
}
