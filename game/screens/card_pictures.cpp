#include "game/screens/card_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

#include "game/content/constants.h"

namespace {

// Samples per pixel along each axis for the pixels that an edge crosses: the share of the 16
// samples inside a shape is the pixel's coverage, which gives smooth edges at any size.
constexpr int SUPERSAMPLE = 4;
// The card's white, its edge and the darkening of a shape's rim (which keeps yellow apart from
// the white card).
constexpr Color CARD_FILL{255, 255, 255};
constexpr Color CARD_EDGE{186, 186, 202};
constexpr double RIM_SHADE = 0.55;

enum class Shape { Circle, Triangle, Square, Star };

struct Point {
    double x;
    double y;
};

// Whether (x, y) lies inside the polygon (crossing test).
bool inside_polygon(const std::vector<Point>& polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The outline of a shape of radius 1 around the origin; circles need none.
std::vector<Point> unit_outline(Shape shape) {
    switch (shape) {
    case Shape::Triangle: return {{0.0, -0.98}, {1.0, 0.8}, {-1.0, 0.8}};
    case Shape::Square: return {{-0.84, -0.84}, {0.84, -0.84}, {0.84, 0.84}, {-0.84, 0.84}};
    case Shape::Star: {
        std::vector<Point> points;
        constexpr double pi = 3.14159265358979323846;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 1.0 : 0.45;
            const double angle = -pi / 2 + i * pi / 5;
            // Lowered a little, so that the star's weight sits in the middle like the others'.
            points.push_back({radius * std::cos(angle), radius * std::sin(angle) + 0.08});
        }
        return points;
    }
    case Shape::Circle: break;
    }
    return {};
}

// Whether (x, y), relative to a shape's centre and in units of its radius, is inside it.
bool inside_shape(Shape shape, const std::vector<Point>& outline, double x, double y) {
    if (shape == Shape::Circle) return x * x + y * y <= 0.92 * 0.92;
    return inside_polygon(outline, x, y);
}

// Whether (x, y) is inside a w x h rectangle at the origin with corners rounded by r.
bool inside_rounded_rect(double w, double h, double r, double x, double y) {
    if (x < 0 || y < 0 || x > w || y > h) return false;
    const double cx = std::clamp(x, r, w - r);
    const double cy = std::clamp(y, r, h - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

Color shaded(Color color, double factor) {
    const auto scale = [factor](std::uint8_t value) { return static_cast<std::uint8_t>(std::lround(value * factor)); };
    return Color{scale(color.r), scale(color.g), scale(color.b)};
}

}  // namespace

IconSurface paint_card_picture(const Card& card, int size) {
    const std::optional<CardIndices> at = card_indices(card);
    if (!at || size < 16) return nullptr;
    const int width = static_cast<int>(std::lround(size * CARD_PICTURE_ASPECT));
    IconSurface picture(SDL_CreateRGBSurfaceWithFormat(0, width, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) return nullptr;

    const Color fill = CARD_PICTURE_COLORS[static_cast<std::size_t>(at->color)];
    const Color rim = shaded(fill, RIM_SHADE);
    const auto shape = static_cast<Shape>(at->shape);
    const std::vector<Point> outline = unit_outline(shape);

    // The card's geometry in pixels: the shapes stand in a row across its middle, a little
    // apart, the row centred whatever the count.
    const double high = size;
    const double wide = width;
    const double corner = high * 0.1;
    const double edge = std::max(2.0, high / 48.0);
    const double radius = high * 0.46;
    const double step = radius * 2.4;
    // The rim is drawn inside the shape's edge: the fill is the shape shrunk by the rim's width.
    const double rim_width = std::max(1.5, radius / 9.0);
    const double fill_scale = radius / (radius - rim_width);
    const int count = at->count + 1;
    std::vector<Point> centres;
    for (int i = 0; i < count; ++i) {
        centres.push_back({wide / 2 + (i - (count - 1) / 2.0) * step, high / 2});
    }

    // What covers a point: nothing (0), the card's edge, its white, a shape's rim or its fill.
    const std::array<Color, 5> layer_colors{Color{}, CARD_EDGE, CARD_FILL, rim, fill};
    const auto layer_at = [&](double x, double y) {
        if (!inside_rounded_rect(wide, high, corner, x, y)) return 0;
        int layer =
            inside_rounded_rect(wide - 2 * edge, high - 2 * edge, std::max(0.0, corner - edge), x - edge, y - edge) ? 2
                                                                                                                    : 1;
        for (const Point& centre : centres) {
            const double dx = (x - centre.x) / radius;
            const double dy = (y - centre.y) / radius;
            if (std::abs(dx) > 1.2 || std::abs(dy) > 1.2) continue;
            if (!inside_shape(shape, outline, dx, dy)) continue;
            layer = inside_shape(shape, outline, dx * fill_scale, dy * fill_scale) ? 4 : 3;
            break;
        }
        return layer;
    };
    // The layer at every pixel corner. A pixel whose four corners agree takes that layer whole;
    // only pixels that an edge crosses are supersampled, which keeps painting quick.
    const int across = width + 1;
    std::vector<std::uint8_t> corner_layer(static_cast<std::size_t>(across * (size + 1)));
    for (int y = 0; y <= size; ++y) {
        for (int x = 0; x < across; ++x) {
            corner_layer[static_cast<std::size_t>(y * across + x)] = static_cast<std::uint8_t>(layer_at(x, y));
        }
    }

    SDL_LockSurface(picture.get());
    auto* const pixels = static_cast<Uint8*>(picture->pixels);
    constexpr int samples = SUPERSAMPLE * SUPERSAMPLE;
    for (int py = 0; py < size; ++py) {
        auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(py) * picture->pitch);
        for (int px = 0; px < width; ++px) {
            const auto corner_at = [&](int dx, int dy) {
                return corner_layer[static_cast<std::size_t>((py + dy) * across + px + dx)];
            };
            const int top_left = corner_at(0, 0);
            if (top_left == corner_at(1, 0) && top_left == corner_at(0, 1) && top_left == corner_at(1, 1)) {
                const Color c = layer_colors[static_cast<std::size_t>(top_left)];
                row[px] = top_left == 0 ? 0 : 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
                continue;
            }
            int r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const int layer = layer_at(px + (sx + 0.5) / SUPERSAMPLE, py + (sy + 0.5) / SUPERSAMPLE);
                    if (layer == 0) continue;
                    const Color c = layer_colors[static_cast<std::size_t>(layer)];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            if (covered == 0) {
                row[px] = 0;
                continue;
            }
            // The colour is averaged over the covered samples; the coverage becomes the alpha.
            const auto average = [covered](int sum) { return static_cast<Uint32>((sum + covered / 2) / covered); };
            const auto alpha = static_cast<Uint32>((covered * 255 + samples / 2) / samples);
            row[px] = (alpha << 24) | (average(r) << 16) | (average(g) << 8) | average(b);
        }
    }
    SDL_UnlockSurface(picture.get());
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    return picture;
}

std::optional<IconSurface> paint_named_card_picture(const std::string& name, int max_size) {
    const std::optional<Card> card = card_of_picture_name(name);
    if (!card) return std::nullopt;
    return paint_card_picture(*card, max_size);
}
