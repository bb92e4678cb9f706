#pragma once
// Curves often hold far more samples than the output can show. A curve that runs left to right
// keeps, for every column `step` points wide, only its first, lowest, highest and last points
// (in their order), which draws the same at that resolution.

#include <vector>

#include "platform/pdf/Types.h"

namespace platform::pdf {

std::vector<Point> ThinPolyline(const std::vector<Point>& points, double step);

}  // namespace platform::pdf
