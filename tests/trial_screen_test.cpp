/*
 * Reads single pixels from the game's surface to check where edges lie and what colours meet
 * there. The first test starts a trial by key, moves the focus and answers, probing the board, the
 * options and the focus ring after each step. The second plays two one-answer levels through to
 * the completion screens and checks the colour of the layer over them. Keys are only queued by
 * push_key, so frames must run before the state or the pixels are looked at.
 */
#include <gtest/gtest.h>

#include "game/content/constants.h"
#include "shared/surface_draw.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"


namespace {

// The channel after white is laid over it at this alpha. Adding 127 before the division rounds to
// the nearest value: 250 at alpha 215 gives (5 * 215 + 127) / 255 = 4, so 254.
std::uint8_t blended(std::uint8_t channel, int alpha) {
    return static_cast<std::uint8_t>(channel + ((255 - channel) * alpha + 127) / 255);
}

void expect_pixel(SDL_Surface* screen, int x, int y, Color want, const char* what) {
    EXPECT_EQ(read_pixel(screen, x, y), want) << what << " at " << x << "," << y;
}

// Edges of the board, the options and the focus ring, probed on straight stretches.
void expect_trial_screen_edges(ChoiceGame& game, int focused) {
    SDL_Surface* screen = game.screen;
    // The board's rectangle is optional and is read here unchecked, so a trial must have been laid
    // out before this is called.
    const Rect board = *game.board_rect;
    const int probe_y = board.y + 60;  // below the corner, beside the card text's block
    expect_pixel(screen, board.x, probe_y, COLORS.PANEL_BORDER, "board left edge");
    expect_pixel(screen, board.x + 1, probe_y, COLORS.PANEL_BORDER, "board outline, 2 px");
    expect_pixel(screen, board.x + 2, probe_y, COLORS.WHITE, "board fill");
    expect_pixel(screen, board.x - 1, probe_y, COLORS.BACKGROUND, "left of board");
    // right() and bottom() lie one past the last pixel, so the border is expected at right() - 1
    // and the background already at right().
    expect_pixel(screen, board.right() - 1, probe_y, COLORS.PANEL_BORDER, "board right edge");
    expect_pixel(screen, board.right(), probe_y, COLORS.BACKGROUND, "right of board");
    expect_pixel(screen, board.x + 40, board.bottom() - 1, COLORS.PANEL_BORDER, "board bottom edge");
    expect_pixel(screen, board.x + 40, board.bottom(), COLORS.BACKGROUND, "below board");

    for (int i = 0; i < static_cast<int>(game.option_rects.size()); ++i) {
        const Rect option = game.option_rects[static_cast<std::size_t>(i)];
        const int cy = option.centery();
        expect_pixel(screen, option.x, cy, COLORS.PANEL_BORDER, "option left edge");
        expect_pixel(screen, option.x + 2, cy, COLORS.PANEL_BORDER, "option outline, 3 px");
        expect_pixel(screen, option.x + 3, cy, COLORS.WHITE, "option fill");
        expect_pixel(screen, option.right() - 1, cy, COLORS.PANEL_BORDER, "option right edge");
        expect_pixel(screen, option.x + 30, option.bottom() - 1, COLORS.PANEL_BORDER, "option bottom edge");
        // The ring: 4 px wide from 6 to 3 px outside the option, then a 2 px gap.
        const Color ring = i == focused ? COLORS.ACCENT : COLORS.BACKGROUND;
        expect_pixel(screen, option.x - 7, cy, COLORS.BACKGROUND, "outside the ring");
        expect_pixel(screen, option.x - 6, cy, ring, "ring outer edge");
        expect_pixel(screen, option.x - 3, cy, ring, "ring inner edge");
        expect_pixel(screen, option.x - 2, cy, COLORS.BACKGROUND, "gap inside the ring");
        // Since right() is one past the option, the 2 px gap takes right() and right() + 1, and
        // the ring runs from right() + 2 to right() + 5.
        expect_pixel(screen, option.right() + 5, cy, ring, "ring right edge");
        expect_pixel(screen, option.right() + 6, cy, COLORS.BACKGROUND, "right of the ring");
        expect_pixel(screen, option.x + 30, option.bottom() + 5, ring, "ring bottom edge");
        expect_pixel(screen, option.x + 30, option.y - 6, ring, "ring top edge");
    }
}

}  // namespace

TEST(TrialScreen, board_option_and_focus_ring_edges_at_both_sizes) {
    for (auto [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameHarness h({.width = width, .height = height});
        push_key(SDLK_SPACE);
        h.frames();
        expect_trial_screen_edges(h.game(), 0);
        // The focus starts on option 0, so two steps down put it on option 2. The other options
        // must then show plain background where their ring would be.
        push_key(SDLK_DOWN);
        push_key(SDLK_DOWN);
        h.frames();
        expect_trial_screen_edges(h.game(), 2);
        // The ring stays on the focused option while the message shows.
        push_key(SDLK_SPACE);
        h.frames();
        ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
        expect_trial_screen_edges(h.game(), 2);
    }
}

TEST(TrialScreen, completion_screens_lie_over_the_plain_background) {
    Trial trial;
    trial.prompt = "빨강  세모  2개";
    trial.options = {"a", "b", "c", "d"};
    // The fixed trial serves two levels of one answer each: the first answer ends a level, the
    // second ends the game.
    GameHarness h({.levels = std::make_unique<FixedLevels>(trial, 2)});
    ChoiceGame& game = h.game();
    push_key(SDLK_SPACE);
    game.run_frame();
    // The first space left the menu, this one answers with the focused option. Frames then run one
    // by one until the message is over, so the check meets the very next state.
    push_key(SDLK_SPACE);
    game.run_frame();
    while (game.state == GAME_STATES::FEEDBACK) game.run_frame();
    ASSERT_EQ(game.state, GAME_STATES::LEVEL_COMPLETE);
    // The three channels are the plain background's. Had the board still been drawn underneath,
    // the probe at 170, 200, which lies inside it, could show another colour.
    const Color level_layer{blended(250, 215), blended(247, 215), blended(250, 215)};
    // Where the board stood during the trial, the layer covers the plain background.
    expect_pixel(game.screen, 170, 200, level_layer, "level-complete layer");
    expect_pixel(game.screen, 5, 5, level_layer, "level-complete layer");

    push_key(SDLK_SPACE);
    game.run_frame();
    push_key(SDLK_SPACE);
    game.run_frame();
    while (game.state == GAME_STATES::FEEDBACK) game.run_frame();
    ASSERT_EQ(game.state, GAME_STATES::GAME_COMPLETE);
    const Color game_layer{blended(250, 225), blended(247, 225), blended(250, 225)};
    expect_pixel(game.screen, 5, 5, game_layer, "game-complete layer");
}
