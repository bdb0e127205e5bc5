// Trivane's native entry: read the command line, fix the screen size, print the banner, run the
// game as an ordinary process (main_web.cpp is the browser's entry).

// SDL.h renames main where SDL supplies the platform's own entry point (WinMain on Windows).
#include <SDL.h>

#include <cstdio>
#include <string>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/game.h"
#include "game/launch_options.h"
#include "game/platform/message_box.h"
#include "game/platform/platform_utils.h"
#include "game/platform/program_runner.h"

int main(int argc, char** argv) {
    // 1. The command line first: the help, the version and a refused argument are answered
    // before the game starts, so they open no game window and write nothing.
    const LaunchCommand command = launch_command_from_args(argc, argv);
    switch (command.action) {
        case LaunchCommand::Action::Help:
            std::fputs(launch_help_text().c_str(), stdout);
            return 0;
        case LaunchCommand::Action::Version:
            std::printf("trivane %s\n", app_version().c_str());
            return 0;
        case LaunchCommand::Action::Refuse:
            std::fprintf(stderr, "trivane: %s\n%s", command.error.c_str(), launch_usage_line().c_str());
            // A shortcut has no terminal: where there is a display the carer reads it there too.
            show_message_box_on_display(std::string(fixed_text("launch_refused_title")), command.message);
            return 2;
        case LaunchCommand::Action::Play:
            break;
    }

    // 2. The surface size is fixed before anything else, from the desktop's size.
    const auto [width, height] = get_optimal_screen_size();
    load_screen_constants(width, height);
    print_banner();

    // 3. The loop; a failure inside it ends the run in order, and the exit status is 0. The
    // start screen's 결과 보기 runs the report program through the system's runner.
    GameServices services;
    services.program_runner = system_program_runner();
    const int status = run_native_game(std::move(services), command.options);
    release_media_library();
    return status;
}
