#pragma once

#include <string>

#include <SDL.h>

// The window and the surface that the game draws on. The surface keeps the start-up size and
// is copied to the window to present, so a resized window never moves or rescales what is drawn.
class GameWindow {
public:
    // Performs the platform set-up, starts SDL's video and fonts, opens the window at the
    // start-up size with the caption and makes the surface. Throws std::runtime_error when no
    // window can be created.
    explicit GameWindow(const std::string& caption);
    // Frees the surface and closes the window.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The desktop window (the page's canvas in the browser).
    SDL_Window* window = nullptr;
    // The start-up-size surface that the game draws on.
    SDL_Surface* screen = nullptr;

    // Copies the surface to the window now.
    void present();
};
