// The game's start: the device id beside the logs, and the options from the command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/game.h"
#include "shared/device_id.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Counts the frames of a native loop that never waits.
class FrameCount : public FrameClock {
public:
    explicit FrameCount(int& frames) : frames_(frames) {}
    void tick(int) override { ++frames_; }

private:
    int& frames_;
};

// Starts the program's native loop on the log folder, starts a game by Space, answers once, and
// closes the window; the frames it ran.
int play_once(const fs::path& log_dir) {
    int frames = 0;
    GameHarness h({.clock = std::make_unique<FrameCount>(frames), .native_loop = true, .log_dir = log_dir});
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // so that the pushed events are queued
    drain_events();
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    push_quit();
    EXPECT_EQ(h.run_native(), 0);
    drain_events();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return frames;
}

}  // namespace

// The first start writes the id beside the logs, and later starts keep it: one file, no other.
TEST(Game, the_device_id_is_written_once_beside_the_logs_and_kept_by_the_next_start) {
    TempDir root;
    const fs::path logs = root.path() / "session_logs";
    EXPECT_GT(play_once(logs), 0);
    const auto first = read_device_id(logs);
    ASSERT_TRUE(first) << "no id after the first start";
    EXPECT_GT(play_once(logs), 0);
    EXPECT_EQ(read_device_id(logs), first);
    int id_files = 0;
    for (const auto& entry : fs::directory_iterator(logs)) {
        if (entry.path().filename().string().starts_with(DEVICE_ID_FILE_NAME)) ++id_files;
    }
    EXPECT_EQ(id_files, 1) << "no second or temporary id file";
}

// A log folder that takes no new file (read-only; for root, whom mode bits do not stop, a path
// below a file) gives no id, and the game still runs and ends as asked.
TEST(Game, a_log_folder_that_takes_no_device_id_still_starts_the_game) {
    TempDir root;
    fs::path logs = root.path() / "session_logs";
    if (::geteuid() != 0) {
        fs::create_directories(logs);
        fs::permissions(logs, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        std::ofstream(root.path() / "a_file") << "x";
        logs = root.path() / "a_file" / "session_logs";
    }
    EXPECT_GT(play_once(logs), 0);
    EXPECT_FALSE(fs::exists(logs / DEVICE_ID_FILE_NAME));
    if (::geteuid() != 0) fs::permissions(logs, fs::perms::owner_all);
}
