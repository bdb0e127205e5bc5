// Where a press lands on the surface: the mouse's own position, a finger's through the page's canvas.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/platform/pointer_position.h"
#include "support/fake_host_page.h"

// The table fixes which source wins: a mouse press keeps its own coordinates, while a finger takes
// the page's client position first, then its fraction of the viewport, then its fraction of the
// surface. A key press carries no position, so it gets one only from the client position.
TEST(PointerPosition, presses_map_through_the_canvas_metrics) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr);
    CanvasMetrics canvas;
    // The canvas is half the surface's size, so distances from its corner double: client (460,
    // 275) gives (460 - 100) * 2 = 720 and (275 - 50) * 2 = 450.
    canvas.left = 100;
    canvas.top = 50;
    canvas.width = 720;
    canvas.height = 450;
    const auto with = [&canvas](std::optional<double> x, std::optional<double> y, double vw = 0, double vh = 0) {
        CanvasMetrics m = canvas;
        m.clientX = x;
        m.clientY = y;
        // One nonzero size sets both, which lets a case pair a viewport width of 0 with a height
        // of 600; with both 0 the fields keep their defaults.
        if (vw != 0 || vh != 0) {
            m.viewportWidth = vw;
            m.viewportHeight = vh;
        }
        return std::optional<CanvasMetrics>(m);
    };
    // With the corner at 0, client 0 maps to (0, 0); were 0 read as missing, the finger's 0.5
    // would give (720, 450).
    auto origin = with(0.0, 0.0);
    origin->left = 0;
    origin->top = 0;
    auto flat = with(460.0, 275.0, 800, 600);
    flat->width = 0;
    auto no_left = with(460.0, 275.0, 800, 600);
    no_left->left.reset();
    auto no_viewport_width = with(std::nullopt, std::nullopt, 0, 600);

    enum class Press { Mouse, Finger, Key };
    struct Case {
        const char* name;
        bool browser;
        std::optional<CanvasMetrics> metrics;
        Press press;
        // Pixels for a mouse, fractions of the width and height for a finger, unused for a key.
        float x, y;
        std::optional<SurfacePos> expected;
    };
    // Results are truncated, then limited to the surface with its far edge included: client x
    // 819.9 gives 719.9 * 2 = 1439.8, so 1439, while 820 gives 1440. Through the viewport, 0.25 *
    // 800 = 200, less 100, doubled, is 200.
    const std::vector<Case> cases{
        {"centre", true, with(460.0, 275.0), Press::Finger, 0.9f, 0.9f, SurfacePos{720, 450}},
        {"above left", true, with(90.0, 40.0), Press::Finger, 0.5f, 0.5f, SurfacePos{0, 0}},
        {"right bottom edges", true, with(820.0, 500.0), Press::Finger, 0.5f, 0.5f, SurfacePos{1440, 900}},
        {"just inside", true, with(819.9, 499.9), Press::Finger, 0.5f, 0.5f, SurfacePos{1439, 899}},
        {"finger over viewport", true, with(std::nullopt, std::nullopt, 800, 600), Press::Finger, 0.25f, 0.5f,
         SurfacePos{200, 500}},
        {"no metrics", true, std::nullopt, Press::Finger, 0.5f, 0.999f, SurfacePos{720, 899}},
        {"no metrics, clamped", true, std::nullopt, Press::Finger, -0.2f, 1.3f, SurfacePos{0, 900}},
        {"mouse keeps its own position", true, with(460.0, 275.0, 800, 600), Press::Mouse, 30, 40,
         SurfacePos{30, 40}},
        {"client 0 is a position", true, origin, Press::Finger, 0.5f, 0.5f, SurfacePos{0, 0}},
        {"width 0 maps nothing", true, flat, Press::Finger, 0.25f, 0.5f, SurfacePos{360, 450}},
        {"missing left maps nothing", true, no_left, Press::Finger, 0.25f, 0.5f, SurfacePos{360, 450}},
        {"viewport width 0 skips the viewport", true, no_viewport_width, Press::Finger, 0.25f, 0.5f,
         SurfacePos{360, 450}},
        {"only client Y", true, with(std::nullopt, 275.0), Press::Finger, 0.25f, 0.5f, SurfacePos{360, 450}},
        {"key press takes the page pointer", true, with(460.0, 275.0), Press::Key, 0, 0, SurfacePos{720, 450}},
        {"key press without a mapping", true, flat, Press::Key, 0, 0, std::nullopt},
        {"native finger at the right edge", false, with(460.0, 275.0), Press::Finger, 1.0f, 0.5f,
         SurfacePos{1440, 450}},
        {"native key press", false, with(460.0, 275.0), Press::Key, 0, 0, std::nullopt},
    };
    FakeHostPage page;
    for (const Case& c : cases) {
        page.metrics = c.metrics;
        SDL_Event event{};
        if (c.press == Press::Mouse) {
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.x = static_cast<Sint32>(c.x);
            event.button.y = static_cast<Sint32>(c.y);
        } else if (c.press == Press::Finger) {
            event.type = SDL_FINGERDOWN;
            event.tfinger.x = c.x;
            event.tfinger.y = c.y;
        } else {
            event.type = SDL_KEYDOWN;
        }
        // Native cases pass a null page, so their metrics go unread: the finger at 1.0 gives 1440,
        // not the 720 of client 460.
        EXPECT_EQ(get_touch_pos(event, surface, c.browser ? &page : nullptr), c.expected) << c.name;
    }
    SDL_FreeSurface(surface);
}
