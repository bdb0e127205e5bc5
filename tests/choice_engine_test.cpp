// The engine: its loop and its events (closing, a failure inside a frame, presses in a scaled
// window, the mouse press made from a finger) and the drawing of its frames.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/log_format/trial_record.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/pile_presses.h"
#include "support/surface_fixture.h"

using test_support::frame_hash;

TEST(Controller, window_close_in_a_level_writes_one_stopped_row_and_on_the_menu_none) {
    {
        GameHarness h;
        push_quit();
        EXPECT_FALSE(h.frames());
        h.game()._finish_session("stopped");  // what shutdown does
        EXPECT_FALSE(std::filesystem::exists(h.session_file()));
    }
    GameHarness h;
    push_click(10, 10);
    h.frames();
    h.answer_by_click(h.correct_index());
    push_quit();
    push_key(SDLK_ESCAPE);  // behind the close: never handled
    EXPECT_FALSE(h.frames());
    h.game()._finish_session("stopped");
    const auto rows = read_session_rows(h.session_file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
    EXPECT_EQ(rows[0][7], "1");
}

TEST(Controller, two_spaces_in_one_frame_on_the_menu_start_and_answer_option_zero) {
    GameHarness h;
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().total_trials, 1);
    EXPECT_EQ(h.game().total_score, h.correct_index() == 0 ? 1 : 0);
}

namespace {

// A generator whose answer check fails, as a fault inside a frame would.
class FailingLevels : public LevelManager {
public:
    using LevelManager::LevelManager;
    bool check_answer(int) override { throw std::runtime_error("broken level generator"); }
};

// Ends a loop that runs too long (by failing too), and says so.
class FrameLimit : public FrameClock {
public:
    explicit FrameLimit(bool& hit) : hit_(hit) {}
    void tick(int) override {
        if (++frames_ > 100) {
            hit_ = true;
            throw std::runtime_error("frame limit");
        }
    }

private:
    bool& hit_;
    int frames_ = 0;
};

}  // namespace

TEST(Controller, failure_inside_a_frame_ends_the_run_in_order_with_a_stopped_row) {
    bool frame_limit_hit = false;
    GameHarness h({.levels = std::make_unique<FailingLevels>(std::make_shared<EngineRandomSource>(5)),
                   .clock = std::make_unique<FrameLimit>(frame_limit_hit),
                   .native_loop = true});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // so that the pushed events are queued
    drain_events();
    push_key(SDLK_SPACE);  // starts a game: the session opens
    push_key(SDLK_SPACE);  // answers: the generator fails inside this frame
    EXPECT_EQ(h.run_native(), 0);
    EXPECT_FALSE(frame_limit_hit);
    const auto rows = h.session_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "stopped");
    drain_events();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Presses, a_finger_press_and_the_mouse_press_made_from_it_answer_once) {
    GameHarness h({.levels = two_short_levels()});
    push_key(SDLK_SPACE);
    h.frames();
    const std::uint64_t at = test_event_clock() + PRESS_GUARD_MS;
    press_pile_at(at, /*finger=*/true);
    push_click_at(PILE_X, PILE_Y, at, SDL_TOUCH_MOUSEID);
    h.frames();
    EXPECT_EQ(h.game().state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(h.game().total_trials, 1);
    h.wait_out_feedback();
    // Natively SDL is told not to make mouse presses from fingers at all.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

// The window shows the surface scaled to fit and centred: a press lands on what is drawn under
// it, in a window grown, shrunk, or of another shape, by mouse or by finger.
TEST(Presses, in_a_resized_window_a_press_lands_on_what_is_drawn_under_it) {
    struct Case {
        int window_w, window_h;
        double scale, left, top;  // where the 1440 x 900 surface is shown
    };
    for (const Case& c : {Case{1800, 1200, 1.25, 0, 37}, Case{1000, 600, 600.0 / 900, 20, 0},
                          Case{2560, 1440, 1.6, 128, 0}}) {
        for (const bool finger : {false, true}) {
            SCOPED_TRACE(std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + (finger ? " finger" : " mouse"));
            GameHarness h;
            push_key(SDLK_SPACE);
            h.frames();
            SDL_SetWindowSize(h.game().window, c.window_w, c.window_h);
            const Rect pile = h.game().option_rects[3];
            const double x = c.left + (pile.centerx() + 0.5) * c.scale;
            const double y = c.top + (pile.centery() + 0.5) * c.scale;
            if (finger) {
                push_finger_at(static_cast<float>(x / c.window_w), static_cast<float>(y / c.window_h),
                               test_event_clock() + PRESS_GUARD_MS);
            } else {
                push_click_at(static_cast<int>(x), static_cast<int>(y), test_event_clock() + PRESS_GUARD_MS);
            }
            h.frames();
            ASSERT_EQ(h.game().state, GAME_STATES::FEEDBACK);
            const auto rows = read_session_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION));
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0][11], "3");  // the fourth pile, counted from 0
        }
    }
}

TEST(TrialScreen, unchanged_frames_are_not_drawn_again_and_the_picture_is_the_same) {
    // One scripted game played twice: every frame drawn, and only changed frames drawn.
    auto play = [](bool saving) {
        GameHarness h({.width = 1100, .height = 740, .seed = 11});
        h.game().present_only_changes = saving;
        std::vector<std::uint64_t> pictures;
        const std::vector<SDL_Keycode> script{SDLK_i,    SDLK_ESCAPE, SDLK_SPACE, SDLK_DOWN, SDLK_DOWN,
                                              SDLK_SPACE, SDLK_UP,    SDLK_SPACE, SDLK_ESCAPE};
        for (SDL_Keycode key : script) {
            push_key(key);
            for (int frame = 0; frame < 40; ++frame) {
                h.frames();
                pictures.push_back(frame_hash(h.game().screen));
            }
        }
        return pictures;
    };
    EXPECT_EQ(play(false), play(true));
}

TEST(TrialScreen, a_frame_that_only_draws_shows_the_start_screen_and_leaves_every_press_waiting) {
    // The page's first screen comes before its kept logs are back: that frame hands the page its
    // payload and the presenter its background, and a press on either side waits for the frames.
    GameHarness h({.overlay = true});
    ChoiceGame& game = h.game();
    struct Recorder : SurfacePresenter {
        std::vector<const SDL_Surface*> surfaces;
        std::vector<Color> colours;
        void present(const SDL_Surface& surface) override { surfaces.push_back(&surface); }
        void present_colour(Color colour) override { colours.push_back(colour); }
    };
    const auto recorder = std::make_shared<Recorder>();
    game.game_window.presenter = recorder;
    h.page().push_action("start");
    push_key(SDLK_SPACE);

    game.draw_frame();
    EXPECT_EQ(h.page().states.size(), 1U);
    EXPECT_TRUE(recorder->surfaces.empty()) << "the start screen is the page's";
    EXPECT_EQ(recorder->colours.size(), 1U);
    EXPECT_EQ(game.state, GAME_STATES::MENU);
    EXPECT_EQ(h.page().actions.size(), 1U);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);

    h.frames();
    EXPECT_NE(game.state, GAME_STATES::MENU);
    EXPECT_TRUE(h.page().actions.empty());
}
