// The picture fitted into an area at its own shape, and the area's points mapped back onto it.
#include <gtest/gtest.h>

#include <utility>

#include "shared/surface_fit.h"

// The picture as large as fits at its own shape, centred; a window of its shape has no border.
TEST(SurfaceFit, the_picture_fits_centred_and_points_map_back_onto_it) {
    struct Case {
        int area_w, area_h;
        Rect shown;
    };
    for (const Case& c : {Case{1440, 900, {0, 0, 1440, 900}}, Case{1920, 1080, {96, 0, 1728, 1080}},
                          Case{1000, 600, {20, 0, 960, 600}}, Case{1800, 1200, {0, 37, 1800, 1125}},
                          Case{720, 450, {0, 0, 720, 450}}}) {
        EXPECT_EQ(fit_inside(1440, 900, c.area_w, c.area_h), c.shown) << c.area_w << "x" << c.area_h;
    }
    const Rect shown{96, 0, 1728, 1080};  // 1.2 times the surface
    EXPECT_EQ(point_on_picture(shown, 1440, 900, 96 + 1.2 * 1000.5, 1.2 * 500.5), std::make_pair(1000, 500));
    EXPECT_EQ(point_on_picture(shown, 1440, 900, 10, 1079.9), std::make_pair(0, 899));  // the border
    EXPECT_EQ(point_on_picture(shown, 1440, 900, 1919, 0), std::make_pair(1439, 0));
}
