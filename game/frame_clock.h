#pragma once

#include <cstdint>

// Paces the frame loop; tests pass one that does not wait.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits so that frames start `rate` times a second.
    virtual void tick(int rate) = 0;
};

// When each native frame is due: frame k of a run starts at start + k / rate seconds, so the
// loop keeps exactly `rate` frames a second however the waits round. A loop that falls more
// than a frame behind starts a new run instead of rushing to catch up.
class FrameSchedule {
public:
    // How long (ns) to wait at `now_ns` before the next frame starts, at `rate` frames a second.
    std::uint64_t wait_ns(std::uint64_t now_ns, int rate);

private:
    bool started_ = false;
    int rate_ = 0;
    std::uint64_t run_start_ns_ = 0;
    std::uint64_t frames_in_run_ = 0;
};

// Turns the browser's animation-frame callbacks, which come at the display's rate, into game
// steps at a fixed rate: each callback gets the steps that the time since the last one holds.
class FramePacer {
public:
    // Steps due for a callback at `now_ms` (one on the first callback, so a frame shows at
    // once); after a long pause (a hidden tab) at most MAX_STEPS, and the rest is dropped.
    int steps_due(double now_ms, int rate);

    // The most steps one callback runs.
    static constexpr int MAX_STEPS = 4;

private:
    bool started_ = false;
    double last_ms_ = 0.0;
    double owed_ms_ = 0.0;
};

// Waits with SDL_Delay until each frame is due, on SDL's high-resolution counter.
class SdlFrameClock : public FrameClock {
public:
    void tick(int rate) override;

private:
    FrameSchedule schedule_;
};

// Never waits.
class NoWaitFrameClock : public FrameClock {
public:
    void tick(int) override {}
};
