/*
 * Works out where a picture sits in an area of another shape, and maps a point of that area back
 * to a picture pixel.
 */
#include "shared/surface_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

Rect fit_inside(int picture_w, int picture_h, int area_w, int area_h) {
    if (picture_w <= 0 || picture_h <= 0 || area_w <= 0 || area_h <= 0) return Rect{0, 0, std::max(area_w, 0), std::max(area_h, 0)};
    // Compared in whole numbers, so a window of exactly the picture's shape has no border.
    const auto wide = static_cast<std::int64_t>(area_w) * picture_h;
    const auto tall = static_cast<std::int64_t>(area_h) * picture_w;
    int w = area_w;
    int h = area_h;
    // The shapes are compared by cross-multiplying: a 4x3 picture in 1920x1080 gives 5760 > 4320,
    // so w becomes 4320 / 3 = 1440, with 240 left on each side.
    if (wide > tall) {
        w = static_cast<int>(tall / picture_h);
    } else if (tall > wide) {
        h = static_cast<int>(wide / picture_w);
    }
    return Rect{(area_w - w) / 2, (area_h - h) / 2, w, h};
}

std::pair<int, int> point_on_picture(const Rect& shown, int picture_w, int picture_h, double x, double y) {
    if (shown.w <= 0 || shown.h <= 0) return {0, 0};
    const double px = std::floor((x - shown.x) * picture_w / shown.w);
    const double py = std::floor((y - shown.y) * picture_h / shown.h);
    // Clamped while still double, so a far-off point cannot overflow the int; picture_w and
    // picture_h must be at least 1.
    return {static_cast<int>(std::clamp(px, 0.0, static_cast<double>(picture_w - 1))),
            static_cast<int>(std::clamp(py, 0.0, static_cast<double>(picture_h - 1)))};
}
