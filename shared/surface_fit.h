#pragma once

#include <utility>

#include "shared/rect.h"

// Where a picture of picture_w x picture_h is shown in an area of area_w x area_h: as large as
// fits at the picture's own shape, centred, the rest of the area left as a border.
Rect fit_inside(int picture_w, int picture_h, int area_w, int area_h);

// The picture's pixel under the area's point (x, y) when the picture is shown at `shown`;
// points on the border land on the picture's nearest edge.
std::pair<int, int> point_on_picture(const Rect& shown, int picture_w, int picture_h, double x, double y);
