/*
 * Sleeps for what is left of a frame since the last tick ended; the first or a late tick returns
 * at once.
 */
#include "game/frame_clock.h"

#include <SDL.h>

void SdlFrameClock::tick(int rate) {
    const std::uint64_t frame_ms = 1000 / static_cast<std::uint64_t>(rate > 0 ? rate : 1);
    const std::uint64_t now = SDL_GetTicks64();
    if (last_tick_ms_ != 0 && now < last_tick_ms_ + frame_ms) {
        SDL_Delay(static_cast<Uint32>(last_tick_ms_ + frame_ms - now));
    }
    last_tick_ms_ = SDL_GetTicks64();
}
