/*
 * Draws shapes, white layers, images and text on in-memory surfaces and compares the pixels read
 * back with values worked out by hand or with a second drawing. Each test starts from a surface of
 * known colour, so an untouched pixel can be told from a drawn one, and bounds or counts over a
 * whole area catch stray pixels that single probes would miss. Surfaces from the fixture free
 * themselves; those returned by scale_down_smooth are plain pointers that the test frees once it
 * has read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/surface_draw.h"
#include "support/surface_fixture.h"

using test_support::count_color;
using test_support::ink_bounds;
using test_support::make_alpha_surface;
using test_support::make_surface;
using test_support::pixel_at;
using test_support::Rgba;
using test_support::rgba_at;

namespace {

// The three colours differ and are compared exactly, so a pixel shows whether it is untouched,
// filled or outlined; a softened edge would match none of them.
constexpr Color BG{10, 20, 30};
constexpr Color FILL{250, 250, 240};
constexpr Color BORDER{200, 40, 40};

// Filling a 1 x 1 rectangle stores the value as it is, alpha included, where a blit could blend it
// with what is there.
void put_rgba(SDL_Surface* surface, int x, int y, Rgba c) {
    SDL_Rect r{x, y, 1, 1};
    SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
}

}  // namespace

TEST(RoundedShapes, panel_edges_are_exact_to_the_pixel) {
    auto surface = make_surface(1200, 200, BG);
    const Rect rect{40, 30, 1120, 115};
    // The fill comes first because the outline covers the outer three pixels of the same
    // rectangle; in the other order the fill would hide the border.
    fill_rounded_rect(surface.get(), rect, FILL, 18);
    draw_rounded_outline(surface.get(), rect, BORDER, 3, 18);

    struct Probe {
        int x, y;
        Color expected;
    };
    const int mid_y = rect.centery();
    const int mid_x = rect.centerx();
    // The rectangle starts at column 40 and is 1120 wide, so its exclusive right edge is 1160:
    // columns 40 to 42 and 1157 to 1159 are border, 43 and 1156 are fill, 39 and 1160 are
    // background. The rows follow the same pattern from 30 to 145. The four corner pixels stay
    // background because the radius cuts them off.
    const std::vector<Probe> probes = {
        {rect.x - 1, mid_y, BG},           {rect.x, mid_y, BORDER},          {rect.x + 2, mid_y, BORDER},
        {rect.x + 3, mid_y, FILL},         {rect.right() - 1, mid_y, BORDER}, {rect.right() - 3, mid_y, BORDER},
        {rect.right() - 4, mid_y, FILL},   {rect.right(), mid_y, BG},         {mid_x, rect.y - 1, BG},
        {mid_x, rect.y, BORDER},           {mid_x, rect.y + 2, BORDER},       {mid_x, rect.y + 3, FILL},
        {mid_x, rect.bottom() - 1, BORDER}, {mid_x, rect.bottom() - 3, BORDER}, {mid_x, rect.bottom() - 4, FILL},
        {mid_x, rect.bottom(), BG},        {rect.x, rect.y, BG},              {rect.right() - 1, rect.y, BG},
        {rect.x, rect.bottom() - 1, BG},   {rect.right() - 1, rect.bottom() - 1, BG},
        {rect.x + 18, rect.y + 18, FILL},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(pixel_at(surface.get(), p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    }
    EXPECT_EQ(ink_bounds(surface.get(), BG), rect);

    // Mirror symmetry catches a corner or edge that is off by one on one side only; and the
    // fill never touches the background, so the outline has no gaps at the corners.
    for (int j = 0; j < rect.h; ++j) {
        for (int i = 0; i < rect.w; ++i) {
            const Color c = pixel_at(surface.get(), rect.x + i, rect.y + j);
            // An assertion stops at the first bad pixel; 1120 x 115 is 128,800 pixels, and one
            // wrong edge could otherwise report hundreds of failures.
            ASSERT_EQ(c, pixel_at(surface.get(), rect.right() - 1 - i, rect.y + j)) << i << "," << j;
            ASSERT_EQ(c, pixel_at(surface.get(), rect.x + i, rect.bottom() - 1 - j)) << i << "," << j;
            if (c != FILL) continue;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    ASSERT_NE(pixel_at(surface.get(), rect.x + i + dx, rect.y + j + dy), BG) << i << "," << j;
                }
            }
        }
    }
}

TEST(RoundedShapes, fill_corner_rows_and_radius_limits) {
    // Radius 4: a corner pixel belongs to the shape when its centre lies within the circle.
    auto surface = make_surface(12, 12, BG);
    fill_rounded_rect(surface.get(), Rect{1, 1, 10, 10}, FILL, 4);
    // The corner circle's centre lies 4 in from each side. In the top row pixel centres are 3.5
    // above it, so a pixel belongs when dx * dx <= 16 - 12.25, which holds for 0.5 and 1.5: two
    // pixels go at each end, leaving 6. In the next row, 2.5 above, 0.5 to 2.5 fit and one goes at
    // each end, leaving 8. The third row loses none.
    const std::vector<int> row_counts = {6, 8, 10, 10, 10, 10, 10, 10, 8, 6};
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(count_color(surface.get(), Rect{0, 1 + j, 12, 1}, FILL), row_counts[static_cast<std::size_t>(j)])
            << "row " << j;
    }
    EXPECT_EQ(ink_bounds(surface.get(), BG), (Rect{1, 1, 10, 10}));

    // An oversized radius is cut to half the shorter side; no radius is a plain rectangle.
    auto clamped = make_surface(12, 8, BG);
    auto half = make_surface(12, 8, BG);
    // Half the shorter side is 5 / 2 = 2 in whole pixels, so radius 100 must draw the same shape
    // as radius 2.
    fill_rounded_rect(clamped.get(), Rect{1, 1, 9, 5}, FILL, 100);
    fill_rounded_rect(half.get(), Rect{1, 1, 9, 5}, FILL, 2);
    EXPECT_EQ(test_support::count_differences(clamped.get(), half.get()), 0);
    // Equality alone would also hold if both had square corners; fewer than 9 x 5 = 45 pixels
    // shows that the corners are cut.
    EXPECT_LT(count_color(clamped.get(), Rect{1, 1, 9, 5}, FILL), 45);
    for (int radius : {0, -3}) {
        auto plain = make_surface(12, 8, BG);
        fill_rounded_rect(plain.get(), Rect{1, 1, 9, 5}, FILL, radius);
        EXPECT_EQ(count_color(plain.get(), Rect{1, 1, 9, 5}, FILL), 45) << radius;
        EXPECT_EQ(ink_bounds(plain.get(), BG), (Rect{1, 1, 9, 5}));
    }
}

TEST(RoundedShapes, outline_is_the_outer_shape_less_the_inner_one) {
    struct Case {
        Rect rect;
        int width;
        int radius;
    };
    // The cases include a square corner, a radius above half the side (20 on 30 x 30), one of
    // exactly half (11 on 22 x 22), and a radius smaller than the width. Width 5 on 7 x 9 leaves
    // an inner size of -3 x -1, so the expected outline is the whole solid shape.
    const std::vector<Case> cases = {
        {{10, 10, 20, 5}, 1, 0},  {{3, 4, 60, 40}, 3, 18}, {{2, 2, 30, 30}, 4, 20},
        {{5, 5, 12, 72}, 4, 8},   {{1, 1, 22, 22}, 4, 11}, {{4, 4, 7, 9}, 5, 3},
        {{0, 0, 40, 20}, 2, 1},
    };
    for (const Case& c : cases) {
        auto outline = make_surface(80, 90, BG);
        auto outer = make_surface(80, 90, BG);
        auto inner = make_surface(80, 90, BG);
        draw_rounded_outline(outline.get(), c.rect, BORDER, c.width, c.radius);
        fill_rounded_rect(outer.get(), c.rect, FILL, c.radius);
        // The radius is cut to half the shorter side before the width comes off: 30 x 30 with
        // radius 20 and width 4 gives 15 - 4 = 11 inside. Radius 1 with width 2 would go negative
        // and becomes 0.
        const int outer_radius = std::min(c.radius, std::min(c.rect.w, c.rect.h) / 2);
        fill_rounded_rect(inner.get(),
                          Rect{c.rect.x + c.width, c.rect.y + c.width, c.rect.w - 2 * c.width, c.rect.h - 2 * c.width},
                          FILL, std::max(0, outer_radius - c.width));
        int mismatches = 0;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 80; ++x) {
                const bool expected = pixel_at(outer.get(), x, y) == FILL && pixel_at(inner.get(), x, y) != FILL;
                // Missing and surplus border pixels both count, and the sum is checked once, so a
                // broken case gives one message.
                mismatches += (pixel_at(outline.get(), x, y) == BORDER) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h << " width "
                                 << c.width << " radius " << c.radius;
        EXPECT_EQ(ink_bounds(outline.get(), BG), c.rect) << c.rect.w << "x" << c.rect.h;
    }
}

TEST(RoundedShapes, shapes_are_clipped_to_the_surface) {
    auto surface = make_surface(40, 40, BG);
    // The shape ends at 50, so its last corner circle is centred at 30,30 with radius 20. The
    // surface's last pixel, 39,39, is only about 13.4 away from that centre, so no corner cuts
    // into the 1600 visible pixels.
    fill_rounded_rect(surface.get(), Rect{-50, -50, 100, 100}, FILL, 20);
    EXPECT_EQ(count_color(surface.get(), Rect{0, 0, 40, 40}, FILL), 40 * 40);

    auto outlined = make_surface(40, 40, BG);
    draw_rounded_outline(outlined.get(), Rect{-5, -5, 50, 50}, BORDER, 3, 10);
    // Both side bands of this outline lie off the surface; the next one's right band is columns 37-39.
    EXPECT_EQ(count_color(outlined.get(), Rect{0, 20, 40, 1}, BORDER), 0);
    draw_rounded_outline(outlined.get(), Rect{-5, -5, 45, 50}, BORDER, 3, 10);
    EXPECT_EQ(count_color(outlined.get(), Rect{0, 20, 40, 1}, BORDER), 3);
    EXPECT_EQ(pixel_at(outlined.get(), 37, 20), BORDER);
    // Only columns and rows 30 to 39 are on the surface: 10 x 10 = 100 pixels, painted over the
    // border drawn before.
    fill_rect(outlined.get(), Rect{30, 30, 100, 100}, FILL);
    EXPECT_EQ(count_color(outlined.get(), Rect{0, 0, 40, 40}, FILL), 100);
}

TEST(BlendWhiteLayer, moves_each_channel_toward_white_rounding_to_nearest) {
    struct Case {
        Color before;
        std::uint8_t alpha;
        Color after;
    };
    // Each channel moves by (255 - value) * alpha / 255. For 100 at alpha 215 that is 155 * 215 /
    // 255 = 130.7, giving 230.7 and so 231; cutting off the fraction would give 230. At alpha 1,
    // 77 gains 0.7 and becomes 78, while 254 gains too little to change.
    const std::vector<Case> cases = {
        {{0, 100, 255}, 215, {215, 231, 255}},
        {{10, 200, 0}, 128, {133, 228, 128}},
        {{200, 0, 77}, 100, {222, 100, 147}},
        {{0, 254, 77}, 1, {1, 254, 78}},
        {{0, 77, 254}, 0, {0, 77, 254}},
        {{0, 77, 254}, 255, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        auto surface = make_surface(7, 3, c.before);
        blend_white_layer(surface.get(), c.alpha);
        EXPECT_EQ(count_color(surface.get(), Rect{0, 0, 7, 3}, c.after), 21)
            << int{c.before.r} << "," << int{c.before.g} << "," << int{c.before.b} << " alpha " << int{c.alpha};
    }

    // The whole of a full-size frame, to its last pixel.
    auto frame = make_surface(1440, 900, Color{0, 0, 0});
    blend_white_layer(frame.get(), 225);
    EXPECT_EQ(pixel_at(frame.get(), 0, 0), (Color{225, 225, 225}));
    EXPECT_EQ(pixel_at(frame.get(), 1439, 899), (Color{225, 225, 225}));
    EXPECT_EQ(pixel_at(frame.get(), 777, 444), (Color{225, 225, 225}));
}

TEST(BlitBlended, copies_by_alpha_at_any_position) {
    auto image = make_alpha_surface(4, 4, Color{0, 0, 0}, 255);
    put_rgba(image.get(), 2, 1, {0, 200, 0, 255});
    put_rgba(image.get(), 3, 3, {255, 0, 0, 0});
    put_rgba(image.get(), 3, 2, {255, 255, 255, 128});
    // With the image's own mode set to none, the blending expected below has to come from
    // blit_blended, not from the state the image arrives in.
    SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_NONE);

    auto surface = make_surface(10, 10, Color{0, 0, 100});
    // The offset moves image pixel 2,1 to 0,0, pixel 3,2 to 1,1 and pixel 3,3 to 1,2. Only two
    // image columns remain visible, so column 2 keeps the background.
    blit_blended(surface.get(), image.get(), -2, -1);
    EXPECT_EQ(pixel_at(surface.get(), 0, 0), (Color{0, 200, 0}));
    EXPECT_EQ(pixel_at(surface.get(), 1, 2), (Color{0, 0, 100}));  // fully transparent pixel
    const Color half = pixel_at(surface.get(), 1, 1);
    // White at alpha 128 over blue 100 gives red 128 and blue 128 + 100 * 127 / 255 = 177.8; the
    // margin of 2 allows for rounding in the blend.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 178, 2);
    EXPECT_EQ(pixel_at(surface.get(), 2, 0), (Color{0, 0, 100}));  // beyond the image
}

TEST(DrawText, places_the_box_by_anchor_and_draws_inside_it) {
    auto font = test_support::load_test_font(34);
    ASSERT_NE(font, nullptr);
    const std::string text = "규칙 123";
    const auto [w, h] = font->size(text);
    ASSERT_GT(w, 0);

    struct Case {
        Anchor anchor;
        Rect expected;
    };
    // The point 300,100 is the box's middle, its top right corner or the middle of its left side.
    // For TopRight the box ends before column 300, as right edges are exclusive, and odd sizes are
    // halved downwards.
    const std::vector<Case> cases = {
        {Anchor::Center, {300 - w / 2, 100 - h / 2, w, h}},
        {Anchor::TopRight, {300 - w, 100, w, h}},
        {Anchor::MidLeft, {300, 100 - h / 2, w, h}},
    };
    for (const Case& c : cases) {
        auto surface = make_surface(600, 200, Color{255, 255, 255});
        const Rect box = draw_text(surface.get(), *font, text, Color{0, 0, 0}, c.anchor, 300, 100);
        EXPECT_EQ(box, c.expected);
        const Rect ink = ink_bounds(surface.get(), Color{255, 255, 255});
        // Ink wider than half the box shows that the text was really drawn; the containment check
        // below would say little about a few stray dots.
        EXPECT_GT(ink.w, w / 2);
        EXPECT_TRUE(box.contains(ink.x, ink.y) && box.contains(ink.right() - 1, ink.bottom() - 1));
    }

    auto surface = make_surface(100, 100, Color{255, 255, 255});
    const Rect empty = draw_text(surface.get(), *font, "", Color{0, 0, 0}, Anchor::Center, 50, 50);
    // Empty text still gets a box of the font's full height, with no width, and leaves the surface
    // untouched.
    EXPECT_EQ(empty, (Rect{50, 50 - font->height() / 2, 0, font->height()}));
    EXPECT_EQ(ink_bounds(surface.get(), Color{255, 255, 255}), Rect{});
}

TEST(ScaleDownSmooth, averages_areas_weighted_by_alpha) {
    // Four 2x2 blocks of one colour each shrink to their colours exactly.
    auto blocks = make_alpha_surface(4, 4, Color{0, 0, 0}, 255);
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {90, 60, 30, 255}};
    for (int y = 0; y < 4; ++y) {
        // The index picks the 2 x 2 block: pixel 3,1 gives (1 / 2) * 2 + 3 / 2 = 1, the green one.
        // Reading back, i % 2 and i / 2 turn the index into the target pixel again.
        for (int x = 0; x < 4; ++x) put_rgba(blocks.get(), x, y, colours[(y / 2) * 2 + x / 2]);
    }
    SDL_Surface* small = scale_down_smooth(blocks.get(), 2, 2);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    for (int i = 0; i < 4; ++i) {
        const Rgba got = rgba_at(small, i % 2, i / 2);
        EXPECT_EQ(got.r, colours[i].r);
        EXPECT_EQ(got.g, colours[i].g);
        EXPECT_EQ(got.b, colours[i].b);
        EXPECT_EQ(got.a, 255);
    }
    SDL_FreeSurface(small);

    // A transparent pixel lends no colour, only transparency.
    auto pair = make_alpha_surface(2, 1, Color{0, 0, 0}, 255);
    put_rgba(pair.get(), 0, 0, {255, 0, 0, 0});
    put_rgba(pair.get(), 1, 0, {0, 0, 255, 255});
    SDL_Surface* one = scale_down_smooth(pair.get(), 1, 1);
    ASSERT_NE(one, nullptr);
    const Rgba mixed = rgba_at(one, 0, 0);
    // Averaging without alpha weights would bring in half of the hidden red. Alpha itself is a
    // plain average, 255 / 2 = 127.5, so either rounding passes.
    EXPECT_EQ(mixed.r, 0);
    EXPECT_EQ(mixed.b, 255);
    EXPECT_NEAR(mixed.a, 128, 1);
    SDL_FreeSurface(one);

    // Three pixels into two: each target covers one and a half source pixels.
    auto row = make_alpha_surface(3, 1, Color{0, 0, 0}, 255);
    put_rgba(row.get(), 1, 0, {90, 90, 90, 255});
    put_rgba(row.get(), 2, 0, {180, 180, 180, 255});
    SDL_Surface* two = scale_down_smooth(row.get(), 2, 1);
    ASSERT_NE(two, nullptr);
    // The first target takes all of pixel 0 and half of pixel 1: (0 + 45) / 1.5 = 30. The second
    // takes the other half and all of pixel 2: (45 + 180) / 1.5 = 150.
    EXPECT_EQ(rgba_at(two, 0, 0).g, 30);
    EXPECT_EQ(rgba_at(two, 1, 0).g, 150);
    SDL_FreeSurface(two);

    // Enlarging keeps the colour; impossible sizes give nothing.
    auto dot = make_surface(1, 1, Color{12, 34, 56});
    SDL_Surface* big = scale_down_smooth(dot.get(), 3, 2);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(read_pixel(big, 2, 1), (Color{12, 34, 56}));
    // The source format has no alpha channel, so its pixels must come out fully opaque.
    EXPECT_EQ(rgba_at(big, 2, 1).a, 255);
    SDL_FreeSurface(big);
    // A zero width and a null source both return null, which leaves nothing to free.
    EXPECT_EQ(scale_down_smooth(dot.get(), 0, 5), nullptr);
    EXPECT_EQ(scale_down_smooth(nullptr, 5, 5), nullptr);
}
