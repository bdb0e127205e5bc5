#include "game/game.h"

#include <memory>
#include <optional>
#include <string_view>

#include "game/content/levels.h"
#include "game/engine/already_open_screen.h"
#include "game/platform/platform_utils.h"
#include "game/screens/card_pictures.h"
#include "shared/log_folder_lock.h"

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
    // Declared first, so it is held until the game is gone and its last rows are written.
    std::optional<LogFolderLock> lock;
    std::unique_ptr<Game> game;
    try {
        // The folder is locked before any journal is recovered or session opened: a second copy
        // there would turn the first one's open session into a row.
        if (!services.log_dir) services.log_dir = game_log_dir();
        lock.emplace(*services.log_dir, GAME_KEY);
        if (lock->state() == LogFolderLock::State::Refused) {
            AlreadyOpenScreen(Game::trivane_settings().CAPTION).run();
            return 0;
        }
        game = std::make_unique<Game>(std::move(services), options.card_mode);
        if (options.fullscreen) game->set_fullscreen(true);
        game->run();
    } catch (...) {
    }
    if (game) game->stop_session_quietly();
    return 0;
}
