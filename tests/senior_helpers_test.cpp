#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"
#include "support/surface_fixture.h"

using test_support::count_differences;
using test_support::ink_bounds;
using test_support::make_surface;
using test_support::pixel_at;

namespace {

constexpr Color BG{230, 235, 240};
constexpr Color FILL{255, 255, 255};
constexpr Color BORDER{90, 110, 150};
constexpr Color TEXT{0, 0, 0};
using Lines = std::vector<std::string>;

class SeniorHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        font = test_support::load_test_font(34);
        ASSERT_NE(font, nullptr);
        line = font->line_size();
        ASSERT_GT(line, 0);
    }

    // The panel a button draws, then each line centred at the given point.
    test_support::SurfacePtr expected_button(const Rect& rect, const Lines& lines, int first_centre_y) {
        auto surface = make_surface(800, 400, BG);
        draw_panel(surface.get(), rect, FILL, BORDER, 18, 3);
        int y = first_centre_y;
        for (const std::string& text : lines) {
            draw_text(surface.get(), *font, text, TEXT, Anchor::Center, rect.centerx(), y);
            y += line;
        }
        return surface;
    }

    test_support::SurfacePtr actual_button(const Rect& rect, const std::string& label) {
        auto surface = make_surface(800, 400, BG);
        draw_button(surface.get(), rect, label, *font, FILL, BORDER, TEXT);
        return surface;
    }

    std::unique_ptr<UiFont> font;
    int line = 0;
};

}  // namespace

TEST_F(SeniorHelpers, wrap_text_paragraphs_and_white_space) {
    struct Case {
        std::string text;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"   \t ", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"word\n", {"word", ""}},
        {"\n", {"", ""}},
        {"a\r\nb", {"a", "b"}},
        {"  빨강  세모  ", {"빨강 세모"}},
        {"a\tb", {"a b"}},
        {"a\xE3\x80\x80" "b", {"a b"}},              // ideographic space
        {"a\xC2\xA0\xE2\x80\x83\xC2\x85" "b", {"a b"}},  // no-break space, em space, next line
        {"a\xE2\x80\xA8" "b\xE2\x80\xAF" "c", {"a b c"}},  // line separator, narrow no-break space
        {"가\xC2\xB7나", {"가\xC2\xB7나"}},              // middle dot is not a blank
        // Bytes that are not UTF-8 stay in their word, are no blanks and take nothing after them.
        {"a\xFF" "b c\x80", {"a\xFF" "b c\x80"}},
        {"a\xA0" "b", {"a\xA0" "b"}},                      // a lone byte, not U+00A0
        {"a\xC0\xA0" "b", {"a\xC0\xA0" "b"}},              // an overlong blank
        {"a\xE3\x80" "b", {"a\xE3\x80" "b"}},              // a cut-off ideographic space
        {"a\xE3  b", {"a\xE3 b"}},
        {"a\xC2" "\xC2\xA0" "b", {"a\xC2 b"}},
        {"\xED\xA0\x80\xC2\xA0" "x", {"\xED\xA0\x80 x"}},  // a surrogate, then a no-break space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_text(c.text, *font, 10000), c.expected) << "text: " << c.text;
    }
}

TEST_F(SeniorHelpers, wrap_text_is_greedy_by_whole_line_width) {
    // Equal words, so any two of them make a line exactly this wide.
    const int two = font->width("ab ab");
    EXPECT_EQ(wrap_text("ab ab ab", *font, two), (Lines{"ab ab", "ab"}));
    EXPECT_EQ(wrap_text("ab ab ab", *font, two - 1), (Lines{"ab", "ab", "ab"}));
    EXPECT_EQ(wrap_text("ab  ab\nab ab", *font, two), (Lines{"ab ab", "ab ab"}));
    // An overlong word stands alone, neither broken nor cut, even first in its paragraph.
    EXPECT_EQ(wrap_text("가나다라마바사", *font, 10), (Lines{"가나다라마바사"}));
    EXPECT_EQ(wrap_text("가나다라마바사 a", *font, 10), (Lines{"가나다라마바사", "a"}));
}

TEST_F(SeniorHelpers, button_label_that_fits_keeps_its_own_spacing) {
    const std::string label = "빨강  세모";
    const Rect rect{40, 40, 700, 115};
    auto actual = actual_button(rect, label);
    EXPECT_EQ(count_differences(actual.get(), expected_button(rect, {label}, rect.centery()).get()), 0);
    // The probe can tell two blanks from one.
    EXPECT_GT(count_differences(actual.get(), expected_button(rect, {"빨강 세모"}, rect.centery()).get()), 0);

    // The empty label shows the panel alone.
    auto empty = actual_button(rect, "");
    EXPECT_EQ(count_differences(empty.get(), expected_button(rect, {}, 0).get()), 0);
    EXPECT_EQ(pixel_at(empty.get(), rect.x, rect.centery()), BORDER);
    EXPECT_EQ(pixel_at(empty.get(), rect.x + 3, rect.centery()), FILL);
}

TEST_F(SeniorHelpers, wrapped_button_label_keeps_the_lines_that_fit) {
    // Wide enough for "빨강 세모" only, so the last part wraps and the double blank becomes one.
    const Rect wide{40, 40, 28 + font->width("빨강 세모"), 300};
    const int two_lines_top = wide.centery() - line;
    auto wrapped = actual_button(wide, "빨강  세모  둘");
    EXPECT_EQ(count_differences(wrapped.get(),
                                expected_button(wide, {"빨강 세모", "둘"}, two_lines_top + line / 2).get()),
              0);

    // One word per line, room for two lines: the third and fourth are dropped without a mark.
    const int word = std::max({font->width("가나"), font->width("다라"), font->width("마바"), font->width("사아")});
    const Rect narrow{40, 40, 28 + word + 2, 12 + 2 * line + line / 2};
    auto cut = actual_button(narrow, "가나 다라 마바 사아");
    const int top = narrow.centery() - line;
    EXPECT_EQ(count_differences(cut.get(), expected_button(narrow, {"가나", "다라"}, top + line / 2).get()), 0);

    // Lower than a line plus 12: still one line, centred on the button.
    const Rect low{40, 40, 28 + word + 2, 20};
    auto one = actual_button(low, "가나 다라 마바 사아");
    EXPECT_EQ(count_differences(one.get(), expected_button(low, {"가나"}, low.centery() - line / 2 + line / 2).get()),
              0);
}

TEST_F(SeniorHelpers, wrapped_text_block_placement) {
    const std::string text = "가나 다라 마바";
    const int word = std::max({font->width("가나"), font->width("다라"), font->width("마바")});
    const Lines lines = {"가나", "다라", "마바"};

    struct Case {
        const char* name;
        Rect rect;
        int gap;
        std::string align;
        int first_top;
    };
    const int block = 3 * (line + 8) - 8;
    const std::vector<Case> cases = {
        // Taller than its rectangle: starts exactly at the top and runs on below.
        {"too tall", {100, 60, word + 4, 10}, 8, "center", 60},
        {"centred", {100, 20, word + 4, block + 41}, 8, "center", 20 + 20},
        {"left, no gap", {100, 20, word + 4, 300}, 0, "left", 20 + (300 - 3 * line) / 2},
    };
    for (const Case& c : cases) {
        auto actual = make_surface(400, 400, BG);
        draw_wrapped_text(actual.get(), text, *font, TEXT, c.rect, c.gap, c.align);
        auto expected = make_surface(400, 400, BG);
        int y = c.first_top;
        for (const std::string& l : lines) {
            const int x = c.align == "left" ? c.rect.x : c.rect.centerx() - font->width(l) / 2;
            draw_text(expected.get(), *font, l, TEXT, Anchor::TopLeft, x, y);
            y += line + c.gap;
        }
        EXPECT_EQ(count_differences(actual.get(), expected.get()), 0) << c.name;
    }

    auto blank = make_surface(200, 200, BG);
    draw_wrapped_text(blank.get(), "", *font, TEXT, Rect{10, 10, 180, 180});
    EXPECT_EQ(ink_bounds(blank.get(), BG), Rect{});
}
