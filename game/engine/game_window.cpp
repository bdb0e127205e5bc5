#include "game/engine/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include <SDL_ttf.h>

#include "game/content/constants.h"
#include "game/engine/window_icon.h"
#include "game/layout/readable_window.h"
#include "game/platform/platform_utils.h"
#include "game/screens/picture_screen.h"
#include "shared/surface_draw.h"
#include "shared/surface_fit.h"

namespace {

// A large screen's first window takes this share of the free area's width or of its height,
// whichever is less...
constexpr double FIRST_WINDOW_SHARE = 0.8;
// ...when that makes it at least this much larger than the surface: a little growth would only
// blur the type.
constexpr double FIRST_WINDOW_MIN_GROWTH = 1.2;

// How many of the display's pixels make one ordinary (96 dpi) pixel. Only Windows reports
// window sizes in the display's own pixels (the program declares itself DPI-aware there);
// elsewhere the desktop scales windows itself.
double display_scale(int display) {
#ifdef _WIN32
    float dpi = 0.0F;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 96.0F) return dpi / 96.0;
#else
    (void)display;
#endif
    return 1.0;
}

// The frames round the window as the desktop reports them; none where it does not say (some
// desktops say only once the window is shown).
WindowBorders borders_of(SDL_Window* window) {
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
        return WindowBorders{};
    }
    return borders;
}

// The frames round the shown window. An X desktop says only a moment after the window is
// mapped, and a window placed without its frames may end under the taskbar, so the frames are
// waited for a little where the desktop can tell them at all.
WindowBorders borders_once_shown(SDL_Window* window) {
    constexpr int WAIT_MS = 300;
    WindowBorders borders;
    for (int waited = 0; waited < WAIT_MS; waited += 10) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
            return WindowBorders{};
        }
        if (borders != WindowBorders{}) return borders;
        SDL_Delay(10);
    }
    return borders;
}

// Sizes and places the window for the display it opens on, inside the given borders; gives its
// inside, or nothing where the display's free area is not known.
std::optional<Rect> place_first_window(SDL_Window* window, int surface_w, int surface_h, const WindowBorders& borders) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
    const Rect placed = first_window_rect(surface_w, surface_h, Rect{usable.x, usable.y, usable.w, usable.h}, borders,
                                          display_scale(display));
    SDL_SetWindowSize(window, placed.w, placed.h);
    SDL_SetWindowPosition(window, placed.x, placed.y);
    return placed;
}

// Keeps the window from shrinking below the size where the smallest type turns unreadable, but
// never asks for more than the first window had, which is all the screen can show.
void keep_type_readable(SDL_Window* window, int surface_w, int surface_h, const std::optional<Rect>& first) {
    auto [w, h] = readable_window_minimum(surface_w, surface_h, std::min(FONT_SIZE_SMALL, picture_words_font_size()));
    if (first) {
        w = std::min(w, first->w);
        h = std::min(h, first->h);
    }
    SDL_SetWindowMinimumSize(window, w, h);
}

}  // namespace

Rect first_window_rect(int surface_w, int surface_h, const Rect& usable, const WindowBorders& borders,
                       double display_scale) {
    const Rect inside{usable.x + borders.left, usable.y + borders.top,
                      std::max(1, usable.w - borders.left - borders.right),
                      std::max(1, usable.h - borders.top - borders.bottom)};
    const double share = std::min(inside.w * FIRST_WINDOW_SHARE / surface_w, inside.h * FIRST_WINDOW_SHARE / surface_h);
    const double scale = std::max({1.0, display_scale, share >= FIRST_WINDOW_MIN_GROWTH ? share : 1.0});
    int w = static_cast<int>(std::lround(surface_w * scale));
    int h = static_cast<int>(std::lround(surface_h * scale));
    if (w > inside.w || h > inside.h) {
        const Rect fitted = fit_inside(surface_w, surface_h, inside.w, inside.h);
        w = fitted.w;
        h = fitted.h;
    }
    return Rect{inside.x + (inside.w - w) / 2, inside.y + (inside.h - h) / 2, w, h};
}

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

    if (IS_WEB_PLATFORM) {
        window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                  SCREEN_HEIGHT, 0);
    } else {
        window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                  SCREEN_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    }
    if (window == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetWindowTitle(window, caption.c_str());
    if (IS_WEB_PLATFORM) {
        // In the browser the pixels are left unwritten, not cleared: the first write of each fresh
        // page of memory is slow, and the start screen, which the page draws itself, never writes
        // them. Every frame drawn on the surface fills it whole first.
        pixels_ = SDL_malloc(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
        if (pixels_ != nullptr) {
            screen = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SCREEN_WIDTH * 4,
                                                        SDL_PIXELFORMAT_XRGB8888);
        }
    } else {
        screen = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_XRGB8888);
    }
    if (screen == nullptr) {
        SDL_free(pixels_);
        SDL_DestroyWindow(window);
        throw std::runtime_error(SDL_GetError());
    }
    if (IS_WEB_PLATFORM) return;

    // The renderer comes before the placing: making it may make the hidden window anew.
    // Linear filtering keeps the large type smooth when the picture is shown smaller or larger.
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, screen->w,
                                     screen->h);
        if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    if (texture_ == nullptr && renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    give_window_its_icon(window);
    const WindowBorders borders = borders_of(window);
    std::optional<Rect> first = place_first_window(window, screen->w, screen->h, borders);
    SDL_ShowWindow(window);
    if (const WindowBorders shown = borders_once_shown(window); shown != borders) {
        first = place_first_window(window, screen->w, screen->h, shown);
    }
    keep_type_readable(window, screen->w, screen->h, first);
}

GameWindow::~GameWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(screen);
    SDL_free(pixels_);
    SDL_DestroyWindow(window);
}

void GameWindow::present_colour(Color colour) {
    if (presenter) {
        presenter->present_colour(colour);
        return;
    }
    fill_rect(screen, Rect{0, 0, screen->w, screen->h}, colour);
    present();
}

void GameWindow::present() {
    if (presenter) {
        presenter->present(*screen);
        return;
    }
    const Color& around = COLORS.BACKGROUND;
    if (renderer_ != nullptr) {
        int out_w = 0;
        int out_h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return;
        const Rect shown = fit_inside(screen->w, screen->h, out_w, out_h);
        const SDL_Rect target{shown.x, shown.y, shown.w, shown.h};
        SDL_UpdateTexture(texture_, nullptr, screen->pixels, screen->pitch);
        SDL_SetRenderDrawColor(renderer_, around.r, around.g, around.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_Surface* window_surface = SDL_GetWindowSurface(window);
    if (window_surface == nullptr) return;
    if (IS_WEB_PLATFORM || (window_surface->w == screen->w && window_surface->h == screen->h)) {
        SDL_Rect target{0, 0, screen->w, screen->h};
        SDL_BlitSurface(screen, nullptr, window_surface, &target);
    } else {
        const Rect shown = fit_inside(screen->w, screen->h, window_surface->w, window_surface->h);
        SDL_Rect target{shown.x, shown.y, shown.w, shown.h};
        SDL_FillRect(window_surface, nullptr, SDL_MapRGB(window_surface->format, around.r, around.g, around.b));
        SDL_BlitScaled(screen, nullptr, window_surface, &target);
    }
    SDL_UpdateWindowSurface(window);
}

Rect GameWindow::shown_rect() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (IS_WEB_PLATFORM || w <= 0 || h <= 0) return Rect{0, 0, screen->w, screen->h};
    return fit_inside(screen->w, screen->h, w, h);
}

std::pair<int, int> GameWindow::surface_point(double x, double y) const {
    return point_on_picture(shown_rect(), screen->w, screen->h, x, y);
}

std::optional<std::pair<int, int>> GameWindow::press_position(const SDL_Event& event) const {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        return surface_point(event.button.x, event.button.y);
    }
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERUP && event.type != SDL_FINGERMOTION) {
        return std::nullopt;
    }
    // Finger positions are fractions of the window.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return std::pair{0, 0};
    return surface_point(static_cast<double>(event.tfinger.x) * w, static_cast<double>(event.tfinger.y) * h);
}

bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::set_fullscreen(bool on) {
    if (IS_WEB_PLATFORM || on == fullscreen()) return;
    if (on) {
        windowed_maximised_ = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    // A maximised window goes back to the desktop's maximised place (inside the taskbar), which
    // a size and place of its own would undo.
    if (windowed_maximised_) {
        SDL_MaximizeWindow(window);
        return;
    }
    // Not every desktop gives the window its size back by itself.
    if (windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    }
}
