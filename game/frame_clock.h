#pragma once

#include <cstdint>

// Paces the frame loop; tests pass one that does not wait.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits so that frames start at most `rate` times a second.
    virtual void tick(int rate) = 0;
};

// Waits with SDL_Delay for the rest of the frame's time slice.
class SdlFrameClock : public FrameClock {
public:
    void tick(int rate) override;

private:
    std::uint64_t last_tick_ms_ = 0;
};

// Never waits.
class NoWaitFrameClock : public FrameClock {
public:
    void tick(int) override {}
};
