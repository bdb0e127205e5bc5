#include "game/browser/canvas_presenter.h"

#include <algorithm>

namespace {

const std::uint32_t* row_of(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask, std::uint8_t shift) {
    return (pixel & mask) >> shift;
}

}  // namespace

std::optional<std::uint32_t> one_colour_of(const SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) return std::nullopt;
    // Only the colour channels count: bits outside them may hold anything.
    const std::uint32_t colour_bits = format.Rmask | format.Gmask | format.Bmask;
    const std::uint32_t first = row_of(surface, 0)[0] & colour_bits;
    for (int y = 0; y < surface.h; ++y) {
        const std::uint32_t* row = row_of(surface, y);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & colour_bits) != first) return std::nullopt;
        }
    }
    return (channel(first, format.Rmask, format.Rshift) << 16) | (channel(first, format.Gmask, format.Gshift) << 8) |
           channel(first, format.Bmask, format.Bshift);
}

void CanvasPresenter::present(const SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) return;
    if (const auto colour = one_colour_of(surface)) {
        show_colour(*colour);
        return;
    }
    shown_colour_.reset();
    const auto row_pixels = static_cast<std::size_t>(surface.w);
    const int band_rows = static_cast<int>(std::max<std::size_t>(1, BAND_BYTES / (row_pixels * 4)));
    band_.resize(row_pixels * static_cast<std::size_t>(std::min(band_rows, surface.h)));
    for (int top = 0; top < surface.h; top += band_rows) {
        const int count = std::min(band_rows, surface.h - top);
        std::uint32_t* out = band_.data();
        for (int y = top; y < top + count; ++y) {
            const std::uint32_t* row = row_of(surface, y);
            for (std::size_t x = 0; x < row_pixels; ++x) {
                const std::uint32_t p = row[x];
                *out++ = channel(p, format.Rmask, format.Rshift) | (channel(p, format.Gmask, format.Gshift) << 8) |
                         (channel(p, format.Bmask, format.Bshift) << 16) | 0xFF000000U;
            }
        }
        page_->put_canvas_rows(band_.data(), surface.w, count, top);
    }
}

void CanvasPresenter::present_colour(Color colour) {
    show_colour((std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b);
}

void CanvasPresenter::show_colour(std::uint32_t colour) {
    if (colour == shown_colour_) return;
    page_->show_canvas_colour(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                              static_cast<std::uint8_t>(colour));
    shown_colour_ = colour;
}
