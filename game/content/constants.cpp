#include "game/content/constants.h"

#include <algorithm>

int SCREEN_WIDTH = 1440;
int SCREEN_HEIGHT = 900;
int FONT_SIZE_LARGE = 67;
int FONT_SIZE_MEDIUM = 49;
int FONT_SIZE_SMALL = 34;

void load_screen_constants(int width, int height) {
    SCREEN_WIDTH = width;
    SCREEN_HEIGHT = height;
    // Integer arithmetic: H * 0.075 etc. rounded down, without float error at exact products.
    FONT_SIZE_LARGE = std::max(52, height * 75 / 1000);
    FONT_SIZE_MEDIUM = std::max(38, height * 55 / 1000);
    FONT_SIZE_SMALL = std::max(28, height * 38 / 1000);
}
