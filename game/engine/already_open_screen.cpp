#include "game/engine/already_open_screen.h"

#include "game/content/constants.h"
#include "shared/surface_draw.h"

AlreadyOpenScreen::AlreadyOpenScreen(const std::string& caption)
    : game_window(caption), ui_renderer(game_window.screen, language_manager) {}

void AlreadyOpenScreen::draw() {
    SDL_Surface* screen = game_window.screen;
    fill_rect(screen, Rect{0, 0, screen->w, screen->h}, COLORS.BACKGROUND);
    ui_renderer.draw_already_open();
    game_window.present();
}

bool AlreadyOpenScreen::on_button(int x, int y) const { return ui_renderer.already_open_button().contains(x, y); }

bool AlreadyOpenScreen::handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
            game_window.present();
        }
        return true;
    case SDL_KEYDOWN:
        if (event.key.repeat != 0) return true;
        return event.key.keysym.sym != SDLK_SPACE && event.key.keysym.sym != SDLK_RETURN &&
               event.key.keysym.sym != SDLK_ESCAPE;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return true;
        [[fallthrough]];
    case SDL_FINGERDOWN: {
        const auto position = game_window.press_position(event);
        return !(position && on_button(position->first, position->second));
    }
    default: return true;
    }
}

void AlreadyOpenScreen::run() {
    draw();
    SDL_Event event;
    // Nothing moves on this screen, so it sleeps until an event comes.
    while (SDL_WaitEvent(&event) != 0) {
        if (!handle_event(event)) return;
    }
}
