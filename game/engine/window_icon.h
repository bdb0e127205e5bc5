#pragma once

// The game's icon on its window, where the program file does not carry one.

#include <SDL.h>

// The icon's file in the assets folder beside the program.
inline constexpr const char* WINDOW_ICON_FILE = "trivane.png";

// Gives the window the game's icon from the assets folder, so that the taskbar and the window
// switcher show it on Linux as Windows shows the program file's own; a missing or unreadable
// file leaves the desktop's usual icon. Does nothing on Windows and in the browser.
void give_window_its_icon(SDL_Window* window);
