#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/carer_settings_file.h"
#include "game/engine/choice_engine.h"
#include "game/flow/settings_panel.h"
#include "game/launch_options.h"
#include "game/results_viewer.h"

// Trivane: the four-choice engine with this game's caption, session key and one column, and its
// card pictures.
class Game : public ChoiceGame {
public:
    // This game's caption, session key and single option column.
    static GameSettings trivane_settings() { return {std::string(GAME_TITLE), std::string(GAME_KEY), 1}; }

    // The engine built with this game's settings. Each session takes the card mode, the player
    // and the plan's mode and seed that the browser page chooses where it chooses one, else
    // those of `options` (the command line's choice).
    explicit Game(GameServices services = {}, LaunchOptions options = {});

    // Whether the player chooser shows, and the file that keeps its players (none: this run only).
    struct ChooserSetting {
        // The chooser shows before the start screen.
        bool on = false;
        // Where the device's players are kept.
        std::optional<std::filesystem::path> players_file;
    };

    // The message timer, then the report of the start screen's 결과 보기 asked whether it has ended.
    void update() override;

    // The 설정 panel's file natively: where the switches are kept, what it held at the start,
    // and where the chooser keeps its players once a switch turns it on.
    struct KeptSwitches {
        // The start screen offers 설정 (natively only: the browser's page has its own switches).
        bool offered = false;
        // Where the switches are kept; none: this run only.
        std::optional<std::filesystem::path> file;
        // What the file held when the game started.
        KeptSettings kept;
        // Where the device's players are kept.
        std::optional<std::filesystem::path> players_file;
    };

private:
    // The engine built, then the chooser turned on as `chooser` says, 결과 보기 offered where
    // `results` can make them and 설정 where `switches` offers it.
    Game(GameServices&& services, const LaunchOptions& options, const ChooserSetting& chooser,
         std::optional<ResultsViewer> results, KeptSwitches switches);

    // Shows the chooser with the device's players in `players_file`, kept there when one joins.
    void turn_on_device_chooser(const std::optional<std::filesystem::path>& players_file);
    // The 설정 panel's switches turned: the one that changed kept on the device and put to use now.
    void switches_changed(const CarerSwitches& switches);

    // Offers 이어서 하기 on the start screen, at the level where the next session's player last
    // stopped a training session in this device's logs; never in assessment mode.
    void offer_resume_from_logs(const LaunchOptions& options);

    // Makes and opens the results for the start screen; none in the browser.
    std::optional<ResultsViewer> results_;
    // The page's player and mode that 이어서 하기 was last asked for.
    std::string page_choice_seen_;
    // The 설정 panel's file and the device's players file.
    KeptSwitches switches_;
    // How the cards show when no page chooses: the command line's, then the 설정 panel's choice.
    CardMode card_mode_;
};

// Whether the player chooser shows natively: --choose-player or the setting file in the log
// folder, and no --player given.
bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir);

// Whether the player chooser shows natively, with the device's settings file: no --player given,
// and --choose-player, else the file's choose_player, else the older file in the log folder.
bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir, const KeptSettings& kept);
// Whether the cards show as pictures natively: --picture-cards, else the settings file's picture_cards.
bool picture_cards_turned_on(const LaunchOptions& options, const KeptSettings& kept);

// Builds the game and runs the native frame loop until the window closes, holding the log
// folder's lock all the while; when another copy holds it, shows only the already-open screen
// and writes nothing. Where no lock can be made, the game runs without one. Any failure, in
// building the game or inside a frame, ends the run in order: the open session is closed as
// "stopped" and the game released. The exit status is then always 0.
int run_native_game(GameServices services = {}, LaunchOptions options = {});
