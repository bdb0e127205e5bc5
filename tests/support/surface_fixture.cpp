/*
 * Makes in-memory surfaces of one colour and reads drawn pixels back, so a test can draw on a
 * surface and then measure exactly what changed. The makers hand back an empty pointer when SDL
 * cannot create the surface, while the counting and bounds functions read the surface's size at
 * once and so need a real one. Colours are compared exactly through read_pixel; frame_hash goes
 * over the raw memory instead.
 */
#include "support/surface_fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "game/platform/platform_utils.h"
#include "shared/surface_draw.h"

namespace test_support {

SurfacePtr make_surface(int w, int h, Color fill) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    if (surface) SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, fill.r, fill.g, fill.b));
    return surface;
}

SurfacePtr make_alpha_surface(int w, int h, Color fill, Uint8 alpha) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface) SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, fill.r, fill.g, fill.b, alpha));
    return surface;
}

Color pixel_at(SDL_Surface* surface, int x, int y) { return read_pixel(surface, x, y); }

Rgba rgba_at(SDL_Surface* surface, int x, int y) {
    Rgba c{};
    const std::optional<Uint32> value = read_pixel_value(surface, x, y);
    if (value) SDL_GetRGBA(*value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::uint64_t frame_hash(SDL_Surface* surface) {
    std::uint64_t hash = 1469598103934665603ULL;
    // A null surface or a failed lock gives the bare starting value, so two such frames compare as
    // equal.
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return hash;
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    // The pitch counts padding at the end of a row too, so compare hashes only between surfaces of
    // the same format and layout.
    const std::size_t count = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    SDL_UnlockSurface(surface);
    return hash;
}

int count_color(SDL_Surface* surface, const Rect& rect, Color color) {
    int count = 0;
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.right(), surface->w);
    const int y1 = std::min(rect.bottom(), surface->h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += read_pixel(surface, x, y) == color ? 1 : 0;
    }
    return count;
}

Rect ink_bounds(SDL_Surface* surface, Color background) {
    // The bounds start inside out, so the first differing pixel sets all four; x1 still at -1
    // afterwards means there was none.
    int x0 = surface->w;
    int y0 = surface->h;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (read_pixel(surface, x, y) == background) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    // Both ends are inclusive: ink in columns 1 to 10 gives 10 - 1 + 1 = 10.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int count_differences(SDL_Surface* a, SDL_Surface* b) {
    // Different sizes give the larger pixel count: 12 x 8 against 10 x 10 is 100.
    if (a->w != b->w || a->h != b->h) return std::max(a->w * a->h, b->w * b->h);
    int count = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) count += read_pixel(a, x, y) == read_pixel(b, x, y) ? 0 : 1;
    }
    return count;
}

std::unique_ptr<UiFont> load_test_font(int size) { return load_ui_font(size); }

}  // namespace test_support
