// The study screens: the study panel under the board and a level's study screen.
#include <gtest/gtest.h>

#include "game/content/constants.h"
#include "shared/surface_draw.h"
#include "support/picture_scene.h"

using test_support::count_color;

// Each window size is played natively and in browser mode with one trial that carries a study
// text. The expected rectangles are worked out from the board downwards, compared with drawn
// pixels and, in browser mode, with the text blocks; then one press must end the study phase.
TEST(StudyPanel, shows_the_answer_below_the_board_instead_of_the_answers) {
    struct Case {
        // Expected pixel heights of the panel and of the hint line under it at this window size.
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
            // x + 1 is still border and x + 2 already fill, which pins the left edge to the pixel.
            EXPECT_EQ(read_pixel(game.screen, panel.x + 1, panel.centery()), COLORS.PANEL_BORDER);
            EXPECT_EQ(read_pixel(game.screen, panel.x + 2, panel.centery()), COLORS.SOFT_BLUE);
            EXPECT_EQ(read_pixel(game.screen, panel.x + 30, panel.bottom() - 2), COLORS.PANEL_BORDER);
            // bottom() is the first row past the panel, so background here and border two rows
            // higher fix its height.
            EXPECT_EQ(read_pixel(game.screen, panel.x + 30, panel.bottom()), COLORS.BACKGROUND);
            // No answer buttons and no focus ring below the hint.
            const Rect below{0, hint.bottom(), c.width, c.height - hint.bottom()};
            // The count equals the area only if not one pixel below the hint was drawn on.
            EXPECT_EQ(count_color(game.screen, below, COLORS.BACKGROUND), below.w * below.h);
            EXPECT_EQ(count_color(game.screen, Rect{0, 0, c.width, c.height}, COLORS.ACCENT), 0);
            if (web) {
                const auto blocks = game._build_web_content_blocks();
                // Must hold before the blocks are indexed: card text, panel and hint, in that
                // order.
                ASSERT_EQ(blocks.size(), 3u);
                EXPECT_EQ(blocks[0].text, "빨강  세모  2개");
                expect_block(blocks[1], panel, "정답은 셋", FONT_SIZE_MEDIUM, 800);
                expect_block(blocks[2], hint, STUDY_HINT, FONT_SIZE_SMALL, 700);
            }

            // A press anywhere shows the answers.
            push_click(5, 5);
            // The click only sits in the event queue until this frame handles it.
            game.run_frame();
            EXPECT_FALSE(game.study_phase);
            EXPECT_EQ(read_pixel(game.screen, game.option_rects[0].x - 6, game.option_rects[0].centery()),
                      COLORS.ACCENT);
            // The press that ends the study phase must not also be recorded as an answer.
            EXPECT_TRUE(scene.levels().answers.empty());
            // SDL's event queue outlives the scene, so leftovers would reach the next pass of the
            // loop.
            drain_events();
        }
    }
}

// Each case builds a study record, shows it in browser mode and checks the text blocks in order,
// then the board and picture on the canvas. Rows shrink as lines are added, down to sizes where
// they may run past the board.
TEST(StudyScreen, lines_are_fitted_to_the_study_board) {
    struct Case {
        int width, height;
        bool title;
        std::string image;
        // step is the distance between rows and also each row's height; first_line_y is a window
        // coordinate, where 274 is the 260 pixel picture plus 14 below it.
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
        // One block per line, one for the title if set, and the hint: the last case has 0 + 0 + 1.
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
        // The case without lines has size 0, for which there is no font to look up.
        if (c.lines > 0) {
            EXPECT_EQ(game._font_cache.count(c.size), 1u) << "line font kept";
        }
        // Four rows of 35 from 504 end at 644, while the board ends at 130 + 500 = 630: the text
        // overruns by 14 instead of shrinking further.
        if (c.height == 740 && c.lines == 4 && c.image == "study.png") {
            EXPECT_EQ(blocks[at - 1].rect.bottom(), study_board.bottom() + 14);
        }

        // The board and the picture are drawn on the canvas: the picture's top middle sits under the title.
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 1, 400), COLORS.PANEL_BORDER);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 2, 400), COLORS.WHITE);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 40, study_board.bottom() - 1), COLORS.PANEL_BORDER);
        EXPECT_EQ(read_pixel(game.screen, study_board.x + 40, study_board.bottom()), COLORS.BACKGROUND);
        const int picture_pixels = c.image == "study.png" ? 260 * 260 : 0;
        // The 400 pixel source must appear as exactly 260 by 260 green pixels, so text drawn over
        // it or a wrong scale changes the count; a missing file must leave none.
        EXPECT_EQ(count_color(game.screen, study_board, GREEN), picture_pixels);
        if (picture_pixels > 0) {
            // Going back 274 from the first line gives the picture's top, 518 - 274 = 244 in the
            // tall window.
            expect_picture_at(game.screen, Rect{study_board.centerx() - 130, c.first_line_y - 274, 260, 260}, GREEN,
                              COLORS.WHITE);
        }
    }
}
