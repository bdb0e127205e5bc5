#include "game/game.h"

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "game/content/levels.h"
#include "game/engine/already_open_screen.h"
#include "game/players_file.h"
#include "game/records/resume_point.h"
#include "game/platform/platform_utils.h"
#include "game/log_format/trial_record.h"
#include "game/screens/card_pictures.h"
#include "shared/device_id.h"
#include "shared/log_folder_lock.h"

bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir) {
    if (!options.player.empty()) return false;
    std::error_code error;
    return options.choose_player || std::filesystem::exists(log_dir / CHOOSER_SETTING_FILE, error);
}

bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir, const KeptSettings& kept) {
    if (!options.player.empty() || options.choose_player || !kept.choose_player) return chooser_turned_on(options, log_dir);
    return *kept.choose_player;
}

bool picture_cards_turned_on(const LaunchOptions& options, const KeptSettings& kept) {
    return options.card_mode == CardMode::Pictures || kept.picture_cards.value_or(false);
}

namespace {

// The 설정 panel's file and the players file, natively; the browser's page keeps its own.
Game::KeptSwitches native_switches(const GameServices& services) {
    if (services.host_page || services.is_web) return {};
    const auto file = services.settings_file ? services.settings_file : default_settings_file();
    return {true, file, file ? read_settings(*file) : KeptSettings{},
            services.players_file ? services.players_file : default_players_file()};
}

// Whether this game's chooser shows (natively only, where the page chooses nothing) and where
// its players are kept.
Game::ChooserSetting native_chooser(const GameServices& services, const LaunchOptions& options) {
    if (services.host_page || services.is_web) return {};
    const Game::KeptSwitches switches = native_switches(services);
    if (!chooser_turned_on(options, services.log_dir ? *services.log_dir : game_log_dir(), switches.kept)) return {};
    return {true, switches.players_file};
}

// The start screen's 결과 보기 natively, where a runner for the report is given (the native main
// gives the system's); the browser's page has its own results.
std::optional<ResultsViewer> native_results(const GameServices& services) {
    if (services.host_page || services.is_web || !services.program_runner) return std::nullopt;
    std::function<bool(const std::string&)> open = services.open_address;
    if (!open) open = [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; };
    // The game's own folders when none is given, as the recording chooses them.
    auto fallback = services.fallback_log_dir;
    if (!fallback && !services.log_dir) fallback = game_fallback_log_dir;
    return ResultsViewer({services.report_program.value_or(default_report_program()),
                          services.log_dir.value_or(game_log_dir()), std::move(fallback), services.results_dir},
                         services.program_runner, std::move(open));
}

}  // namespace

Game::Game(GameServices services, LaunchOptions options)
    : Game(std::move(services), options, native_chooser(services, options), native_results(services),
           native_switches(services)) {}

Game::Game(GameServices&& services, const LaunchOptions& options, const ChooserSetting& chooser,
           std::optional<ResultsViewer> results, KeptSwitches switches)
    : ChoiceGame(trivane_settings(), std::move(services)),
      results_(std::move(results)),
      switches_(std::move(switches)),
      card_mode_(switches_.offered && picture_cards_turned_on(options, switches_.kept) ? CardMode::Pictures
                                                                                       : options.card_mode) {
    if (results_) flow.offer_results([this] { flow.set_results_line(results_->start()); });
    if (chooser.on) turn_on_device_chooser(chooser.players_file);
    if (switches_.offered) {
        flow.offer_settings({card_mode_ == CardMode::Pictures, chooser.on},
                            [this](const CarerSwitches& now) { switches_changed(now); });
    }
    if (!options.player.empty()) flow.set_given_player(options.player);
    // Shown cleaned (no control characters, cut short) since it is whatever the shortcut holds.
    if (options.rejected_player) {
        flow.set_player_notice(fill_text(fixed_text("player_code_refused"), {clean_nickname(*options.rejected_player)}));
    }
    pictures.painter = paint_named_card_picture;
    // The choices are read when a session opens, so a change on the page applies from the next one.
    if (auto* levels = dynamic_cast<LevelManager*>(level_manager.get())) {
        levels->card_mode_choice = [this] {
            if (!host_page) return card_mode_;
            const std::string chosen = host_page->card_mode();
            return chosen.empty() ? card_mode_ : card_mode_from_name(chosen);
        };
        levels->plan_choice = [this, options] {
            PlanChoice choice{options.assessment, options.seed};
            if (!host_page) return choice;
            const PageSessionChoice page = host_page->session_choice();
            if (!page.mode.empty()) choice.assessment = page.mode == "assessment";
            if (const auto seed = plan_seed_from_text(page.seed)) choice.seed = seed;
            return choice;
        };
    }
    recording.player_choice = [this, player = options.player] {
        if (!host_page) return flow.fields().player ? flow.fields().player->code : player;
        return player_code(host_page->session_choice().player).value_or(player);
    };
    offer_resume_from_logs(options);
}

void Game::offer_resume_from_logs(const LaunchOptions& options) {
    // Asked of the same choices that the next session takes its player and its mode from.
    auto* levels = dynamic_cast<LevelManager*>(level_manager.get());
    flow.offer_resume([this, levels, assessment = options.assessment] {
        if (levels && levels->plan_choice ? levels->plan_choice().assessment : assessment) return 0;
        const std::string player = recording.player_choice ? recording.player_choice() : std::string();
        return resume_level(recording.session_logger->log_dir, GAME_KEY, player).value_or(0);
    });
}

void Game::turn_on_device_chooser(const std::optional<std::filesystem::path>& players_file) {
    auto random = std::make_shared<std::mt19937>(std::random_device{}());
    // A list that cannot be kept still serves this run; the message names the file, never a player.
    flow.turn_on_chooser(players_file ? read_players(*players_file) : std::vector<PlayerEntry>{},
                         [random] { return static_cast<std::uint32_t>((*random)()); },
                         [players_file](const std::vector<PlayerEntry>& players) {
                             if (players_file && write_players(*players_file, players)) return;
                             const std::u8string name = players_file ? players_file->u8string() : u8"";
                             std::fprintf(stderr, "trivane: the list of players could not be kept: %s\n",
                                          std::string(name.begin(), name.end()).c_str());
                         });
}

void Game::switches_changed(const CarerSwitches& now) {
    // Only the switch that was turned is written, so a command line's choice for this run is
    // never kept for the next ones.
    if (now.picture_cards != (card_mode_ == CardMode::Pictures)) switches_.kept.picture_cards = now.picture_cards;
    if (now.choose_player != flow.fields().chooser_on) switches_.kept.choose_player = now.choose_player;
    card_mode_ = now.picture_cards ? CardMode::Pictures : CardMode::Words;
    if (now.choose_player && !flow.fields().chooser_on) turn_on_device_chooser(switches_.players_file);
    if (!now.choose_player && flow.fields().chooser_on) flow.turn_off_chooser();
    const bool kept = switches_.file && write_settings(*switches_.file, switches_.kept);
    flow.set_settings_line(kept ? std::string() : std::string(fixed_text("settings_not_kept")));
}

void Game::update() {
    ChoiceGame::update();
    // The page's player or mode, chosen on its start screen, changes what can be taken up again.
    if (host_page && flow.fields().state == GameState::Menu) {
        const PageSessionChoice choice = host_page->session_choice();
        std::string seen = choice.player + '\n' + choice.mode;
        if (seen != page_choice_seen_) {
            page_choice_seen_ = std::move(seen);
            flow.refresh_resume();
        }
    }
    if (!results_) return;
    if (auto line = results_->poll()) flow.set_results_line(std::move(*line));
}

int run_native_game(GameServices services, LaunchOptions options) {
    // Declared first, so it is held until the game is gone and its last rows are written.
    std::optional<LogFolderLock> lock;
    std::unique_ptr<Game> game;
    try {
        // The folder is locked before any journal is recovered or session opened: a second copy
        // there would turn the first one's open session into a row.
        if (!services.log_dir) services.log_dir = game_log_dir();
        // Rows that the log folder cannot take go at once to the user's data folder (none where
        // that is the log folder itself).
        if (!services.fallback_log_dir) services.fallback_log_dir = game_fallback_log_dir;
        lock.emplace(*services.log_dir, GAME_KEY);
        if (lock->state() == LogFolderLock::State::Refused) {
            AlreadyOpenScreen(Game::trivane_settings().CAPTION).run();
            return 0;
        }
        // The id tells this device's logs apart once they are gathered from several; a folder
        // that takes no file, or no random source, leaves the device without one and the game plays on.
        try {
            load_or_create_device_id(*services.log_dir);
        } catch (...) {
        }
        game = std::make_unique<Game>(std::move(services), options);
        if (options.fullscreen) game->set_fullscreen(true);
        game->run();
    } catch (...) {
    }
    if (game) game->stop_session_quietly();
    return 0;
}
