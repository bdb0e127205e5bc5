#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/engine/choice_engine.h"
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

private:
    // The engine built, then the chooser turned on as `chooser` says and 결과 보기 offered where
    // `results` can make them.
    Game(GameServices&& services, const LaunchOptions& options, const ChooserSetting& chooser,
         std::optional<ResultsViewer> results);

    // Offers 이어서 하기 on the start screen, at the level where the next session's player last
    // stopped a training session in this device's logs; never in assessment mode.
    void offer_resume_from_logs(const LaunchOptions& options);

    // Makes and opens the results for the start screen; none in the browser.
    std::optional<ResultsViewer> results_;
    // The page's player and mode that 이어서 하기 was last asked for.
    std::string page_choice_seen_;
};

// Whether the player chooser shows natively: --choose-player or the setting file in the log
// folder, and no --player given.
bool chooser_turned_on(const LaunchOptions& options, const std::filesystem::path& log_dir);

// Builds the game and runs the native frame loop until the window closes, holding the log
// folder's lock all the while; when another copy holds it, shows only the already-open screen
// and writes nothing. Where no lock can be made, the game runs without one. Any failure, in
// building the game or inside a frame, ends the run in order: the open session is closed as
// "stopped" and the game released. The exit status is then always 0.
int run_native_game(GameServices services = {}, LaunchOptions options = {});
