#include "game/engine/game_window.h"

#include <stdexcept>

#include <SDL_ttf.h>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"

GameWindow::GameWindow(const std::string& caption) {
    setup_sdl_environment();
    // A finger press is one press: SDL must not also make up a mouse press from it (nor
    // finger presses from the mouse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    if (TTF_WasInit() == 0) TTF_Init();

    const Uint32 window_flags = IS_WEB_PLATFORM ? 0 : SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                              SCREEN_HEIGHT, window_flags);
    if (window == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetWindowTitle(window, caption.c_str());
    screen = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_XRGB8888);
    if (screen == nullptr) {
        SDL_DestroyWindow(window);
        throw std::runtime_error(SDL_GetError());
    }
}

GameWindow::~GameWindow() {
    SDL_FreeSurface(screen);
    SDL_DestroyWindow(window);
}

void GameWindow::present() {
    SDL_Surface* window_surface = SDL_GetWindowSurface(window);
    if (window_surface == nullptr) return;
    SDL_Rect target{0, 0, screen->w, screen->h};
    SDL_BlitSurface(screen, nullptr, window_surface, &target);
    SDL_UpdateWindowSurface(window);
}
