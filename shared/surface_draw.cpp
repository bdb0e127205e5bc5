#include "shared/surface_draw.h"

#include <optional>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Locks a surface for direct pixel access for as long as it lives, when SDL requires it.
class PixelLock {
public:
    explicit PixelLock(SDL_Surface* surface)
        : surface_(surface), locked_(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0) {}
    ~PixelLock() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;
    bool ok() const { return surface_->pixels != nullptr && (locked_ || !SDL_MUSTLOCK(surface_)); }

private:
    SDL_Surface* surface_;
    bool locked_;
};

// The part of the surface that may be drawn on: its clip rectangle (the whole surface by default).
Rect drawable_area(const SDL_Surface* surface) {
    const SDL_Rect& clip = surface->clip_rect;
    return {clip.x, clip.y, clip.w, clip.h};
}

// Writes horizontal runs of one pixel value, each clipped to the drawable area.
class SpanWriter {
public:
    SpanWriter(SDL_Surface* surface, Color color)
        : surface_(surface),
          area_(drawable_area(surface)),
          value_(SDL_MapRGB(surface->format, color.r, color.g, color.b)),
          direct_(surface->format->BytesPerPixel == 4) {}

    // Fills pixels x0 <= x < x1 of row y.
    void span(int y, int x0, int x1) {
        if (y < area_.y || y >= area_.bottom()) return;
        x0 = std::max(x0, area_.x);
        x1 = std::min(x1, area_.right());
        if (x0 >= x1) return;
        if (direct_) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            std::fill(row + x0, row + x1, value_);
        } else {
            SDL_Rect r{x0, y, x1 - x0, 1};
            SDL_FillRect(surface_, &r, value_);
        }
    }

private:
    SDL_Surface* surface_;
    Rect area_;
    Uint32 value_;
    bool direct_;
};

int isqrt(long long v) {
    if (v <= 0) return 0;
    auto r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return static_cast<int>(r);
}

// A rounded rectangle as per-row insets: a pixel of a corner square belongs to the shape when
// its centre lies within the corner circle, so the rows and columns of the shape's edge are
// exactly the rectangle's edge and the shape is symmetric in both directions.
struct RoundedShape {
    Rect rect;
    int radius = 0;
    std::vector<int> corner_insets;  // inset of each of the first `radius` rows

    RoundedShape(const Rect& r, int wanted_radius) : rect(r) {
        radius = std::clamp(wanted_radius, 0, std::max(0, std::min(r.w, r.h) / 2));
        corner_insets.resize(static_cast<std::size_t>(radius));
        const long long four_r2 = 4LL * radius * radius;
        for (int j = 0; j < radius; ++j) {
            // Doubled distances keep the pixel centres (half-integers) in whole numbers.
            const long long dy2 = 2LL * (radius - j) - 1;
            const int reach = (isqrt(four_r2 - dy2 * dy2) + 1) / 2;
            corner_insets[static_cast<std::size_t>(j)] = radius - reach;
        }
    }

    bool empty() const { return rect.w <= 0 || rect.h <= 0; }

    // Columns [x0, x1) of the shape in surface row y (which must lie within the rectangle).
    std::pair<int, int> row_span(int y) const {
        const int j = std::min(y - rect.y, rect.bottom() - 1 - y);
        const int inset = j < radius ? corner_insets[static_cast<std::size_t>(j)] : 0;
        return {rect.x + inset, rect.right() - inset};
    }
};

}  // namespace

void fill_rect(SDL_Surface* surface, const Rect& rect, Color color) {
    if (surface == nullptr || rect.w <= 0 || rect.h <= 0) return;
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, color.r, color.g, color.b));
}

void fill_rounded_rect(SDL_Surface* surface, const Rect& rect, Color color, int radius) {
    if (surface == nullptr || rect.w <= 0 || rect.h <= 0) return;
    if (radius <= 0) {
        fill_rect(surface, rect, color);
        return;
    }
    const RoundedShape shape(rect, radius);
    const Rect area = drawable_area(surface);
    const int y0 = std::max(rect.y, area.y);
    const int y1 = std::min(rect.bottom(), area.bottom());
    if (y0 >= y1) return;
    // The rows between the corners are the whole width: one rectangle fill, SDL's fastest.
    const int middle_top = rect.y + shape.radius;
    const int middle_bottom = rect.bottom() - shape.radius;
    if (middle_top < middle_bottom) fill_rect(surface, Rect{rect.x, middle_top, rect.w, middle_bottom - middle_top}, color);
    PixelLock lock(surface);
    if (!lock.ok()) return;
    SpanWriter writer(surface, color);
    for (int y = y0; y < y1; ++y) {
        if (y >= middle_top && y < middle_bottom) {
            y = middle_bottom - 1;
            continue;
        }
        const auto [x0, x1] = shape.row_span(y);
        writer.span(y, x0, x1);
    }
}

void draw_rounded_outline(SDL_Surface* surface, const Rect& rect, Color color, int width, int radius) {
    if (surface == nullptr || rect.w <= 0 || rect.h <= 0 || width <= 0) return;
    const RoundedShape outer(rect, radius);
    // The inner edge shares the corner centres of the outer one, so the band keeps its width
    // around the corners.
    const RoundedShape inner(Rect{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width},
                             std::max(0, outer.radius - width));
    const Rect area = drawable_area(surface);
    const int y0 = std::max(rect.y, area.y);
    const int y1 = std::min(rect.bottom(), area.bottom());
    if (y0 >= y1) return;
    PixelLock lock(surface);
    if (!lock.ok()) return;
    SpanWriter writer(surface, color);
    for (int y = y0; y < y1; ++y) {
        const auto [x0, x1] = outer.row_span(y);
        if (inner.empty() || y < inner.rect.y || y >= inner.rect.bottom()) {
            writer.span(y, x0, x1);
            continue;
        }
        const auto [i0, i1] = inner.row_span(y);
        writer.span(y, x0, i0);
        writer.span(y, i1, x1);
    }
}

void blend_white_layer(SDL_Surface* surface, std::uint8_t alpha) {
    if (surface == nullptr || alpha == 0 || surface->w <= 0 || surface->h <= 0) return;
    auto blend = [alpha](int c) { return static_cast<Uint8>(c + ((255 - c) * alpha + 127) / 255); };
    const int bytes = surface->format->BytesPerPixel;
    if (bytes != 3 && bytes != 4) {
        // Narrow formats are never drawn on by the games; they take the slow path through SDL.
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Color c = read_pixel(surface, x, y);
                SDL_Rect r{x, y, 1, 1};
                SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, blend(c.r), blend(c.g), blend(c.b)));
            }
        }
        return;
    }
    PixelLock lock(surface);
    if (!lock.ok()) return;
    // Every byte is a colour channel or the alpha channel, and white blended over either
    // follows the same formula, so all bytes are blended alike, two at a time through a table
    // of byte pairs. The overlays blend at one alpha frame after frame, so the table of the
    // last alpha is kept.
    thread_local std::vector<std::uint16_t> pair_table;
    thread_local int pair_table_alpha = -1;
    if (pair_table_alpha != alpha) {
        std::array<std::uint16_t, 256> single{};
        for (int c = 0; c < 256; ++c) single[static_cast<std::size_t>(c)] = blend(c);
        pair_table.resize(65536);
        for (std::size_t i = 0; i < pair_table.size(); ++i) {
            pair_table[i] = static_cast<std::uint16_t>(single[i & 0xFF] | (single[i >> 8] << 8));
        }
        pair_table_alpha = alpha;
    }
    const std::uint16_t* table = pair_table.data();
    auto* base = static_cast<Uint8*>(surface->pixels);
    if (bytes == 4) {
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 p = row[x];
                row[x] = Uint32{table[p & 0xFFFF]} | (Uint32{table[p >> 16]} << 16);
            }
        }
        return;
    }
    const int row_bytes = surface->w * bytes;
    for (int y = 0; y < surface->h; ++y) {
        Uint8* row = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int i = 0; i < row_bytes; ++i) row[i] = static_cast<Uint8>(table[row[i]]);
    }
}

void blit_blended(SDL_Surface* surface, SDL_Surface* image, int x, int y) {
    if (surface == nullptr || image == nullptr) return;
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, 0, 0};
    SDL_BlitSurface(image, nullptr, surface, &dst);
}

Rect draw_text(SDL_Surface* surface, UiFont& font, const std::string& text, Color color, Anchor anchor, int x,
               int y) {
    SDL_Surface* image = font.render(text, color);
    const int w = image != nullptr ? image->w : 0;
    const int h = image != nullptr ? image->h : font.height();
    const Rect box = place_rect(w, h, anchor, x, y);
    if (image != nullptr) blit_blended(surface, image, box.x, box.y);
    return box;
}

namespace {

// For one axis: which source pixels each target pixel covers, and by how much.
struct AxisWeights {
    std::vector<int> first;        // first source index of each target pixel
    std::vector<int> offsets;      // start of each target pixel's weights in `weights`
    std::vector<double> weights;   // coverage of each source pixel, summing to 1 per target

    AxisWeights(int source, int target) {
        const double scale = static_cast<double>(source) / target;
        for (int d = 0; d < target; ++d) {
            const double start = d * scale;
            const double end = (d + 1) * scale;
            const int i0 = static_cast<int>(std::floor(start));
            const int i1 = std::min(source, static_cast<int>(std::ceil(end)));
            first.push_back(i0);
            offsets.push_back(static_cast<int>(weights.size()));
            for (int i = i0; i < i1; ++i) {
                const double cover = std::min(end, i + 1.0) - std::max(start, static_cast<double>(i));
                weights.push_back(cover / scale);
            }
        }
        offsets.push_back(static_cast<int>(weights.size()));
    }
};

}  // namespace

SDL_Surface* scale_down_smooth(SDL_Surface* image, int w, int h) {
    if (image == nullptr || w <= 0 || h <= 0 || image->w <= 0 || image->h <= 0) return nullptr;
    SDL_Surface* source = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    if (source == nullptr) return nullptr;
    SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (result == nullptr) {
        SDL_FreeSurface(source);
        return nullptr;
    }
    const int sw = source->w;
    const int sh = source->h;
    const AxisWeights across(sw, w);
    const AxisWeights down(sh, h);

    // Colours are averaged premultiplied by alpha, so transparent pixels lend no colour.
    // First pass: each source row filtered to the target width (4 channels: a, r*a, g*a, b*a).
    std::vector<double> rows(static_cast<std::size_t>(sh) * static_cast<std::size_t>(w) * 4, 0.0);
    {
        PixelLock lock(source);
        if (!lock.ok()) {
            SDL_FreeSurface(source);
            SDL_FreeSurface(result);
            return nullptr;
        }
        for (int y = 0; y < sh; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * source->pitch);
            double* out = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
            for (int d = 0; d < w; ++d) {
                double acc[4] = {0, 0, 0, 0};
                const int i0 = across.first[static_cast<std::size_t>(d)];
                for (int k = across.offsets[static_cast<std::size_t>(d)];
                     k < across.offsets[static_cast<std::size_t>(d) + 1]; ++k) {
                    const Uint32 p = row[i0 + (k - across.offsets[static_cast<std::size_t>(d)])];
                    const double weight = across.weights[static_cast<std::size_t>(k)];
                    const double a = static_cast<double>((p >> 24) & 0xFF) * weight;
                    acc[0] += a;
                    acc[1] += static_cast<double>((p >> 16) & 0xFF) * a;
                    acc[2] += static_cast<double>((p >> 8) & 0xFF) * a;
                    acc[3] += static_cast<double>(p & 0xFF) * a;
                }
                std::memcpy(out + static_cast<std::ptrdiff_t>(d) * 4, acc, sizeof acc);
            }
        }
    }
    SDL_FreeSurface(source);

    PixelLock lock(result);
    if (!lock.ok()) {
        SDL_FreeSurface(result);
        return nullptr;
    }
    auto to_byte = [](double v) { return static_cast<Uint32>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int e = 0; e < h; ++e) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result->pixels) +
                                              static_cast<std::ptrdiff_t>(e) * result->pitch);
        const int j0 = down.first[static_cast<std::size_t>(e)];
        for (int d = 0; d < w; ++d) {
            double acc[4] = {0, 0, 0, 0};
            for (int k = down.offsets[static_cast<std::size_t>(e)]; k < down.offsets[static_cast<std::size_t>(e) + 1];
                 ++k) {
                const double weight = down.weights[static_cast<std::size_t>(k)];
                const int j = j0 + (k - down.offsets[static_cast<std::size_t>(e)]);
                const double* in =
                    &rows[(static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(d)) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += in[c] * weight;
            }
            const double a = acc[0];
            Uint32 r = 0;
            Uint32 g = 0;
            Uint32 b = 0;
            if (a > 0.0) {
                r = to_byte(acc[1] / a);
                g = to_byte(acc[2] / a);
                b = to_byte(acc[3] / a);
            }
            out[d] = (to_byte(a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return result;
}

std::optional<Uint32> read_pixel_value(SDL_Surface* surface, int x, int y) {
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return std::nullopt;
    PixelLock lock(surface);
    if (!lock.ok()) return std::nullopt;
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                     static_cast<std::ptrdiff_t>(x) * bytes;
    Uint32 value = 0;
    switch (bytes) {
    case 1: value = *p; break;
    case 2: {
        Uint16 v16 = 0;
        std::memcpy(&v16, p, sizeof v16);
        value = v16;
        break;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            value = (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | p[2];
        } else {
            value = (Uint32{p[2]} << 16) | (Uint32{p[1]} << 8) | p[0];
        }
        break;
    default: std::memcpy(&value, p, sizeof value); break;
    }
    return value;
}

Color read_pixel(SDL_Surface* surface, int x, int y) {
    const std::optional<Uint32> value = read_pixel_value(surface, x, y);
    if (!value) return {};
    Color c;
    SDL_GetRGB(*value, surface->format, &c.r, &c.g, &c.b);
    return c;
}
