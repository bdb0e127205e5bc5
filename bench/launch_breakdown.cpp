// The native launch, step by step, in one fresh process, in the order the program takes them:
// SDL's start with the display size, the window, the fontconfig lookup, the font opened at its
// three sizes, then the game built and its first frame presented. Building the game opens its
// own window and fonts again, but finds SDL started and the font looked up (once per run), so
// the launch is process start + SDL start + fontconfig + first frame. bench/launch_breakdown.sh
// runs it under Xvfb several times and prints the medians; with TRIVANE_LAUNCH_T0_NS set to the
// launcher's wall-clock time, the process start (exec and loading) is shown too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "game/content/constants.h"
#include "game/game.h"
#include "game/platform/platform_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int, char**) {
    const auto wall_at_main = std::chrono::system_clock::now().time_since_epoch();
    if (const char* t0 = std::getenv("TRIVANE_LAUNCH_T0_NS")) {
        const double start_ms =
            (std::chrono::duration<double, std::milli>(wall_at_main).count()) - std::strtod(t0, nullptr) / 1e6;
        std::printf("process start %.1f\n", start_ms);
    }
    Clock::time_point step = Clock::now();
    const auto [width, height] = get_optimal_screen_size();
    load_screen_constants(width, height);
    std::printf("sdl start %.1f\n", ms_since(step));

    step = Clock::now();
    SDL_Window* window = SDL_CreateWindow("Trivane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                          SCREEN_HEIGHT, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    std::printf("window %.1f\n", ms_since(step));
    if (window == nullptr || surface == nullptr) return 1;
    SDL_DestroyWindow(window);

    step = Clock::now();
    const bool found = find_installed_font(font_name_for(get_platform())).has_value();
    std::printf("fontconfig %.1f\n", ms_since(step));

    step = Clock::now();
    if (TTF_WasInit() == 0) TTF_Init();
    for (const int size : {FONT_SIZE_LARGE, FONT_SIZE_MEDIUM, FONT_SIZE_SMALL}) load_ui_font(size);
    std::printf("font open %.1f\n", ms_since(step));

    step = Clock::now();
    {
        Game game;
        game.run_frame();
        std::printf("first frame %.1f\n", ms_since(step));
        game._finish_session("stopped");
    }
    std::printf("installed font %s\n", found ? "yes" : "no");
    release_media_library();
    return 0;
}
