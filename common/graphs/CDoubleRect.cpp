/*
 * Edge arithmetic for a rectangle of doubles: the sizes are absolute values, whereas DeflateRect
 * and InflateRect shift the edges as they stand, so NormalizeRect belongs before them when the
 * edges may be swapped.
 */
#include "common/graphs/CDoubleRect.h"

#include <cmath>
#include <utility>

double CDoubleRect::Width() const {
    return std::fabs(right - left);
}

double CDoubleRect::Height() const {
    return std::fabs(bottom - top);
}

void CDoubleRect::SetRect(double l, double t, double r, double b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}

// Deflating by more than the size crosses the edges: 0 to 10 less 6 on both sides becomes 6 to 4,
// with Width still 2.
void CDoubleRect::DeflateRect(double l, double t, double r, double b) {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
}

void CDoubleRect::InflateRect(double l, double t, double r, double b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CDoubleRect::NormalizeRect() {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
}

bool CDoubleRect::operator==(const CDoubleRect& o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
}
