#include "shared/keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "shared/surface_draw.h"

namespace {

// The smallest ring corner, so that even a tiny item gets a visibly round ring.
constexpr int MIN_FOCUS_RADIUS = 8;

std::pair<int, int> _rect_center(const Rect& rect) { return {rect.centerx(), rect.centery()}; }

// True when an item (dx, dy) away from the focused one lies strictly in the key's direction.
bool _direction_matches(ArrowKey key, int dx, int dy) {
    switch (key) {
    case ArrowKey::Left: return dx < 0;
    case ArrowKey::Right: return dx > 0;
    case ArrowKey::Up: return dy < 0;
    case ArrowKey::Down: return dy > 0;
    }
    return false;
}

int _primary_delta(ArrowKey key, int dx, int dy) {
    switch (key) {
    case ArrowKey::Left: return -dx;
    case ArrowKey::Right: return dx;
    case ArrowKey::Up: return -dy;
    case ArrowKey::Down: return dy;
    }
    return 0;
}

int _secondary_delta(ArrowKey key, int dx, int dy) {
    return key == ArrowKey::Left || key == ArrowKey::Right ? std::abs(dy) : std::abs(dx);
}

bool horizontal(ArrowKey key) { return key == ArrowKey::Left || key == ArrowKey::Right; }

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, ArrowKey key) {
    if (rects.empty()) return 0;
    const int count = static_cast<int>(rects.size());
    int current = current_index.value_or(0);
    if (current < 0 || current >= count) current = 0;
    const auto [cx, cy] = _rect_center(rects[static_cast<std::size_t>(current)]);

    using Score = std::tuple<int, int, double, int>;
    std::optional<Score> best;
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const auto [x, y] = _rect_center(rects[static_cast<std::size_t>(i)]);
        const int dx = x - cx;
        const int dy = y - cy;
        if (!_direction_matches(key, dx, dy)) continue;
        const Score score{_primary_delta(key, dx, dy), _secondary_delta(key, dx, dy),
                          std::hypot(static_cast<double>(dx), static_cast<double>(dy)), i};
        if (!best || score < *best) best = score;
    }
    if (best) return std::get<3>(*best);

    // Nothing lies that way: stay on the edge, on the item closest across the key's axis.
    auto along = [key](const Rect& r) { return horizontal(key) ? r.centerx() : r.centery(); };
    auto across = [key, cx = cx, cy = cy](const Rect& r) {
        return horizontal(key) ? std::abs(r.centery() - cy) : std::abs(r.centerx() - cx);
    };
    const bool smallest = key == ArrowKey::Left || key == ArrowKey::Up;
    int extreme = along(rects.front());
    for (const Rect& r : rects) extreme = smallest ? std::min(extreme, along(r)) : std::max(extreme, along(r));
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const Rect& r = rects[static_cast<std::size_t>(i)];
        if (along(r) != extreme) continue;
        if (chosen < 0 || across(r) < across(rects[static_cast<std::size_t>(chosen)])) chosen = i;
    }
    return chosen;
}

void draw_rect_focus(SDL_Surface* surface, const Rect& rect, Color color, int padding, int width, int radius) {
    const Rect ring = rect.inflate(2 * padding, 2 * padding);
    const int ring_radius =
        std::max(MIN_FOCUS_RADIUS, std::min({radius, Rect::floor_half(ring.w), Rect::floor_half(ring.h)}));
    draw_rounded_outline(surface, ring, color, width, ring_radius);
}
