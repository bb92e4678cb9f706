/*
 * Walks the curve once, cutting it into runs of consecutive points that share a column, and copies
 * at most four points of each run to the result.
 */
#include "platform/pdf/Thinning.h"

#include <algorithm>
#include <cmath>

namespace platform::pdf {

std::vector<Point> ThinPolyline(const std::vector<Point>& points, double step) {
    // The negated test also returns the input for a NaN step.
    if (!(step > 0) || points.size() <= 4) return points;
    std::vector<Point> out;
    out.reserve(std::min<std::size_t>(points.size(), 1024));
    const double origin = points.front().x;
    std::size_t first = 0;
    while (first < points.size()) {
        const double column = std::floor((points[first].x - origin) / step);
        std::size_t low = first, high = first, last = first;
        while (last + 1 < points.size() && std::floor((points[last + 1].x - origin) / step) == column) {
            ++last;
            if (points[last].y < points[low].y) low = last;
            if (points[last].y > points[high].y) high = last;
        }
        // Sorting the indices restores the curve's order and puts equal ones side by side, so a
        // run of one point, {5, 5, 5, 5}, is output once.
        std::size_t keep[] = {first, low, high, last};
        std::sort(std::begin(keep), std::end(keep));
        for (std::size_t i = 0; i < 4; ++i)
            if (i == 0 || keep[i] != keep[i - 1]) out.push_back(points[keep[i]]);
        first = last + 1;
    }
    return out;
}

}  // namespace platform::pdf
