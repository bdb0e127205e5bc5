/*
 * Draws each screen of the renderer onto a surface in memory and compares where the text pixels
 * land with where the same text, rendered on its own, should land. Two measures carry this: the
 * box around a text's pixels, and the bands of rows such boxes form when a whole screen is
 * scanned. The expected side goes through the same merging, so texts that share rows still
 * compare. The fixture runs its tests at two screen sizes, and must load the size constants before
 * it makes the renderer. Those constants are shared by the whole program, so they are put back
 * after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/layout/trial_layout.h"
#include "game/screens/ui.h"
#include "shared/rect.h"
#include "shared/surface_draw.h"
#include "support/surface_fixture.h"

namespace {

// A pixel counts as text when one channel differs from the ground by at least this much.
constexpr int INK_LEVEL = 48;

// Takes the largest difference of one channel, not the sum, so a coloured text counts as soon as
// any single channel stands out. Alpha plays no part.
int contrast(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Bounding box of text pixels, inclusive on all sides.
struct InkBox {
    // The box starts inside out, so the first pixel added sets all four sides and left > right
    // means that nothing was added.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;

    bool empty() const { return left > right; }
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const InkBox& other) {
        // Without this return the starting values of an empty box would be added as if they were
        // pixels, and the box would span the whole int range.
        if (other.empty()) return;
        add(other.left, other.top);
        add(other.right, other.bottom);
    }
};

void expect_same_box(const InkBox& actual, const InkBox& expected, const std::string& what) {
    SCOPED_TRACE(what);
    // Emptiness is compared first, because the sides of an empty box are only starting values. The
    // assertion leaves this helper alone, and the calling test goes on.
    ASSERT_EQ(actual.empty(), expected.empty());
    if (expected.empty()) return;
    // Antialiased edges may cross the ink threshold one pixel apart after blending.
    EXPECT_NEAR(actual.left, expected.left, 1);
    EXPECT_NEAR(actual.right, expected.right, 1);
    EXPECT_NEAR(actual.top, expected.top, 1);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1);
}

// Text pixels on the surface inside region, against a uniform ground colour.
InkBox ink_in(SDL_Surface* surface, const Rect& region, Color ground) {
    InkBox box;
    // The region is cut to the surface, so a caller may pass one that reaches past an edge without
    // a pixel being read outside.
    for (int y = std::max(region.y, 0); y < std::min(region.bottom(), surface->h); ++y) {
        for (int x = std::max(region.x, 0); x < std::min(region.right(), surface->w); ++x) {
            if (contrast(read_pixel(surface, x, y), ground) >= INK_LEVEL) box.add(x, y);
        }
    }
    return box;
}

// Where the text's pixels must land when its image is placed at the anchor over the ground.
// Only pixels inside clip count, to match a scan of part of the surface.
InkBox expected_ink(UiFont& font, const std::string& text, Color color, Anchor anchor, int x, int y, Color ground,
                    const Rect& clip = {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX}) {
    // The default clip cuts nothing off on any real screen. It starts at half of INT_MIN so that
    // adding its width of INT_MAX still fits in an int.
    InkBox box;
    SDL_Surface* image = font.render(text, color);
    // A text that gives no image is expected to leave no ink, which matches an empty scan.
    if (image == nullptr) return box;
    const Rect placed = place_rect(image->w, image->h, anchor, x, y);
    // The strongest contrast this text can reach on this ground, at the pixels it covers fully.
    const int level = contrast(color, ground);
    // SDL wants such a surface locked while its pixels are read directly. There is no return
    // inside the loop, so the unlock below is always reached.
    if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
    for (int iy = 0; iy < image->h; ++iy) {
        for (int ix = 0; ix < image->w; ++ix) {
            const int a = test_support::rgba_at(image, ix, iy).a;
            // A pixel of alpha a shifts the ground by about a * level / 255, and this asks whether
            // that reaches INK_LEVEL, multiplied out to avoid rounding. At level 255 an alpha of
            // 48 is enough, at level 100 it takes 123.
            if (a * level >= INK_LEVEL * 255 && clip.contains(placed.x + ix, placed.y + iy)) {
                box.add(placed.x + ix, placed.y + iy);
            }
        }
    }
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    return box;
}

// Contiguous bands of rows that hold text, each with its horizontal extent.
std::vector<InkBox> ink_bands(SDL_Surface* surface, Color ground) {
    std::vector<InkBox> bands;
    // Tells whether the row above held ink. One blank row closes the band, so the next row with
    // ink starts a new one.
    bool open = false;
    for (int y = 0; y < surface->h; ++y) {
        // Each row is scanned as a region one pixel high over the full surface width, so texts
        // side by side fall into one band.
        const InkBox row = ink_in(surface, {0, y, surface->w, 1}, ground);
        if (row.empty()) {
            open = false;
            continue;
        }
        if (!open) bands.emplace_back();
        bands.back().add(row);
        open = true;
    }
    return bands;
}

// The bands that texts with these boxes make together: boxes whose rows touch share a band.
std::vector<InkBox> merge_into_bands(std::vector<InkBox> boxes) {
    // Empty boxes leave no rows on the surface, so they must not form a band here either.
    std::erase_if(boxes, [](const InkBox& b) { return b.empty(); });
    // With the boxes in order of their tops, a box can only join the last band or start a new one,
    // so one pass is enough. Callers may list their texts in any order.
    std::sort(boxes.begin(), boxes.end(), [](const InkBox& a, const InkBox& b) { return a.top < b.top; });
    std::vector<InkBox> bands;
    for (const InkBox& box : boxes) {
        // Bottoms are inclusive, hence the + 1. After a band ending at row 20, a box starting at
        // 21 leaves no blank row and joins it, while one starting at 22 opens the next band.
        if (!bands.empty() && box.top <= bands.back().bottom + 1) {
            bands.back().add(box);
        } else {
            bands.push_back(box);
        }
    }
    return bands;
}

void expect_same_bands(const std::vector<InkBox>& actual, const std::vector<InkBox>& expected) {
    // The counts must agree before the loop, which indexes both lists by the same number.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expect_same_box(actual[i], expected[i], "band " + std::to_string(i));
    }
}

// White laid over a colour at the given alpha, rounded to nearest. Black gives the alpha itself,
// 215 or 225, while a channel of 250 gives 254 with either.
Color blended_with_white(Color c, int alpha) {
    auto blend = [alpha](int v) { return static_cast<std::uint8_t>(v + ((255 - v) * alpha + 127) / 255); };
    return {blend(c.r), blend(c.g), blend(c.b)};
}

// Positions worked out by hand for the two screen sizes the game uses most.
struct Layout {
    int w;
    int h;
    // From the top: title, subtitle, the line to start, the controls and the last key hint.
    std::array<int, 5> menu_y;
    int feedback_y;
    int level_title_y;
    int level_first_line_y;
    int level_hint_y;
    int game_title_y;
    int game_first_line_y;
    int game_hint_y;
    int guide_bottom_line_y;
};

// GoogleTest finds this by argument-dependent lookup and names a failing parameter by its size. It
// has to stay in the same namespace as Layout to be found.
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.w << "x" << layout.h; }

const Layout BROWSER{1440, 900, {120, 190, 730, 780, 815}, 848, 370, 430, 560, 380, 440, 565, 874};
const Layout SMALL_DESKTOP{1100, 740, {120, 190, 570, 620, 655}, 688, 290, 350, 480, 300, 360, 485, 714};

// A renderer over a surface larger than the screen constants, so that any use of the surface's
// own size in place of the screen size shows.
class UiRendererTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        const Layout& layout = GetParam();
        // Comes before the renderer is made, since its fonts take their sizes from these
        // constants.
        load_screen_constants(layout.w, layout.h);
        W = layout.w;
        H = layout.h;
        owned_surface = test_support::make_surface(W + 64, H + 48, COLORS.BACKGROUND);
        surface = owned_surface.get();
        // A fatal failure in SetUp keeps the test body from running, so no test draws on a null
        // surface.
        ASSERT_NE(surface, nullptr);
        ui = std::make_unique<UIRenderer>(surface, lang);
    }

    void TearDown() override {
        // The renderer was given the bare surface pointer, so it goes before the surface does.
        ui.reset();
        owned_surface.reset();
        // The constants are global and would otherwise carry the small size over into whichever
        // test runs next.
        load_screen_constants(1440, 900);
    }

    // Covers the margin beyond the screen size too, as the scans read the full surface.
    void clear() { fill_rect(surface, {0, 0, surface->w, surface->h}, COLORS.BACKGROUND); }
    Color at(int x, int y) { return read_pixel(surface, x, y); }

    int W = 0;
    int H = 0;
    test_support::SurfacePtr owned_surface;
    // The same surface as owned_surface, which owns it. This one only borrows it and dangles once
    // the owner is reset.
    SDL_Surface* surface = nullptr;
    LanguageManager lang;
    std::unique_ptr<UIRenderer> ui;
};

INSTANTIATE_TEST_SUITE_P(ScreenSizes, UiRendererTest, ::testing::Values(BROWSER, SMALL_DESKTOP),
                         [](const auto& param_info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which a form such as 1440x900 keeps to.
                             return std::to_string(param_info.param.w) + "x" + std::to_string(param_info.param.h);
                         });

TEST_P(UiRendererTest, fonts_follow_the_type_sizes) {
    EXPECT_EQ(ui->font_large->pixel_size(), FONT_SIZE_LARGE);
    EXPECT_EQ(ui->font_medium->pixel_size(), FONT_SIZE_MEDIUM);
    EXPECT_EQ(ui->font_small->pixel_size(), FONT_SIZE_SMALL);
}

TEST_P(UiRendererTest, menu_texts_are_centred_on_their_rows) {
    ui->draw_menu("");
    const Layout& l = GetParam();
    const Color bg = COLORS.BACKGROUND;
    expect_same_bands(
        ink_bands(surface, bg),
        merge_into_bands({
            expected_ink(*ui->font_large, lang.get_title(), COLORS.BLACK, Anchor::Center, W / 2, l.menu_y[0], bg),
            expected_ink(*ui->font_medium, lang.get_subtitle(), COLORS.DARK_GRAY, Anchor::Center, W / 2, l.menu_y[1], bg),
            expected_ink(*ui->font_medium, lang.get_text("press_space"), COLORS.BLACK, Anchor::Center, W / 2,
                         l.menu_y[2], bg),
            expected_ink(*ui->font_small, lang.get_text("controls"), COLORS.DARK_GRAY, Anchor::Center, W / 2,
                         l.menu_y[3], bg),
            expected_ink(*ui->font_small, lang.get_text("press_i"), COLORS.DARK_GRAY, Anchor::Center, W / 2,
                         l.menu_y[4], bg),
        }));
}

TEST_P(UiRendererTest, top_bar_panel_and_side_lines) {
    const std::vector<std::string> left{lang.get_text("level") + " 3", lang.get_text("question") + " 2/12"};
    const std::vector<std::string> right{lang.get_text("score") + " 5", lang.get_text("found") + " 1"};
    ui->draw_top_bar(left, std::nullopt, right);

    // Straight edges of the panel: a two-pixel border lying inside the rectangle (20, 16, W-40, 96).
    struct Probe {
        int x;
        int y;
        Color color;
    };
    // The panel's 96 rows from 16 end at 111 and its last column is W - 21, so row 112 and column
    // W - 20 are outside. The last two probes sit on opposite corners, which the rounding leaves
    // in the background's colour.
    const Probe probes[] = {
        {W / 2, 15, COLORS.BACKGROUND},    {W / 2, 16, COLORS.PANEL_BORDER}, {W / 2, 17, COLORS.PANEL_BORDER},
        {W / 2, 18, COLORS.WHITE},         {W / 2, 109, COLORS.WHITE},       {W / 2, 110, COLORS.PANEL_BORDER},
        {W / 2, 111, COLORS.PANEL_BORDER}, {W / 2, 112, COLORS.BACKGROUND},  {19, 64, COLORS.BACKGROUND},
        {20, 64, COLORS.PANEL_BORDER},     {21, 64, COLORS.PANEL_BORDER},    {22, 64, COLORS.WHITE},
        {W - 23, 64, COLORS.WHITE},        {W - 22, 64, COLORS.PANEL_BORDER}, {W - 21, 64, COLORS.PANEL_BORDER},
        {W - 20, 64, COLORS.BACKGROUND},   {20, 16, COLORS.BACKGROUND},      {W - 21, 111, COLORS.BACKGROUND},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(at(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
    }

    const Color white = COLORS.WHITE;
    // The two lines of a side are gathered into one box, so this test checks the block's outer
    // edges. The gap between the lines is checked by the TopBar test.
    InkBox left_expected;
    InkBox right_expected;
    for (std::size_t i = 0; i < 2; ++i) {
        const int y = top_bar_line_tops(2, FONT_SIZE_SMALL)[i];
        left_expected.add(expected_ink(*ui->font_small, left[i], COLORS.BLACK, Anchor::TopLeft, 40, y, white));
        // The right block is anchored by its right edge, so both lines end at W - 40 whatever
        // their widths.
        right_expected.add(expected_ink(*ui->font_small, right[i], COLORS.BLACK, Anchor::TopRight, W - 40, y, white));
    }
    // Between the rounded corners the panel inside is plain white.
    expect_same_box(ink_in(surface, {40, 18, W / 2 - 40, 92}, white), left_expected, "left lines");
    expect_same_box(ink_in(surface, {W / 2, 18, W / 2 - 40, 92}, white), right_expected, "right lines");
}

// The level's two lines at the bar's left keep a gap between them and stay inside the panel at
// every surface height the game takes (the type grows with the height).
TEST(TopBar, the_side_lines_keep_their_gap_at_every_size) {
    const LanguageManager lang;
    const std::vector<std::string> left{lang.get_text("level") + " 1", lang.get_text("question") + " 1 / 10"};
    for (const int height : {740, 768, 820, 900}) {
        SCOPED_TRACE(height);
        load_screen_constants(1440, height);
        const test_support::SurfacePtr surface = test_support::make_surface(1440, height, COLORS.BACKGROUND);
        UIRenderer ui(surface.get(), lang);
        ui.draw_top_bar(left, std::nullopt, std::vector<std::string>{lang.get_text("score") + " 0"});
        const Rect panel = top_bar_rect(1440);
        std::vector<InkBox> bands;
        // Two rows are skipped at each end because the border is not white and would count as ink.
        for (int y = panel.y + 2; y < panel.bottom() - 2; ++y) {
            // The scan covers columns 40 to 439 only, so the score at the bar's right stays out of
            // it.
            const InkBox row = ink_in(surface.get(), {40, y, 400, 1}, COLORS.WHITE);
            if (row.empty()) continue;
            // Blank rows are skipped above, so a new band is known by the jump in y: more than one
            // row past the last bottom means a blank row lies between.
            if (bands.empty() || y > bands.back().bottom + 1) bands.emplace_back();
            bands.back().add(row);
        }
        ASSERT_EQ(bands.size(), 2u);
        // Both rows hold ink, so the blank rows between them are the difference less one: a bottom
        // at 50 and a top at 56 leave 5.
        EXPECT_GE(bands[1].top - bands[0].bottom - 1, FONT_SIZE_SMALL / 6);
        EXPECT_GE(bands[0].top - (panel.y + 2), 6);
        // The last row inside the border is bottom() - 3. For a panel that ends before row 112
        // this is 109, so the text may reach down to row 103 at most.
        EXPECT_GE(panel.bottom() - 2 - 1 - bands[1].bottom, 6);
    }
    load_screen_constants(1440, 900);
}

TEST_P(UiRendererTest, top_bar_centre_line_only_when_given_and_not_empty) {
    struct Case {
        std::optional<std::string> centre;
        std::optional<std::vector<std::string>> right;
    };
    const std::string centre = lang.get_text("level") + " 7";
    // No centre and an empty centre must both leave the panel blank there. The last case adds an
    // empty list for the right side, which must draw nothing of its own.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {std::string(), std::nullopt},
        {centre, std::vector<std::string>{}},
    };
    for (const Case& c : cases) {
        clear();
        ui->draw_top_bar({lang.get_text("level")}, c.centre, c.right);
        InkBox expected;
        if (c.centre && !c.centre->empty()) {
            expected = expected_ink(*ui->font_medium, *c.centre, COLORS.HEADER, Anchor::Center, W / 2, 54, COLORS.WHITE);
        }
        // Everything right of the short left line belongs to the centre line alone.
        expect_same_box(ink_in(surface, {W / 4, 18, W - 40 - W / 4, 92}, COLORS.WHITE), expected,
                        c.centre ? "centre \"" + *c.centre + "\"" : "no centre");
    }
}

TEST_P(UiRendererTest, feedback_box_is_centred_above_the_bottom_edge) {
    const Layout& l = GetParam();
    struct Case {
        std::string text;
        Color color;
    };
    const Case cases[] = {{lang.get_text("correct"), COLORS.SUCCESS}, {lang.get_text("wrong"), COLORS.ERROR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clear();
        ui->draw_feedback(c.text, c.color);

        const auto [tw, th] = ui->font_medium->size(c.text);
        // The expected box is built from the measured text, so the test holds for any wording and
        // type size.
        const Rect box = place_rect(tw, th, Anchor::Center, W / 2, l.feedback_y).inflate(36, 20);
        // Walk in from the outside along the centre row and along a column past the corner.
        int left = -1;
        // Stops at the first pixel of exactly the message's colour. If there is none, left stays
        // -1 and the comparison with the box fails.
        for (int x = 0; x < W && left < 0; ++x) {
            if (at(x, l.feedback_y) == c.color) left = x;
        }
        int right = -1;
        // Starts at the surface's edge, not the screen's, so that ink in the extra margin would be
        // found as well.
        for (int x = surface->w - 1; x >= 0 && right < 0; --x) {
            if (at(x, l.feedback_y) == c.color) right = x;
        }
        EXPECT_EQ(left, box.x);
        EXPECT_EQ(right, box.right() - 1);
        // The right pixel is inclusive, so the middle of an even width comes out one lower: 10 and
        // 19 give 14 where the centre is 15.
        EXPECT_LE(std::abs((left + right) / 2 - W / 2), 1);

        const int column = box.x + 20;
        int top = -1;
        for (int y = 0; y < surface->h && top < 0; ++y) {
            if (at(column, y) == c.color) top = y;
        }
        EXPECT_EQ(top, box.y);
        EXPECT_EQ(at(column, box.bottom() - 1), c.color);
        EXPECT_EQ(at(column, box.bottom()), COLORS.BACKGROUND);

        // A three-pixel outline around a white fill.
        EXPECT_EQ(at(box.x - 1, l.feedback_y), COLORS.BACKGROUND);
        EXPECT_EQ(at(box.x + 2, l.feedback_y), c.color);
        EXPECT_EQ(at(box.x + 3, l.feedback_y), COLORS.WHITE);
        EXPECT_EQ(at(column, box.y + 2), c.color);
        EXPECT_EQ(at(column, box.y + 3), COLORS.WHITE);

        // Shrinking by the same amounts gives back the text's own rectangle. The outline must stay
        // out of the scan because it has the text's colour and would count as ink.
        expect_same_box(ink_in(surface, box.inflate(-36, -20), COLORS.WHITE),
                        expected_ink(*ui->font_medium, c.text, c.color, Anchor::Center, W / 2, l.feedback_y,
                                     COLORS.WHITE),
                        "message text");
    }
}

TEST_P(UiRendererTest, overlays_blend_white_at_their_own_alpha) {
    struct Case {
        const char* name;
        std::function<void(UIRenderer&)> draw;
        int alpha;
    };
    const Case cases[] = {
        {"level complete", [](UIRenderer& r) { r.draw_level_complete({}, false); }, 215},
        {"game complete", [](UIRenderer& r) { r.draw_game_complete({}); }, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // A dark patch tells the two alphas apart, which the pale background alone cannot.
        fill_rect(surface, {0, 0, 12, 12}, COLORS.BLACK);
        c.draw(*ui);
        EXPECT_EQ(at(5, 5), blended_with_white(COLORS.BLACK, c.alpha));
        EXPECT_EQ(at(5, H / 2), blended_with_white(COLORS.BACKGROUND, c.alpha));
        // Close to the screen's far corner, to show that the layer reaches across the full width
        // and height.
        EXPECT_EQ(at(W - 5, H - 5), blended_with_white(COLORS.BACKGROUND, c.alpha));
    }
}

TEST_P(UiRendererTest, overlay_texts_sit_on_their_rows) {
    const Layout& l = GetParam();
    const std::vector<std::string> lines{lang.get_text("score") + " 9/12", lang.get_text("found") + " 3"};
    struct Case {
        const char* name;
        std::function<void(UIRenderer&)> draw;
        int alpha;
        std::string title;
        std::vector<std::string> summary;
        std::string hint;
        int title_y;
        int first_line_y;
        int hint_y;
    };
    const Case cases[] = {
        {"level complete, more to come", [&](UIRenderer& r) { r.draw_level_complete(lines, false); }, 215,
         lang.get_text("complete"), lines, lang.get_text("next_level"), l.level_title_y, l.level_first_line_y,
         l.level_hint_y},
        {"level complete, last level", [&](UIRenderer& r) { r.draw_level_complete({}, true); }, 215,
         lang.get_text("complete"), {}, lang.get_text("press_space"), l.level_title_y, l.level_first_line_y,
         l.level_hint_y},
        {"game complete", [&](UIRenderer& r) { r.draw_game_complete(lines); }, 225, lang.get_text("all_complete"),
         lines, lang.get_text("menu"), l.game_title_y, l.game_first_line_y, l.game_hint_y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw(*ui);
        // The texts lie on top of the white layer, so the ground to measure ink against is the
        // blended colour and not the plain background.
        const Color bg = blended_with_white(COLORS.BACKGROUND, c.alpha);
        std::vector<InkBox> expected{
            expected_ink(*ui->font_large, c.title, COLORS.SUCCESS, Anchor::Center, W / 2, c.title_y, bg),
            expected_ink(*ui->font_small, c.hint, COLORS.DARK_GRAY, Anchor::Center, W / 2, c.hint_y, bg),
        };
        for (std::size_t i = 0; i < c.summary.size(); ++i) {
            // Summary lines follow each other 42 px apart: at 1440x900 the level's first line is
            // at 430 and its second at 472.
            expected.push_back(expected_ink(*ui->font_medium, c.summary[i], COLORS.BLACK, Anchor::Center, W / 2,
                                            c.first_line_y + 42 * static_cast<int>(i), bg));
        }
        expect_same_bands(ink_bands(surface, bg), merge_into_bands(expected));
    }
}

// The guide fits its box at the game's sizes: no line runs past the right margin (as wide as the
// left one), no two lines touch, and scrolling brings every line into view.
TEST_P(UiRendererTest, guide_lines_fit_the_width_never_touch_and_scrolling_shows_every_one) {
    const std::vector<std::string> guide = split_lines(lang.get_license_text());
    // Ties the test to the present guide text: adding or removing a line, empty ones included,
    // changes this count.
    ASSERT_EQ(guide.size(), 17u);
    const int step = ui->guide_line_step();
    EXPECT_GE(step, ui->font_small->line_size());
    const int last_offset = ui->guide_last_offset();
    const Color bg = COLORS.BACKGROUND;

    std::vector<bool> seen(guide.size(), false);
    // Goes one step past the last offset. That extra position must still draw cleanly, but it does
    // not count towards the lines a player can see.
    for (int offset = 0; offset <= last_offset + 1; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        clear();
        ui->draw_license(offset);
        // A line is drawn whole or not at all: when its top lies in the band.
        std::vector<InkBox> drawn;
        for (std::size_t i = 0; i < guide.size(); ++i) {
            const int top = 110 + (static_cast<int>(i) - offset) * step;
            // Empty lines take up a step but leave no ink, so they must not be expected as bands.
            // They also stay unseen, which the last loop allows for.
            if (top < 80 || top > ui->guide_band_bottom() || guide[i].empty()) continue;
            if (offset <= last_offset) seen[i] = true;
            drawn.push_back(expected_ink(*ui->font_small, guide[i], COLORS.BLACK, Anchor::TopLeft, 42, top, bg));
        }
        // Added last because it is the lowest, which keeps this list in the same top-to-bottom
        // order as the scanned bands.
        drawn.push_back(expected_ink(*ui->font_small, lang.get_text("press_esc"), COLORS.DARK_GRAY, Anchor::Center,
                                     W / 2, H - 26, bg));
        // Apart from the title, every drawn line and the bottom line make bands of their own: no
        // two of them share a row of ink.
        std::vector<InkBox> bands = ink_bands(surface, bg);
        bands.erase(std::remove_if(bands.begin(), bands.end(), [](const InkBox& band) { return band.top < 80; }),
                    bands.end());
        // Two lines that touched would be scanned as one band, so an equal count shows that they
        // stay apart. It also lets the loop below pair them by index.
        ASSERT_EQ(bands.size(), drawn.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_NEAR(bands[k].top, drawn[k].top, 1) << "line " << k;
            EXPECT_NEAR(bands[k].bottom, drawn[k].bottom, 1) << "line " << k;
            // The text starts at column 42, so the same width is kept free at the right.
            EXPECT_LT(bands[k].right, W - 42) << "line " << k << " runs into the right margin";
        }
    }
    for (std::size_t i = 0; i < guide.size(); ++i) {
        EXPECT_TRUE(guide[i].empty() || seen[i]) << "line " << i << " never comes into view";
    }
}

TEST_P(UiRendererTest, guide_title_and_bottom_line) {
    // Offset 40 is beyond the 17 lines, so every guide line has scrolled out above the band and
    // only the title and the bottom line are left to compare.
    ui->draw_license(40);
    const Layout& l = GetParam();
    const Color bg = COLORS.BACKGROUND;
    expect_same_bands(
        ink_bands(surface, bg),
        merge_into_bands({
            expected_ink(*ui->font_large, lang.get_text("license_title"), COLORS.BLACK, Anchor::Center, W / 2, 54, bg),
            expected_ink(*ui->font_small, lang.get_text("press_esc"), COLORS.DARK_GRAY, Anchor::Center, W / 2,
                         l.guide_bottom_line_y, bg),
        }));
}

}  // namespace
