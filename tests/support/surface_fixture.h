#pragma once

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "shared/color.h"
#include "shared/rect.h"
#include "shared/ui_font.h"

namespace test_support {

// Frees an SDL surface, for unique_ptr.
struct SurfaceDeleter {
    // Frees the surface.
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// An owned SDL surface.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A w x h 32-bit XRGB8888 surface (the window surface's layout) filled with one colour.
SurfacePtr make_surface(int w, int h, Color fill);
// A w x h ARGB8888 surface filled with one colour at the given alpha.
SurfacePtr make_alpha_surface(int w, int h, Color fill, Uint8 alpha);
// The colour of one pixel.
Color pixel_at(SDL_Surface* surface, int x, int y);
// How many pixels of the rectangle (clipped to the surface) have exactly this colour.
int count_color(SDL_Surface* surface, const Rect& rect, Color color);
// The smallest rectangle holding every pixel not of the given colour; empty when there is none.
Rect ink_bounds(SDL_Surface* surface, Color background);
// One pixel's red, green, blue and alpha.
struct Rgba {
    Uint8 r, g, b, a;
};
// The pixel's channels as the surface's format gives them (alpha 255 where it has none); zero
// outside the surface. Locks the surface around the read: a caller reading a whole RLE surface
// locks it once around the loop, or every read decodes it again.
Rgba rgba_at(SDL_Surface* surface, int x, int y);
// FNV-1a over every byte of the surface's pixel memory (pitch x height), to tell frames apart.
std::uint64_t frame_hash(SDL_Surface* surface);
// How many pixels differ between two surfaces of the same size (all pixels when sizes differ).
int count_differences(SDL_Surface* a, SDL_Surface* b);
// The user-interface font at a pixel size, loaded as the game loads it.
std::unique_ptr<UiFont> load_test_font(int size);

}  // namespace test_support
