#include "game/engine/frame_clock.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

namespace {

constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

}  // namespace

std::uint64_t FrameSchedule::wait_ns(std::uint64_t now_ns, int rate) {
    rate = std::max(1, rate);
    if (!started_ || rate != rate_) {
        started_ = true;
        rate_ = rate;
        run_start_ns_ = now_ns;
        frames_in_run_ = 0;
    }
    ++frames_in_run_;
    const std::uint64_t due = run_start_ns_ + frames_in_run_ * NS_PER_SECOND / static_cast<std::uint64_t>(rate);
    if (now_ns <= due) return due - now_ns;
    // More than a whole frame late (a slow frame, a suspended process): start again from now.
    if (now_ns - due > NS_PER_SECOND / static_cast<std::uint64_t>(rate)) {
        run_start_ns_ = now_ns;
        frames_in_run_ = 0;
    }
    return 0;
}

FrameRest::Change FrameRest::after_frame(bool quiet) {
    if (!quiet) {
        quiet_frames_ = 0;
        return wake() ? Change::Wake : Change::Stay;
    }
    if (resting_ || ++quiet_frames_ < QUIET_FRAMES) return Change::Stay;
    resting_ = true;
    return Change::Rest;
}

bool FrameRest::wake() {
    quiet_frames_ = 0;
    return std::exchange(resting_, false);
}

int FramePacer::steps_due(double now_ms, int rate) {
    const double step_ms = 1000.0 / std::max(1, rate);
    if (!started_) {
        started_ = true;
        last_ms_ = now_ms;
        owed_ms_ = step_ms;  // the first callback draws a frame at once
    } else {
        owed_ms_ += std::max(0.0, now_ms - last_ms_);
        last_ms_ = now_ms;
    }
    // A callback a little early for its step (display jitter) still takes it; the debt it leaves
    // is paid by the next one, so no step is lost or doubled over time.
    const double tolerance_ms = step_ms / 8.0;
    int steps = 0;
    while (owed_ms_ + tolerance_ms >= step_ms && steps < MAX_STEPS) {
        owed_ms_ -= step_ms;
        ++steps;
    }
    if (steps == MAX_STEPS) owed_ms_ = std::min(owed_ms_, 0.0);
    return steps;
}

void SdlFrameClock::tick(int rate) {
    const auto counter_to_ns = [](Uint64 count) {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        return static_cast<std::uint64_t>(count / frequency * NS_PER_SECOND +
                                          count % frequency * NS_PER_SECOND / frequency);
    };
    const std::uint64_t wait = schedule_.wait_ns(counter_to_ns(SDL_GetPerformanceCounter()), rate);
    // SDL_Delay counts whole milliseconds: rounding up starts this frame a little late, and the
    // schedule takes it back from the next wait, so the rate stays exact without spinning.
    if (wait > 0) SDL_Delay(static_cast<Uint32>((wait + 999'999) / 1'000'000));
}
