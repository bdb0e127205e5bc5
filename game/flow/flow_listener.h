#pragma once

// What the flow tells about sessions and answers; the records hear it through this interface.

#include <string>

#include "game/content/level_provider.h"

// Hears what happens in the flow; the recording of sessions and answers is one.
class FlowListener {
public:
    // Listeners are deleted through this interface.
    virtual ~FlowListener() = default;
    // A play session opened (a level started while none was open); `plan` says how its plans are made.
    virtual void session_started(const std::string& language, const SessionPlan& plan) = 0;
    // A trial was prepared, or its card comes back from under the 메인으로 dialog; its answers
    // have not been presented (again) yet.
    virtual void trial_prepared() = 0;
    // `trial` was answered with `option`; `info` is the level after the answer was counted and
    // total_score the game's total.
    virtual void answered(const Trial& trial, const LevelInfo& info, int option, bool correct, int total_score) = 0;
    // The open session ended with this status ("completed" or "stopped").
    virtual void session_ended(const std::string& status) = 0;
};
