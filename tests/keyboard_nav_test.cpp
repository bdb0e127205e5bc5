/*
 * Checks where an arrow key moves the focus in a list of rectangles, and how the ring around the
 * focused one is drawn. The focus tests are pure geometry: they pass rectangles, a current index
 * and a key, and compare the index that comes back. The ring tests draw on surfaces in memory,
 * compare the result with a rounded outline drawn at the expected place, and probe single pixels
 * for the ring's width and its gap.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "shared/keyboard_nav.h"
#include "shared/surface_draw.h"
#include "support/surface_fixture.h"

using test_support::count_differences;
using test_support::ink_bounds;
using test_support::make_surface;
using test_support::pixel_at;

namespace {

// The order matters: it is the column order of the tables given to expect_moves.
constexpr std::array<ArrowKey, 4> KEYS = {ArrowKey::Up, ArrowKey::Down, ArrowKey::Left, ArrowKey::Right};

// A 20 x 20 item centred on (cx, cy).
Rect at(int cx, int cy) { return {cx - 10, cy - 10, 20, 20}; }

// Checks every key from every focus against rows of {Up, Down, Left, Right}.
void expect_moves(const std::vector<Rect>& rects, const std::vector<std::array<int, 4>>& table, const char* layout) {
    for (std::size_t focus = 0; focus < table.size(); ++focus) {
        for (std::size_t k = 0; k < KEYS.size(); ++k) {
            EXPECT_EQ(move_rect_focus(rects, static_cast<int>(focus), KEYS[k]), table[focus][k])
                << layout << ": focus " << focus << ", key " << k;
        }
    }
}

}  // namespace

TEST(MoveRectFocus, worked_layouts) {
    std::vector<Rect> column;
    for (int i = 0; i < 4; ++i) column.push_back({160, 150 + i * 135, 1120, 115});
    // There is no wrap-around: Up on the first item and Down on the last stay put, and so do Left
    // and Right in a single column.
    expect_moves(column, {{0, 1, 0, 0}, {0, 2, 1, 1}, {1, 3, 2, 2}, {2, 3, 3, 3}}, "one column");

    const std::vector<Rect> grid = {{0, 0, 300, 100}, {320, 0, 300, 100}, {0, 120, 300, 100}, {320, 120, 300, 100}};
    expect_moves(grid, {{0, 2, 0, 1}, {1, 3, 0, 1}, {0, 2, 2, 3}, {1, 3, 2, 3}}, "two by two");

    // Three items: 0 and 1 on top, 2 below 0.
    const std::vector<Rect> three = {grid[0], grid[1], grid[2]};
    // A target need not be in line with the focus. From item 1, centred at (470, 50), Down reaches
    // item 2 at (150, 170), although that is 320 to the side.
    EXPECT_EQ(move_rect_focus(three, 1, ArrowKey::Down), 2);
    EXPECT_EQ(move_rect_focus(three, 2, ArrowKey::Right), 1);
    EXPECT_EQ(move_rect_focus(three, 2, ArrowKey::Up), 0);
}

TEST(MoveRectFocus, odd_indices_ties_and_empty_lists) {
    std::vector<Rect> column;
    for (int i = 0; i < 4; ++i) column.push_back(at(300, 100 + 100 * i));
    // An index past the end, a negative one and no index at all behave like focus 0: Down gives 1
    // and Up gives 0.
    for (std::optional<int> current : {std::optional<int>{7}, std::optional<int>{-1}, std::optional<int>{}}) {
        EXPECT_EQ(move_rect_focus(column, current, ArrowKey::Down), 1);
        EXPECT_EQ(move_rect_focus(column, current, ArrowKey::Up), 0);
    }

    // Both 100 up and 50 across: the lower index wins, whichever side it lies on.
    EXPECT_EQ(move_rect_focus({at(50, 100), at(150, 100), at(100, 200)}, 2, ArrowKey::Up), 0);
    EXPECT_EQ(move_rect_focus({at(150, 100), at(50, 100), at(100, 200)}, 2, ArrowKey::Up), 0);
    // Nearer along the axis beats nearer across it.
    EXPECT_EQ(move_rect_focus({at(100, 300), at(400, 250), at(100, 100)}, 2, ArrowKey::Down), 1);

    // An item sharing the focused centre is reached only through the edge fallback.
    const std::vector<Rect> shared = {at(100, 100), at(100, 100), at(300, 100)};
    // Nothing lies further left than the shared centre, and the answer is the lower index 0, not
    // the focused 1.
    EXPECT_EQ(move_rect_focus(shared, 1, ArrowKey::Left), 0);
    EXPECT_EQ(move_rect_focus(shared, 1, ArrowKey::Up), 0);
    EXPECT_EQ(move_rect_focus(shared, 0, ArrowKey::Right), 2);
    EXPECT_EQ(move_rect_focus(shared, 2, ArrowKey::Left), 0);

    for (ArrowKey key : KEYS) {
        // The answer for an empty list is 0, which is no valid index there, so a caller must check
        // for an empty list before using it.
        EXPECT_EQ(move_rect_focus({}, std::nullopt, key), 0);
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
    }
}

TEST(DrawRectFocus, ring_grows_around_the_rect_and_is_only_an_outline) {
    constexpr Color BG{240, 240, 240};
    constexpr Color RING{30, 120, 255};
    struct Case {
        Rect rect;
        Rect ring;
        int radius;
    };
    // Each ring is its rect grown by 6 on every side: 60 - 6 = 54 and 1120 + 12 = 1132. The radius
    // follows the ring's size: 18 on the large one, half the side on the 22 px one, and 8 on the
    // one just 12 px wide.
    const std::vector<Case> cases = {
        {{60, 40, 1120, 115}, {54, 34, 1132, 127}, 18},
        {{30, 30, 10, 10}, {24, 24, 22, 22}, 11},
        {{40, 20, 0, 60}, {34, 14, 12, 72}, 8},
    };
    for (const Case& c : cases) {
        auto actual = make_surface(1200, 200, BG);
        draw_rect_focus(actual.get(), c.rect, RING);
        auto expected = make_surface(1200, 200, BG);
        draw_rounded_outline(expected.get(), c.ring, RING, 4, c.radius);
        EXPECT_EQ(count_differences(actual.get(), expected.get()), 0) << c.rect.w << "x" << c.rect.h;
        EXPECT_EQ(ink_bounds(actual.get(), BG), c.ring);
        const int mid = c.ring.centery();
        // The ring is 4 px wide, so offset 3 is its last pixel and offset 4 is background again.
        EXPECT_EQ(pixel_at(actual.get(), c.ring.x + 3, mid), RING);
        EXPECT_EQ(pixel_at(actual.get(), c.ring.x + 4, mid), BG);
        EXPECT_EQ(pixel_at(actual.get(), c.ring.right() - 4, mid), RING);
    }

    // The default ring leaves a gap of two pixels around the button.
    auto surface = make_surface(200, 200, BG);
    const Rect button{50, 50, 100, 60};
    draw_rect_focus(surface.get(), button, RING);
    EXPECT_EQ(pixel_at(surface.get(), button.x - 3, button.centery()), RING);
    EXPECT_EQ(pixel_at(surface.get(), button.x - 2, button.centery()), BG);
    // bottom() is already the first gap pixel, so the ring starts at +2 here but at -3 on the
    // left.
    EXPECT_EQ(pixel_at(surface.get(), button.centerx(), button.bottom() + 1), BG);
    EXPECT_EQ(pixel_at(surface.get(), button.centerx(), button.bottom() + 2), RING);

    // Padding and width are honoured.
    auto thin = make_surface(200, 200, BG);
    // Padding 10 turns the 100 x 60 button into a 120 x 80 ring, 1 px wide. The last argument, 4,
    // still gives a corner radius of 8.
    draw_rect_focus(thin.get(), button, RING, 10, 1, 4);
    auto thin_expected = make_surface(200, 200, BG);
    draw_rounded_outline(thin_expected.get(), Rect{40, 40, 120, 80}, RING, 1, 8);
    EXPECT_EQ(count_differences(thin.get(), thin_expected.get()), 0);
}
