// The picture cache: pictures scaled to fit, read once per size, failures remembered.
#include <gtest/gtest.h>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "support/picture_scene.h"

using test_support::Rgba;
using test_support::rgba_at;

// Each test writes picture files into the scene's icon folder, asks load_icon for them at a size
// limit and judges the surface that comes back. The first checks scaled size, pixel format and
// alpha; the second watches icon_disk_loads to tell a read from disk from a remembered answer.
// Answers are kept per file name and size limit, so the order of writing and loading matters.
TEST(PictureCache, scales_down_to_fit_the_square_and_keeps_alpha) {
    struct Case {
        int w, h, max_size, want_w, want_h;
    };
    // 900 x 3 at 148 scales to a height of 3 * 148 / 900 = 0.49, so the wanted 1 pins a floor of
    // one pixel; 100 x 80 already fits and must not be enlarged.
    const Case cases[] = {
        {600, 300, 148, 148, 74}, {100, 80, 148, 100, 80}, {900, 3, 148, 148, 1},
        {77, 20, 40, 39, 10},     {3, 900, 148, 1, 148},   {148, 148, 148, 148, 148},
    };
    Scene scene;
    RecordingGame& game = scene.make({four_answer_trial("카드")});
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        SCOPED_TRACE(name + " at " + std::to_string(c.max_size));
        scene.png(name, c.w, c.h, RED, 128);
        SDL_Surface* icon = game.load_icon(name, c.max_size);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->w, c.want_w);
        EXPECT_EQ(icon->h, c.want_h);
        EXPECT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);
        const Rgba middle = rgba_at(icon, icon->w / 2, icon->h / 2);
        EXPECT_EQ(middle.a, 128);
        EXPECT_NEAR(middle.r, RED.r, 1);
        EXPECT_NEAR(middle.g, RED.g, 1);
    }
}

TEST(PictureCache, reads_a_file_once_per_size_and_remembers_failures) {
    Scene scene;
    RecordingGame& game = scene.make({four_answer_trial("카드")});
    // With no folder set the path falls back to the resource base; the scene's folder must go back
    // in before the loads below.
    game.icon_directory.reset();
    EXPECT_EQ(game.icon_directory_path(), resource_base_directory() / "assets" / "icons");
    game.icon_directory = scene.icons();

    scene.png("card.png", 600, 300, GREEN);
    SDL_Surface* at_148 = game.load_icon("card.png", 148);
    ASSERT_NE(at_148, nullptr);
    EXPECT_EQ(game.icon_disk_loads, 1);
    SDL_Surface* at_260 = game.load_icon("card.png", 260);
    ASSERT_NE(at_260, nullptr);
    EXPECT_EQ(at_260->w, 260);
    EXPECT_EQ(game.icon_disk_loads, 2);
    // The same pointer and an unchanged count show that loading at 260 did not displace the
    // surface kept for 148.
    EXPECT_EQ(game.load_icon("card.png", 148), at_148);
    EXPECT_EQ(game.icon_disk_loads, 2);

    // A PNG cut short, bytes that are no picture, and a picture with no columns.
    const std::string png_bytes = read_file(scene.icons() / "card.png");
    scene.raw_file("truncated.png", png_bytes.substr(0, 60));
    scene.raw_file("damaged.png", "not a picture at all");
    // The length 18 is spelled out because a plain C string would end at the first zero byte.
    scene.raw_file("empty.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\0\0\4\0\x20\x08", 18));
    for (const std::string name : {"missing.png", "truncated.png", "damaged.png", "empty.tga"}) {
        SCOPED_TRACE(name);
        const int before = game.icon_disk_loads;
        EXPECT_EQ(game.load_icon(name, 148), nullptr);
        EXPECT_EQ(game.icon_disk_loads, before + 1);
        // Even once the file appears, the failure at that size stands.
        scene.png(name, 20, 20, RED);
        EXPECT_EQ(game.load_icon(name, 148), nullptr);
        EXPECT_EQ(game.icon_disk_loads, before + 1);
    }
}
