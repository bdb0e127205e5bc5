#pragma once

// An integer rectangle. The right and bottom edges lie outside it, and every halving
// rounds down, so placements are exact to the pixel.
struct Rect {
    // The top-left corner and the size in pixels (these four together).
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    // The first column past the right edge.
    constexpr int right() const { return x + w; }
    // The first row past the bottom edge.
    constexpr int bottom() const { return y + h; }
    // The centre column: half the width, rounded down, in from the left edge.
    constexpr int centerx() const { return x + floor_half(w); }
    // The centre row: half the height, rounded down, down from the top edge.
    constexpr int centery() const { return y + floor_half(h); }

    // True when the point lies inside: x <= px < right and y <= py < bottom.
    constexpr bool contains(int px, int py) const {
        return x <= px && px < right() && y <= py && py < bottom();
    }

    // The rectangle grown by (dx, dy) about its centre.
    constexpr Rect inflate(int dx, int dy) const {
        return {x - floor_half(dx), y - floor_half(dy), w + dx, h + dy};
    }

    constexpr bool operator==(const Rect&) const = default;

    // Half of v rounded down (towards minus infinity, unlike integer division).
    static constexpr int floor_half(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
};

// The point of an image's rectangle that is put on an anchor point.
enum class Anchor { Center, MidLeft, MidTop, TopLeft, TopRight };

// The rectangle of a w x h image whose named point falls on (ax, ay).
constexpr Rect place_rect(int w, int h, Anchor anchor, int ax, int ay) {
    switch (anchor) {
    case Anchor::Center: return {ax - Rect::floor_half(w), ay - Rect::floor_half(h), w, h};
    case Anchor::MidLeft: return {ax, ay - Rect::floor_half(h), w, h};
    case Anchor::MidTop: return {ax - Rect::floor_half(w), ay, w, h};
    case Anchor::TopLeft: return {ax, ay, w, h};
    case Anchor::TopRight: return {ax - w, ay, w, h};
    }
    return {ax, ay, w, h};
}
