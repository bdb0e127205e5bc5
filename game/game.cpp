#include "game/game.h"

#include <memory>
#include <string_view>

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

LaunchOptions launch_options_from_args(int argc, const char* const* argv) {
    LaunchOptions options{card_mode_from_args(argc, argv), false};
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && std::string_view(argv[i]) == "--fullscreen") options.fullscreen = true;
    }
    return options;
}

int run_native_game(GameServices services, LaunchOptions options) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(std::move(services), options.card_mode);
        if (options.fullscreen) game->set_fullscreen(true);
        game->run();
    } catch (...) {
    }
    if (game) game->stop_session_quietly();
    return 0;
}
