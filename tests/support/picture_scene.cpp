// Checks of what the picture tests' game drew and handed the page.
#include "support/picture_scene.h"

#include "shared/surface_draw.h"

using test_support::count_color;

int style_int(const ContentBlock& block, const std::string& name) {
    for (const auto& [key, value] : block.style) {
        // The first entry of that name decides, and std::get throws if it holds no int.
        if (key == name) return std::get<int>(value);
    }
    // ADD_FAILURE marks the test as failed without stopping it, so the caller goes on with -1.
    ADD_FAILURE() << "no style entry " << name;
    return -1;
}

std::vector<std::string> block_texts(const ChoiceGame& game) {
    std::vector<std::string> texts;
    for (const auto& block : game._build_web_content_blocks()) texts.push_back(block.text);
    return texts;
}

void expect_block(const ContentBlock& block, const Rect& rect, const std::string& text, int size, int weight) {
    EXPECT_EQ(block.rect, rect) << block.text;
    EXPECT_EQ(block.text, text);
    EXPECT_EQ(style_int(block, "fontSize"), size) << block.text;
    EXPECT_EQ(style_int(block, "fontWeight"), weight) << block.text;
}

void expect_picture_at(SDL_Surface* screen, const Rect& at, Color color, Color around) {
    EXPECT_EQ(count_color(screen, at, color), at.w * at.h) << at.x << "," << at.y;
    // The grown rectangle must give the same count: a 10 x 10 picture gives 100 both times, and
    // one more pixel of its colour at the rim would make 101.
    EXPECT_EQ(count_color(screen, at.inflate(2, 2), color), at.w * at.h) << "picture larger than " << at.w << "x"
                                                                          << at.h;
    // One probe lies just outside the middle of each side, so the picture must stand clear of the
    // surface's edges.
    EXPECT_EQ(read_pixel(screen, at.x - 1, at.centery()), around);
    EXPECT_EQ(read_pixel(screen, at.right(), at.centery()), around);
    EXPECT_EQ(read_pixel(screen, at.centerx(), at.y - 1), around);
    EXPECT_EQ(read_pixel(screen, at.centerx(), at.bottom()), around);
}

