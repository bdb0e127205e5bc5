// The surface's size and the type sizes that follow from it.
#include <gtest/gtest.h>

#include "game/content/constants.h"

// Checks the type sizes that load_screen_constants derives from a surface's height. The sizes are
// globals shared by the whole test program, so TearDown loads 1440 x 900 again for later tests.
class Constants : public ::testing::Test {
protected:
    void TearDown() override { load_screen_constants(1440, 900); }
};

TEST_F(Constants, type_sizes_follow_the_height) {
    struct Case {
        int height, large, medium, small;
    };
    // 763 and 764 straddle a step: medium goes from 41 to 42 and small from 28 to 29.
    for (const Case& c : {Case{740, 55, 40, 28}, Case{800, 60, 44, 30}, Case{900, 67, 49, 34},
                          Case{763, 57, 41, 28}, Case{764, 57, 42, 29}, Case{810, 60, 44, 30}}) {
        load_screen_constants(1300, c.height);
        EXPECT_EQ(SCREEN_WIDTH, 1300);
        EXPECT_EQ(SCREEN_HEIGHT, c.height);
        EXPECT_EQ(FONT_SIZE_LARGE, c.large) << c.height;
        EXPECT_EQ(FONT_SIZE_MEDIUM, c.medium) << c.height;
        EXPECT_EQ(FONT_SIZE_SMALL, c.small) << c.height;
    }
}
