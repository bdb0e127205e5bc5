// The frames paced to the clock natively and in the browser, and the rest between quiet frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/engine/frame_clock.h"
#include "game/flow/game_flow.h"
#include "support/fixed_levels.h"

namespace {

// How long (ms) the browser's right/wrong message stays up when the display calls back `hz`
// times a second: from the callback that takes the answer to the one that moves on.
double message_length_ms(double hz) {
    Trial trial;
    trial.prompt = "빨강  별  1개";
    trial.options = {"a", "b", "c", "d"};
    FixedLevels levels(trial);
    LanguageManager language;
    GameFlow flow(levels, language, 1, /*web=*/true, nullptr);
    FramePacer pacer;
    flow.start_new_game();

    std::optional<double> answered_at;
    for (int k = 0; k < 10 * static_cast<int>(hz); ++k) {
        const double now = k * 1000.0 / hz;
        const int steps = pacer.steps_due(now, FPS);
        if (steps == 0) continue;
        // A frame handles its events first, then updates `steps` times.
        if (!answered_at && now >= 100.0) {
            flow.answer(0);
            answered_at = now;
        }
        for (int step = 0; step < steps; ++step) flow.tick();
        if (answered_at && flow.fields().state != GameState::Feedback) return now - *answered_at;
    }
    return -1.0;
}

}  // namespace

TEST(FrameClock, the_browser_message_lasts_its_second_at_every_refresh_rate) {
    const double at_60 = message_length_ms(60.0);
    EXPECT_NEAR(at_60, 59 * 1000.0 / 60.0, 1.0);
    for (const double hz : {75.0, 90.0, 120.0, 144.0, 165.0}) {
        const double length = message_length_ms(hz);
        std::printf("message at %g Hz: %.1f ms (60 Hz: %.1f ms)\n", hz, length, at_60);
        EXPECT_NEAR(length, at_60, 1000.0 / 60.0) << hz << " Hz";
    }
}

TEST(FrameClock, steps_follow_the_time_that_passed) {
    FramePacer pacer;
    EXPECT_EQ(pacer.steps_due(1000.0, 60), 1);  // the first callback draws at once
    // A 60 Hz display with a millisecond of jitter either way: one step each, none lost.
    int steps = 0;
    for (int k = 1; k <= 600; ++k) steps += pacer.steps_due(1000.0 + k * 1000.0 / 60.0 + (k % 2 ? 1.0 : -1.0), 60);
    EXPECT_NEAR(steps, 600, 1);
    // A tab hidden for ten seconds does not fast-forward the game.
    EXPECT_EQ(pacer.steps_due(21000.0, 60), FramePacer::MAX_STEPS);
    EXPECT_EQ(pacer.steps_due(21000.0 + 1000.0 / 60.0, 60), 1);
}

TEST(FrameClock, native_frames_start_exactly_sixty_times_a_second) {
    // Frames that take 1 to 9 ms of work, and waits that SDL_Delay rounds up to whole ms plus a
    // little oversleep: the schedule still starts 600 frames in 10 seconds.
    FrameSchedule schedule;
    std::uint64_t now = 5'000'000;
    const std::uint64_t start = now;
    int frames = 0;
    std::map<int, int> per_second;
    while (now - start < 10'000'000'000ULL) {
        ++frames;
        ++per_second[static_cast<int>((now - start) / 1'000'000'000ULL)];
        now += static_cast<std::uint64_t>(1 + frames % 9) * 1'000'000;
        const std::uint64_t wait = schedule.wait_ns(now, FPS);
        if (wait > 0) now += (wait + 999'999) / 1'000'000 * 1'000'000 + 150'000;
    }
    EXPECT_NEAR(frames, 600, 1);
    for (const auto& [second, count] : per_second) EXPECT_NEAR(count, 60, 1) << "second " << second;

    // A frame far too slow starts a new run instead of a burst of catch-up frames.
    now += 500'000'000;
    EXPECT_EQ(schedule.wait_ns(now, FPS), 0u);
    EXPECT_NEAR(static_cast<double>(schedule.wait_ns(now + 1'000'000, FPS)), 1e9 / 60 - 1e6, 1.0);
}

TEST(FrameClock, rests_after_a_run_of_quiet_frames_and_wakes_on_input_or_change) {
    using Change = FrameRest::Change;
    FrameRest rest;
    for (int k = 1; k < FrameRest::QUIET_FRAMES; ++k) ASSERT_EQ(rest.after_frame(true), Change::Stay) << k;
    // A frame that changes something starts the count again.
    EXPECT_EQ(rest.after_frame(false), Change::Stay);
    for (int k = 1; k < FrameRest::QUIET_FRAMES; ++k) ASSERT_EQ(rest.after_frame(true), Change::Stay) << k;
    EXPECT_EQ(rest.after_frame(true), Change::Rest);
    EXPECT_TRUE(rest.resting());
    EXPECT_EQ(rest.after_frame(true), Change::Stay) << "resting already";

    // Something changed during a rest (a page action, the logs coming back): wake.
    EXPECT_EQ(rest.after_frame(false), Change::Wake);
    EXPECT_FALSE(rest.resting());
    EXPECT_FALSE(rest.wake()) << "input while awake changes nothing";

    for (int k = 0; k < FrameRest::QUIET_FRAMES; ++k) rest.after_frame(true);
    ASSERT_TRUE(rest.resting());
    EXPECT_TRUE(rest.wake());
    EXPECT_FALSE(rest.resting());
    // The count starts again after input.
    EXPECT_EQ(rest.after_frame(true), Change::Stay);
}
