// The game's icon read from the assets folder onto the window.
#include "game/engine/window_icon.h"

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "game/screens/picture_cache.h"

void give_window_its_icon(SDL_Window* window) {
    // Windows takes the icon from the program file, at every size the taskbar asks for.
    if (IS_WEB_PLATFORM || is_windows()) return;
    PictureCache pictures;
    pictures.directory = resource_base_directory() / "assets";
    // SDL keeps a copy of the picture, so the cache may free its own.
    if (SDL_Surface* icon = pictures.load(WINDOW_ICON_FILE, 256)) SDL_SetWindowIcon(window, icon);
}
