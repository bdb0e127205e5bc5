#pragma once

// The picture tests' game: this game with a hook that records where the question picture went,
// its pictures in a temporary resource directory, and checks of what it drew and handed the page.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/picture_levels.h"
#include "support/surface_fixture.h"

// The pictures' colours.
inline constexpr Color RED{220, 40, 40};
inline constexpr Color GREEN{40, 160, 60};
inline constexpr Color BLUE{40, 60, 220};

// The engine with a hook that records where the single question picture was placed.
class RecordingGame : public Game {
public:
    using Game::Game;
    std::vector<Rect> decorated;

protected:
    void _decorate_board(const Trial&, const Rect& icon_rect) override { decorated.push_back(icon_rect); }
};

// A game over PictureLevels with its pictures in a temporary resource directory.
class Scene {
public:
    explicit Scene(int width = 1440, int height = 900) : width_(width), height_(height) {
        std::filesystem::create_directories(icons());
    }

    std::filesystem::path icons() const { return resources.path() / "assets" / "icons"; }

    void png(const std::string& name, int w, int h, Color color, Uint8 alpha = 255) const {
        const test_support::SurfacePtr picture = test_support::make_alpha_surface(w, h, color, alpha);
        ASSERT_EQ(IMG_SavePNG(picture.get(), (icons() / name).string().c_str()), 0) << IMG_GetError();
    }
    void raw_file(const std::string& name, const std::string& bytes) const {
        std::ofstream(icons() / name, std::ios::binary) << bytes;
    }

    // Builds the game; nothing is started yet.
    RecordingGame& make(std::vector<Trial> trials, std::vector<StudyScreen> screens = {}, bool web = false) {
        harness_.emplace(HarnessOptions{
            .width = width_,
            .height = height_,
            .levels = std::make_unique<PictureLevels>(std::move(trials), std::move(screens)),
            .make_game = [](GameServices services) { return std::make_unique<RecordingGame>(std::move(services)); },
            .web = web,
            .icon_directory = icons()});
        return harness_->game_as<RecordingGame>();
    }
    // Builds the game, starts its first level and draws one frame.
    RecordingGame& show(std::vector<Trial> trials, std::vector<StudyScreen> screens = {}, bool web = false) {
        RecordingGame& game = make(std::move(trials), std::move(screens), web);
        game.start_level(0);
        game.draw();
        return game;
    }
    PictureLevels& levels() { return static_cast<PictureLevels&>(*harness_->game().level_manager); }
    std::filesystem::path session_file() const { return harness_->session_file(); }

    TempDir resources;

private:
    int width_;
    int height_;
    std::optional<GameHarness> harness_;
};

// The block's style entry of that name as a whole number (a failure when it has none).
int style_int(const ContentBlock& block, const std::string& name);
// The texts of the game's content blocks, in order.
std::vector<std::string> block_texts(const ChoiceGame& game);
// A block's rectangle, text, size and weight.
void expect_block(const ContentBlock& block, const Rect& rect, const std::string& text, int size, int weight);
// The picture's rectangle is filled with its colour and the pixels around it are not.
void expect_picture_at(SDL_Surface* screen, const Rect& at, Color color, Color around);

// The hint under the study panel and the study screen.
inline const std::string STUDY_HINT = "화면을 누르거나 스페이스를 누르세요.";
