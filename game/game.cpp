#include "game/game.h"

#include <memory>

int run_native_game(GameServices services) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(std::move(services));
        game->run();
    } catch (...) {
    }
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (...) {
        }
    }
    return 0;
}
