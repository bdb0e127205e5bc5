// The picture screens: question pictures on the board and answers shown as pictures.
#include <gtest/gtest.h>

#include <tuple>

#include "game/content/constants.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"
#include "support/picture_scene.h"

using test_support::count_color;
using test_support::count_differences;
using test_support::SurfacePtr;

// Each test builds a scene with picture files, shows one trial natively or as in the browser, and
// then reads the drawn surface back pixel by pixel. Expected places are worked out from the
// rectangles the game itself reports, and counting the white pixels inside an area proves that
// nothing else was drawn there. Together the tests cover a single question picture, a row of them,
// pictures that fail to load, and answers shown as pictures, including how such an answer is
// chosen.
TEST(BoardPictures, single_picture_is_centred_on_the_board_in_place_of_the_prompt) {
    for (auto [width, height, web] : {std::tuple{1440, 900, false}, std::tuple{1100, 740, false},
                                      std::tuple{1440, 900, true}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (web ? " browser" : ""));
        Scene scene(width, height);
        scene.png("single.png", 600, 300, RED);
        // The trial has a prompt as well, so the white count below would fall short if the text
        // were drawn along with the picture.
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
        // A 148 x 74 picture covers 10952 pixels; all others in the prompt area must be pure
        // white, so even one stray text pixel breaks the equality.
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
    // The 60 x 30 picture is below the limit of 124 and keeps its size, while the 248 x 124 one is
    // halved to 124 x 62. Names that failed to load add neither width nor gaps.
    expect_picture_at(game.screen, Rect{622 + 124 + 12, 216 - 15, 60, 30}, GREEN, COLORS.WHITE);
    EXPECT_EQ(count_color(game.screen, *game.board_rect, BLUE), 0) << "the row wins over the single picture";
    // A row leaves this list empty, unlike a single picture, whose rectangle is recorded in it.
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
    // This file exists and would load, so an empty board shows that a row whose pictures all fail
    // does not fall back to the single picture.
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
                // In the browser the board stays white and only the four options are listed as
                // text, so there is no drawn prompt to compare.
                continue;
            }
            // The prompt in the renderer's medium font, unshrunk although it does not fit (the card
            // text would be shrunk), placed by the prompt area.
            UiFont& medium = *game.ui_renderer->font_medium;
            // The prompt holds a line break and so takes at least two lines. Two lines with a gap
            // of 8 must be taller than the area, or the case of text that does not fit would not
            // be tested.
            ASSERT_GT(2 * (medium.line_size() + 8) - 8, inside.h);
            // The expected image starts as a copy of the real screen. Its board is wiped inside
            // the border and the prompt is drawn again, so a difference of zero compares the text
            // alone, with no need to rebuild the rest of the screen.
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
        // Halving 198 x 99 gives 99 x 49.5, and the height is cut to 49. The offsets 49 and 24 are
        // the halves of 99 and 49, also cut.
        expect_picture_at(game.screen, Rect{first.centerx() - 49, first.centery() - 24, 99, 49}, RED, COLORS.WHITE);
        for (const Rect& option : game.option_rects) {
            // Button look: a 3-pixel outline, then the white fill with nothing else inside.
            EXPECT_EQ(read_pixel(game.screen, option.x + 2, option.centery()), COLORS.PANEL_BORDER);
            EXPECT_EQ(read_pixel(game.screen, option.x + 3, option.centery()), COLORS.WHITE);
            const Rect inside{option.x + 18, option.y + 18, option.w - 36, option.h - 36};
            // Only the first answer has a picture that loads. The missing, damaged and unnamed
            // ones must leave their panels fully white.
            const int picture = option == first ? 99 * 49 : 0;
            EXPECT_EQ(count_color(game.screen, inside, COLORS.WHITE), inside.w * inside.h - picture);
        }
        EXPECT_EQ(read_pixel(game.screen, first.x - 6, first.centery()), COLORS.ACCENT) << "focus ring";
        EXPECT_TRUE(block_texts(game).empty());

        // Both events wait for the same frame. The key alone would move the focus from 0 to 1, so
        // ending on 2 shows that the later press decides. The pressed answer is the one with the
        // damaged picture, which can still be chosen.
        push_key(SDLK_DOWN);
        push_click(game.option_rects[2].x + 5, game.option_rects[2].y + 5);
        game.run_frame();
        EXPECT_EQ(game.keyboard_focus_index, 2) << "the ring follows the press";
        EXPECT_EQ(scene.levels().answers, std::vector<int>{2});
        // Events left in SDL's queue would otherwise reach the next pass of the loop.
        drain_events();
    }
}
