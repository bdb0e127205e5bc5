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
