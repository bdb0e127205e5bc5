// Trivane, native entry: fix the screen size, print the banner, build the game, run the loop.
#include <exception>
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

#include "game/constants.h"
#include "game/game.h"
#include "game/platform_utils.h"

namespace {

void release_media_library() {
    if (TTF_WasInit() != 0) TTF_Quit();
    SDL_Quit();
}

}  // namespace

int main(int, char**) {
    // 1. The surface size is fixed before anything else, from the desktop's size.
    const auto [width, height] = get_optimal_screen_size();
    load_screen_constants(width, height);
    print_banner();

    // 2. Any failure, in building the game or inside a frame, ends the run in order: the open
    //    session is closed as "stopped", the library released, and the exit status is 0.
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
        game->run();
    } catch (...) {
    }
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (...) {
        }
        game.reset();
    }
    release_media_library();
    return 0;
}
