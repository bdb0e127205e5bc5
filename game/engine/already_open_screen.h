#pragma once

#include <string>

#include <SDL.h>

#include "game/content/language.h"
#include "game/engine/game_window.h"
#include "game/screens/ui.h"

// The window of a copy started while another copy holds the log folder: it says so in one line
// and closes on its button, Space, Enter, Escape or the window's close. It writes nothing.
class AlreadyOpenScreen {
public:
    // Opens the window with the caption. Throws std::runtime_error when no window can be created.
    explicit AlreadyOpenScreen(const std::string& caption);

    // The window and the surface drawn on.
    GameWindow game_window;
    // The screen's two texts.
    LanguageManager language_manager;
    // Draws the screen with the game's fonts and colours.
    UIRenderer ui_renderer;

    // Draws the screen and presents it.
    void draw();
    // Handles one event; false once it closes the screen.
    bool handle_event(const SDL_Event& event);
    // Shows the screen, waiting for events, until it is closed.
    void run();

private:
    // Whether a pointer press at the surface position lands on the close button.
    bool on_button(int x, int y) const;
};
