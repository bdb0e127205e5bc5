#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

#include "shared/color.h"
#include "shared/rect.h"

// The frames that the desktop draws round a window, in desktop pixels.
struct WindowBorders {
    // The title bar's height, and the frames' thickness on the other sides.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    constexpr bool operator==(const WindowBorders&) const = default;
};

// Where the first window's inside goes on the desktop: the surface's size times the display's
// scale (a high-DPI display's pixels per ordinary pixel), or larger on a large screen, where it
// takes a good share of the free area; made smaller at the surface's shape where it would not
// fit the usable area less the borders, and centred there, so that no part of the window or its
// title bar starts off the screen.
Rect first_window_rect(int surface_w, int surface_h, const Rect& usable, const WindowBorders& borders,
                       double display_scale);

// Shows the game's frames somewhere other than the window (the browser page's canvas).
class SurfacePresenter {
public:
    virtual ~SurfacePresenter() = default;
    // Shows the surface as it is.
    virtual void present(const SDL_Surface& surface) = 0;
    // Shows a frame of one colour, for which nothing was drawn on the surface.
    virtual void present_colour(Color colour) = 0;
};

// The window and the surface that the game draws on. The surface keeps its start-up size; the
// window shows it scaled to fit, centred, with the background colour around it, whatever the
// window's size (natively; in the browser the page scales the canvas).
class GameWindow {
public:
    // Performs the platform set-up, starts SDL's video and fonts, opens the window with the
    // caption (natively fitted to the display and scaled for it) and makes the surface. Throws
    // std::runtime_error when no window can be created.
    explicit GameWindow(const std::string& caption);
    // Frees the surface, the renderer and the window.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The desktop window (the page's canvas in the browser).
    SDL_Window* window = nullptr;
    // The start-up-size surface that the game draws on.
    SDL_Surface* screen = nullptr;

    // Shows the frames somewhere other than the window (the browser page's canvas, drawn
    // straight from the surface); present() then hands it the surface and makes nothing of the
    // window's own.
    std::shared_ptr<SurfacePresenter> presenter;

    // Shows the surface in the window now.
    void present();
    // Shows a frame of one colour now: the presenter shows the colour without the surface,
    // which is left as it was; without one the surface is filled with it and shown.
    void present_colour(Color colour);
    // Where the surface is shown, in the window's own coordinates (those of mouse events).
    Rect shown_rect() const;
    // The surface pixel under a point of the window, in the window's coordinates.
    std::pair<int, int> surface_point(double x, double y) const;
    // The surface pixel under a mouse or finger press in the window, or nothing for another event.
    std::optional<std::pair<int, int>> press_position(const SDL_Event& event) const;
    // Whether the window fills the screen.
    bool fullscreen() const;
    // Fills the screen with the window (desktop full screen, no change of display mode) or
    // gives it back as it was, maximised or at its size and place; does nothing in the browser,
    // whose full screen is the page's.
    void set_fullscreen(bool on);

private:
    // Draws the window natively: the surface goes up as a texture scaled on the way to the
    // screen. Null in the browser, or where no renderer can be made (the surface is then
    // scaled onto the window's own surface).
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The window's place and size before it filled the screen, and whether it was maximised.
    Rect windowed_;
    bool windowed_maximised_ = false;
    // The surface's pixels where the window allocated them itself (the browser), else null.
    void* pixels_ = nullptr;
};
