#pragma once

#include <optional>

#include <cstdint>
#include <string>

#include <SDL.h>

#include "shared/color.h"
#include "shared/rect.h"
#include "shared/ui_font.h"

// The drawing layer: every operation draws onto the surface that the caller passes.
// Corners are not antialiased, so rounded shapes are exact to the pixel.

// Fills the rectangle (clipped to the surface).
void fill_rect(SDL_Surface* surface, const Rect& rect, Color color);
// Fills the rectangle with corners rounded by radius (a radius larger than half the shorter
// side is reduced to it).
void fill_rounded_rect(SDL_Surface* surface, const Rect& rect, Color color, int radius);
// Draws an outline `width` pixels wide lying inside the rectangle's edge, with rounded corners.
void draw_rounded_outline(SDL_Surface* surface, const Rect& rect, Color color, int width, int radius);
// Blends white at alpha (0-255) over the whole surface.
void blend_white_layer(SDL_Surface* surface, std::uint8_t alpha);
// Copies an image onto the surface with its top-left at (x, y), blended by its alpha.
void blit_blended(SDL_Surface* surface, SDL_Surface* image, int x, int y);
// Renders text with the font and places the named point of its box on (x, y); returns the box.
Rect draw_text(SDL_Surface* surface, UiFont& font, const std::string& text, Color color, Anchor anchor,
               int x, int y);
// A new 32-bit image of the picture filtered down to w x h (area averaging); the caller frees it.
SDL_Surface* scale_down_smooth(SDL_Surface* image, int w, int h);
// Reads the colour of one pixel (tests and probes).
// The pixel's value in the surface's own format, or nothing outside the surface.
std::optional<Uint32> read_pixel_value(SDL_Surface* surface, int x, int y);
Color read_pixel(SDL_Surface* surface, int x, int y);
