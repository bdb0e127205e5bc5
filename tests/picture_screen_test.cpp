#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <tuple>

#include <SDL_image.h>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"
#include "support/game_fixture.h"
#include "support/picture_levels.h"
#include "support/surface_fixture.h"

namespace fs = std::filesystem;
using test_support::count_color;
using test_support::count_differences;
using test_support::frame_hash;
using test_support::make_alpha_surface;
using test_support::Rgba;
using test_support::rgba_at;
using test_support::SurfacePtr;

namespace {

constexpr Color RED{220, 40, 40};
constexpr Color GREEN{40, 160, 60};
constexpr Color BLUE{40, 60, 220};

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
        fs::create_directories(icons());
    }

    fs::path icons() const { return resources.path() / "assets" / "icons"; }

    void png(const std::string& name, int w, int h, Color color, Uint8 alpha = 255) const {
        const SurfacePtr picture = make_alpha_surface(w, h, color, alpha);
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
    fs::path session_file() const { return harness_->session_file(); }

    TempDir resources;

private:
    int width_;
    int height_;
    std::optional<GameHarness> harness_;
};

int style_int(const ContentBlock& block, const std::string& name) {
    for (const auto& [key, value] : block.style) {
        if (key == name) return std::get<int>(value);
    }
    ADD_FAILURE() << "no style entry " << name;
    return -1;
}

std::vector<std::string> block_texts(const ChoiceGame& game) {
    std::vector<std::string> texts;
    for (const auto& block : game._build_web_content_blocks()) texts.push_back(block.text);
    return texts;
}

// A block's rectangle, text, size and weight.
void expect_block(const ContentBlock& block, const Rect& rect, const std::string& text, int size, int weight) {
    EXPECT_EQ(block.rect, rect) << block.text;
    EXPECT_EQ(block.text, text);
    EXPECT_EQ(style_int(block, "fontSize"), size) << block.text;
    EXPECT_EQ(style_int(block, "fontWeight"), weight) << block.text;
}

// The picture's rectangle is filled with its colour and the pixels around it are not.
void expect_picture_at(SDL_Surface* screen, const Rect& at, Color color, Color around) {
    EXPECT_EQ(count_color(screen, at, color), at.w * at.h) << at.x << "," << at.y;
    EXPECT_EQ(count_color(screen, at.inflate(2, 2), color), at.w * at.h) << "picture larger than " << at.w << "x"
                                                                          << at.h;
    EXPECT_EQ(read_pixel(screen, at.x - 1, at.centery()), around);
    EXPECT_EQ(read_pixel(screen, at.right(), at.centery()), around);
    EXPECT_EQ(read_pixel(screen, at.centerx(), at.y - 1), around);
    EXPECT_EQ(read_pixel(screen, at.centerx(), at.bottom()), around);
}

const std::string STUDY_HINT = "화면을 누르거나 스페이스를 누르세요.";

}  // namespace

TEST(PictureCache, scales_down_to_fit_the_square_and_keeps_alpha) {
    struct Case {
        int w, h, max_size, want_w, want_h;
    };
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
    EXPECT_EQ(game.load_icon("card.png", 148), at_148);
    EXPECT_EQ(game.icon_disk_loads, 2);

    // A PNG cut short, bytes that are no picture, and a picture with no columns.
    const std::string png_bytes = read_file(scene.icons() / "card.png");
    scene.raw_file("truncated.png", png_bytes.substr(0, 60));
    scene.raw_file("damaged.png", "not a picture at all");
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

TEST(BoardPictures, single_picture_is_centred_on_the_board_in_place_of_the_prompt) {
    for (auto [width, height, web] : {std::tuple{1440, 900, false}, std::tuple{1100, 740, false},
                                      std::tuple{1440, 900, true}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (web ? " browser" : ""));
        Scene scene(width, height);
        scene.png("single.png", 600, 300, RED);
        Trial trial = four_answer_trial("카드 문장");
        trial.image = "single.png";
        RecordingGame& game = scene.show({trial}, {}, web);

        const Rect board = *game.board_rect;
        // Limited to min(300, 172 - 24) = 148, centred on the board's centre.
        const Rect expected{board.centerx() - 74, board.centery() - 37, 148, 74};
        expect_picture_at(game.screen, expected, RED, COLORS.WHITE);
        EXPECT_EQ(game.decorated, std::vector<Rect>{expected});
        // Nothing but the picture on the board's inside: no prompt text.
        const Rect inside = *game.prompt_rect;
        EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h - 148 * 74);
        if (web) {
            EXPECT_EQ(block_texts(game), (std::vector<std::string>{"하나", "둘", "셋", "넷"}));
        }
    }
}

TEST(BoardPictures, row_is_sized_by_the_names_given_and_centred_on_the_pictures_that_loaded) {
    Scene scene;
    scene.png("wide.png", 248, 124, RED);
    scene.png("small.png", 60, 30, GREEN);
    scene.png("single.png", 80, 80, BLUE);
    Trial trial = four_answer_trial("카드");
    // Eight names: (1120 - 40 - 12 * 7) / 8 = 124 is each picture's limit.
    trial.images = {"wide.png", "gone1.png", "gone2.png", "gone3.png", "gone4.png", "gone5.png", "gone6.png",
                    "small.png"};
    trial.image = "single.png";
    RecordingGame& game = scene.show({trial});

    // 124 + 12 + 60 = 196 wide, from 720 - 98 = 622; both on the board's centre line y = 216.
    expect_picture_at(game.screen, Rect{622, 216 - 31, 124, 62}, RED, COLORS.WHITE);
    expect_picture_at(game.screen, Rect{622 + 124 + 12, 216 - 15, 60, 30}, GREEN, COLORS.WHITE);
    EXPECT_EQ(count_color(game.screen, *game.board_rect, BLUE), 0) << "the row wins over the single picture";
    EXPECT_TRUE(game.decorated.empty());
    const Rect inside = *game.prompt_rect;
    EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h - 124 * 62 - 60 * 30);
}

TEST(BoardPictures, failed_question_pictures_fall_back_quietly) {
    const std::string prompt = "가나다 라마\n바사아 자차";
    Trial single = four_answer_trial(prompt);
    single.image = "missing.png";
    Trial row = four_answer_trial(prompt);
    row.images = {"missing.png", "damaged.png"};
    row.image = "single.png";

    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "native");
        {
            Scene scene;
            scene.raw_file("damaged.png", "broken");
            scene.png("single.png", 80, 80, BLUE);
            RecordingGame& game = scene.show({row}, {}, web);
            const Rect inside = *game.prompt_rect;
            EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h) << "empty board";
            const std::vector<std::string> options{"하나", "둘", "셋", "넷"};
            EXPECT_EQ(block_texts(game), web ? options : std::vector<std::string>{});
        }
        {
            Scene scene;
            RecordingGame& game = scene.show({single}, {}, web);
            EXPECT_TRUE(game.decorated.empty());
            const Rect inside = *game.prompt_rect;
            if (web) {
                EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h);
                EXPECT_EQ(block_texts(game), (std::vector<std::string>{"하나", "둘", "셋", "넷"}));
                continue;
            }
            // The prompt in the renderer's medium font, unshrunk although it does not fit (the card
            // text would be shrunk), placed by the prompt area.
            UiFont& medium = *game.ui_renderer->font_medium;
            ASSERT_GT(2 * (medium.line_size() + 8) - 8, inside.h);
            const SurfacePtr expected(SDL_ConvertSurface(game.screen, game.screen->format, 0));
            const Rect board = *game.board_rect;
            fill_rect(expected.get(), Rect{board.x + 24, board.y + 2, board.w - 48, board.h - 4}, COLORS.WHITE);
            EXPECT_GT(count_differences(game.screen, expected.get()), 0) << "some prompt text drawn";
            draw_wrapped_text(expected.get(), prompt, medium, COLORS.BLACK, inside);
            EXPECT_EQ(count_differences(game.screen, expected.get()), 0);
        }
    }
}

TEST(AnswerPictures, answers_show_pictures_on_empty_panels_and_are_chosen_as_buttons) {
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "native");
        Scene scene;
        scene.png("answer.png", 198, 99, RED);
        scene.raw_file("damaged.png", "broken");
        Trial trial = four_answer_trial("");
        // Shorter than the options: the fourth answer has no picture.
        trial.option_images = std::vector<std::string>{"answer.png", "missing.png", "damaged.png"};
        RecordingGame& game = scene.show({trial}, {}, web);

        // Limited to min(1120, 115) - 16 = 99 and centred on the button.
        const Rect first = game.option_rects[0];
        expect_picture_at(game.screen, Rect{first.centerx() - 49, first.centery() - 24, 99, 49}, RED, COLORS.WHITE);
        for (const Rect& option : game.option_rects) {
            // Button look: a 3-pixel outline, then the white fill with nothing else inside.
            EXPECT_EQ(read_pixel(game.screen, option.x + 2, option.centery()), COLORS.PANEL_BORDER);
            EXPECT_EQ(read_pixel(game.screen, option.x + 3, option.centery()), COLORS.WHITE);
            const Rect inside{option.x + 18, option.y + 18, option.w - 36, option.h - 36};
            const int picture = option == first ? 99 * 49 : 0;
            EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h - picture);
        }
        EXPECT_EQ(read_pixel(game.screen, first.x - 6, first.centery()), COLORS.ACCENT) << "focus ring";
        EXPECT_TRUE(block_texts(game).empty());

        push_key(SDLK_DOWN);
        push_click(game.option_rects[2].x + 5, game.option_rects[2].y + 5);
        game.run_frame();
        EXPECT_EQ(game.keyboard_focus_index, 2) << "the ring follows the press";
        EXPECT_EQ(scene.levels().answers, std::vector<int>{2});
        drain_events();
    }
}

TEST(StudyPanel, shows_the_answer_below_the_board_instead_of_the_answers) {
    struct Case {
        int width, height, panel_h, hint_h;
    };
    for (const Case c : {Case{1440, 900, 107, 61}, Case{1100, 740, 88, 50}}) {
        for (bool web : {false, true}) {
            SCOPED_TRACE(std::to_string(c.height) + (web ? " browser" : " native"));
            Scene scene(c.width, c.height);
            Trial trial = four_answer_trial("빨강  세모  2개");
            trial.study_text = "정답은 셋";
            RecordingGame& game = scene.show({trial}, {}, web);
            ASSERT_TRUE(game.study_phase);

            const Rect board = *game.board_rect;
            const Rect panel{board.x, board.bottom() + 26, board.w, c.panel_h};
            const Rect hint{board.x, panel.bottom() + 18, board.w, c.hint_h};
            EXPECT_EQ(read_pixel(game.screen, panel.x + 1, panel.centery()), COLORS.PANEL_BORDER);
            EXPECT_EQ(read_pixel(game.screen, panel.x + 2, panel.centery()), COLORS.SOFT_BLUE);
            EXPECT_EQ(read_pixel(game.screen, panel.x + 30, panel.bottom() - 2), COLORS.PANEL_BORDER);
            EXPECT_EQ(read_pixel(game.screen, panel.x + 30, panel.bottom()), COLORS.BACKGROUND);
            // No answer buttons and no focus ring below the hint.
            const Rect below{0, hint.bottom(), c.width, c.height - hint.bottom()};
            EXPECT_EQ(count_color(game.screen, below, COLORS.BACKGROUND), below.w * below.h);
            EXPECT_EQ(count_color(game.screen, Rect{0, 0, c.width, c.height}, COLORS.ACCENT), 0);
            if (web) {
                const auto blocks = game._build_web_content_blocks();
                ASSERT_EQ(blocks.size(), 3u);
                EXPECT_EQ(blocks[0].text, "빨강  세모  2개");
                expect_block(blocks[1], panel, "정답은 셋", FONT_SIZE_MEDIUM, 800);
                expect_block(blocks[2], hint, STUDY_HINT, FONT_SIZE_SMALL, 700);
            }

            // A press anywhere shows the answers.
            push_click(5, 5);
            game.run_frame();
            EXPECT_FALSE(game.study_phase);
            EXPECT_EQ(read_pixel(game.screen, game.option_rects[0].x - 6, game.option_rects[0].centery()),
                      COLORS.ACCENT);
            EXPECT_TRUE(scene.levels().answers.empty());
            drain_events();
        }
    }
}

TEST(StudyScreen, lines_are_fitted_to_the_study_board) {
    struct Case {
        int width, height;
        bool title;
        std::string image;
        int lines, step, size, first_line_y;
    };
    // The study board starts at 130 and is SCREEN_HEIGHT - 240 high; text line 78 at 900, 64 at 740.
    const Case cases[] = {
        {1440, 900, true, "study.png", 3, 82, 49, 130 + 26 + 78 + 10 + 274},
        {1440, 900, true, "study.png", 6, 42, 34, 130 + 26 + 78 + 10 + 274},
        {1100, 740, true, "study.png", 2, 55, 36, 130 + 26 + 64 + 10 + 274},
        {1100, 740, true, "study.png", 4, 35, 28, 130 + 26 + 64 + 10 + 274},
        // A missing picture keeps no room: four rows of 68 fit in 500 - 52 - 64.
        {1100, 740, true, "missing.png", 4, 68, 40, 130 + 26 + 64 + 10},
        {1100, 740, false, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + c.image + " lines " + std::to_string(c.lines));
        Scene scene(c.width, c.height);
        scene.png("study.png", 400, 400, GREEN);
        StudyScreen record;
        if (c.title) record.title = "기억할 것";
        record.image = c.image;
        for (int i = 0; i < c.lines; ++i) record.lines.push_back("줄 " + std::to_string(i + 1));
        RecordingGame& game = scene.show({four_answer_trial("카드")}, {record}, true);
        ASSERT_TRUE(game.level_study_active());

        const Rect study_board{game.board_rect->x, 130, game.board_rect->w, c.height - 240};
        const auto blocks = game._build_web_content_blocks();
        ASSERT_EQ(blocks.size(), (c.title ? 1u : 0u) + static_cast<std::size_t>(c.lines) + 1u);
        std::size_t at = 0;
        if (c.title) {
            const Rect title{study_board.x + 24, 156, study_board.w - 48, FONT_SIZE_MEDIUM * 16 / 10};
            expect_block(blocks[at++], title, "기억할 것", FONT_SIZE_MEDIUM, 800);
        }
        for (int i = 0; i < c.lines; ++i) {
            const Rect row{study_board.x + 30, c.first_line_y + i * c.step, study_board.w - 60, c.step};
            expect_block(blocks[at++], row, "줄 " + std::to_string(i + 1), c.size, 800);
        }
        const Rect hint{study_board.x, study_board.bottom() + 16, study_board.w, FONT_SIZE_SMALL * 18 / 10};
        expect_block(blocks[at], hint, STUDY_HINT, FONT_SIZE_SMALL, 700);
        if (c.lines > 0) {
            EXPECT_EQ(game._font_cache.count(c.size), 1u) << "line font kept";
        }
        if (c.height == 740 && c.lines == 4 && c.image == "study.png") {
            EXPECT_EQ(blocks[at - 1].rect.bottom(), study_board.bottom() + 14);
        }

        // The board and the picture are drawn on the canvas: the picture's top middle sits under the title.
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 1, 400), COLORS.PANEL_BORDER);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 2, 400), COLORS.WHITE);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 40, study_board.bottom() - 1), COLORS.PANEL_BORDER);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 40, study_board.bottom()), COLORS.BACKGROUND);
        const int picture_pixels = c.image == "study.png" ? 260 * 260 : 0;
        EXPECT_EQ(count_color(game.screen, study_board, GREEN), picture_pixels);
        if (picture_pixels > 0) {
            expect_picture_at(game.screen, Rect{study_board.centerx() - 130, c.first_line_y - 274, 260, 260}, GREEN,
                              COLORS.WHITE);
        }
    }
}

TEST(StudyFlow, two_screens_and_a_panel_take_three_presses_before_an_answer) {
    Scene scene;
    scene.png("answer.png", 60, 60, RED);
    Trial trial = four_answer_trial("카드");
    trial.study_text = "정답은 셋";
    trial.option_images = std::vector<std::string>{"answer.png", "answer.png", "answer.png", "answer.png"};
    RecordingGame& game = scene.make({trial}, {{"첫째", "", {"가"}}, {"둘째", "missing.png", {"나"}}});

    std::vector<std::uint64_t> pictures;
    auto frame = [&] {
        game.run_frame();
        pictures.push_back(frame_hash(game.screen));
    };
    const Rect third{160, 328 + 2 * 139, 1120, 115};  // where the third answer will be

    push_key(SDLK_SPACE);
    frame();
    ASSERT_TRUE(game.level_study_active());
    push_key(SDLK_DOWN);
    push_key(SDLK_i);
    push_click(third.centerx(), third.centery());  // press 1: next screen, not an answer
    frame();
    EXPECT_EQ(game.study_index, 1);
    push_key(SDLK_RIGHT);
    push_key(SDLK_RETURN);  // press 2: past the last screen, to the study panel
    frame();
    EXPECT_FALSE(game.level_study_active());
    EXPECT_TRUE(game.study_phase);
    push_key(SDLK_UP);
    advance_event_clock(PRESS_GUARD_MS);  // each press below is one of its own, not a double press
    push_click(third.centerx(), third.centery());  // press 3: the answers appear
    frame();
    EXPECT_FALSE(game.study_phase);
    EXPECT_EQ(game.keyboard_focus_index, 0);
    EXPECT_TRUE(scene.levels().answers.empty());
    EXPECT_EQ(game.state, GAME_STATES::PLAYING);
    ASSERT_EQ(game.option_rects[2], third);
    advance_event_clock(PRESS_GUARD_MS);
    push_click(third.centerx(), third.centery());  // press 4 chooses the answer
    frame();
    EXPECT_EQ(scene.levels().answers, std::vector<int>{2});
    EXPECT_EQ(game.state, GAME_STATES::FEEDBACK);
    EXPECT_EQ(game.total_trials, 1);

    // Each step shows a new picture although only changed frames are drawn.
    for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << "frame " << i;
}

TEST(StudyFlow, escape_leaves_a_study_screen_or_panel_for_the_menu_as_stopped) {
    for (int presses : {0, 1}) {
        SCOPED_TRACE(presses);
        Scene scene;
        Trial trial = four_answer_trial("카드");
        trial.study_text = "정답은 셋";
        RecordingGame& game = scene.make({trial}, {{"첫째", "", {}}});
        push_key(SDLK_SPACE);
        for (int i = 0; i < presses; ++i) push_key(SDLK_SPACE);
        game.run_frame();
        EXPECT_EQ(game.level_study_active(), presses == 0);
        EXPECT_TRUE(game.study_phase);
        push_key(SDLK_ESCAPE);
        game.run_frame();
        EXPECT_EQ(game.state, GAME_STATES::MENU);
        const auto rows = read_session_rows(scene.session_file());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(1), "stopped");
        EXPECT_TRUE(scene.levels().answers.empty());
    }
}
