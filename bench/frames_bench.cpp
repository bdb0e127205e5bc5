// Frame costs of the native game with the dummy video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/game.h"
#include "game/screens/card_pictures.h"
#include "shared/surface_fit.h"

namespace {

struct BenchGame {
    BenchGame() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        load_screen_constants(1440, 900);
        logs = std::filesystem::temp_directory_path() / "trivane-bench-logs";
        GameServices services;
        services.clock = std::make_unique<NoWaitFrameClock>();
        services.level_manager = std::make_unique<LevelManager>(std::make_shared<EngineRandomSource>(3));
        services.log_dir = logs;
        services.is_web = false;
        game = std::make_unique<Game>(std::move(services));
    }
    ~BenchGame() {
        game.reset();
        std::error_code error;
        std::filesystem::remove_all(logs, error);
    }
    std::filesystem::path logs;
    std::unique_ptr<Game> game;
};

void push_key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// One whole frame of the trial screen (events, update, draw and present), drawn in full as
// when it changes: the saving of unchanged frames is off.
void BM_TrialScreenFrame(benchmark::State& state) {
    BenchGame bench;
    bench.game->_start_new_game();
    bench.game->present_only_changes = false;
    for (auto _ : state) bench.game->run_frame();
}
BENCHMARK(BM_TrialScreenFrame)->Unit(benchmark::kMillisecond);

// The same frame with the saving on: what a still trial screen costs per frame.
void BM_TrialScreenStillFrame(benchmark::State& state) {
    BenchGame bench;
    bench.game->_start_new_game();
    for (auto _ : state) bench.game->run_frame();
}
BENCHMARK(BM_TrialScreenStillFrame)->Unit(benchmark::kMicrosecond);

// Showing the trial screen in a window of the given size: the surface goes up to the renderer
// and is scaled to fit (1440 x 900 is the unscaled copy). The label names the renderer: under
// the dummy driver SDL's software one; on a desktop usually the graphics card's.
void BM_ScaledPresent(benchmark::State& state) {
    BenchGame bench;
    bench.game->_start_new_game();
    SDL_SetWindowSize(bench.game->window, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.game->run_frame();
    for (auto _ : state) bench.game->present();
    SDL_RendererInfo info{};
    if (SDL_Renderer* renderer = SDL_GetRenderer(bench.game->window)) SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name != nullptr ? info.name : "window surface");
}
BENCHMARK(BM_ScaledPresent)->Args({1440, 900})->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

// The other way, for comparison: the surface scaled by the processor onto a window-sized
// surface, smoothly (range 2 = 1) as the renderer does, or by nearest pixels (0).
void BM_ScaledBlit(benchmark::State& state) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_XRGB8888);
    const Rect shown = fit_inside(1440, 900, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                                     static_cast<int>(state.range(1)), 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Rect target{shown.x, shown.y, shown.w, shown.h};
    for (auto _ : state) {
        if (state.range(2) != 0) {
            SDL_SoftStretchLinear(from, nullptr, to, &target);
        } else {
            SDL_BlitScaled(from, nullptr, to, &target);
        }
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}
BENCHMARK(BM_ScaledBlit)
    ->Args({1920, 1080, 1})
    ->Args({2560, 1440, 1})
    ->Args({1920, 1080, 0})
    ->Args({2560, 1440, 0})
    ->Unit(benchmark::kMillisecond);

// A still trial screen in a maximised 2560 x 1440 window: the scaled frame is not shown again.
void BM_ScaledStillFrame(benchmark::State& state) {
    BenchGame bench;
    bench.game->_start_new_game();
    SDL_SetWindowSize(bench.game->window, 2560, 1440);
    bench.game->run_frame();
    for (auto _ : state) bench.game->run_frame();
}
BENCHMARK(BM_ScaledStillFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
    BenchGame bench;
    bench.game->present_only_changes = false;
    for (auto _ : state) bench.game->run_frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

// A 237-trial game through the controller without waits: each answer by a key press, then
// the message's frames run out.
void BM_WholeGame(benchmark::State& state) {
    BenchGame bench;
    Game& game = *bench.game;
    for (auto _ : state) {
        push_key(SDLK_SPACE);
        game.run_frame();
        while (game.state != GAME_STATES::GAME_COMPLETE) {
            push_key(SDLK_SPACE);
            game.run_frame();
            while (game.state == GAME_STATES::FEEDBACK) game.run_frame();
        }
        push_key(SDLK_SPACE);
        game.run_frame();
    }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Painting one card picture at the sizes the layout asks for at 1440 x 900 (the board's and a
// pile's): a trial that shows new cards paints five, once, on the frame that first shows them.
void BM_PaintCardPicture(benchmark::State& state) {
    const Card card{"노랑", "별", "4개"};
    for (auto _ : state) {
        IconSurface picture = paint_card_picture(card, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_PaintCardPicture)->Arg(113)->Arg(103)->Unit(benchmark::kMillisecond);
