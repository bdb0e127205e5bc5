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

// When the browser's loop may slow down. A frame is quiet when it showed nothing new and no
// timer ran; after QUIET_FRAMES quiet frames in a row the loop rests, one frame every
// REST_INTERVAL_MS instead of one per animation frame, until input or a frame that changes
// something wakes it. A still screen then costs the page next to nothing.
class FrameRest {
public:
    enum class Change { Stay, Rest, Wake };

    static constexpr int QUIET_FRAMES = 30;
    static constexpr int REST_INTERVAL_MS = 250;

    // After each frame: whether the loop is to start resting, or to wake, now.
    Change after_frame(bool quiet);
    // Input came: true when the loop was resting and is to run every animation frame again.
    bool wake();
    bool resting() const { return resting_; }

private:
    int quiet_frames_ = 0;
    bool resting_ = false;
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
