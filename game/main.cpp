// Trivane's native entry: fix the screen size, print the banner, run the game as an ordinary
// process (main_web.cpp is the browser's entry).

// SDL.h renames main where SDL supplies the platform's own entry point (WinMain on Windows).
#include <SDL.h>

#include "game/content/constants.h"
#include "game/game.h"
#include "game/platform/platform_utils.h"

int main(int argc, char** argv) {
    // 1. The surface size is fixed before anything else, from the desktop's size.
    const auto [width, height] = get_optimal_screen_size();
    load_screen_constants(width, height);
    print_banner();

    // 2. The loop; a failure inside it ends the run in order, and the exit status is 0. A carer
    // asks for picture cards with --picture-cards and a full screen with --fullscreen; other
    // arguments are ignored.
    const int status = run_native_game({}, launch_options_from_args(argc, argv));
    release_media_library();
    return status;
}

