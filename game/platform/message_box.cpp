// The system's message box, shown only where a real display is there to show it.
#include "game/platform/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace {

// Whether a display may be there to ask: always on Windows and macOS; elsewhere only with an X
// or Wayland display named, since SDL's drivers complain on standard error when there is none.
bool display_named() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#endif
}

}  // namespace

bool show_message_box_on_display(const std::string& title, const std::string& text) {
    if (!display_named() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    // These drivers draw to no screen: a box there would wait for a press that never comes.
    const bool real_display = !name.empty() && name != "dummy" && name != "offscreen" && name != "evdev";
    const bool shown =
        real_display && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return shown;
}
