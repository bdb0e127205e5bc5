#include "game/game.h"

#include <memory>

#include "game/content/levels.h"
#include "game/screens/card_pictures.h"

Game::Game(GameServices services, CardMode card_mode) : ChoiceGame(trivane_settings(), std::move(services)) {
    pictures.painter = paint_named_card_picture;
    // The choice is read when a session opens, so a change on the page applies from the next one.
    if (auto* levels = dynamic_cast<LevelManager*>(level_manager.get())) {
        levels->card_mode_choice = [this, card_mode] {
            if (!host_page) return card_mode;
            const std::string chosen = host_page->card_mode();
            return chosen.empty() ? card_mode : card_mode_from_name(chosen);
        };
    }
}

int run_native_game(GameServices services, CardMode card_mode) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(std::move(services), card_mode);
        game->run();
    } catch (...) {
    }
    if (game) game->stop_session_quietly();
    return 0;
}
