#pragma once
// The linear mapping from a sample index and a value to device (or page) coordinates shared by
// the waveform channels and graphs: x = ax * index + bx, y = ay * value + by.
//
// Index `first` lands on the left edge and index end - 1 on the right edge; value `low` lands one
// unit above the bottom edge and `high` one unit below the top edge. A caller that needs only one
// axis passes zeros for the other; that pair is then not finite and is never read.

#include <climits>
#include <cmath>

#include "common/graphs/CDoubleRect.h"
#include "platform/ui/Geometry.h"

class DisplayCoef {
public:
    DisplayCoef() = default;
    DisplayCoef(const CDoubleRect& rect, double first, double end, double low, double high);
    DisplayCoef(const CRect& rect, double first, double end, double low, double high);
    DisplayCoef(const DisplayCoef&) = default;
    DisplayCoef& operator=(const DisplayCoef&) = default;
    virtual ~DisplayCoef() = default;

    double X(double index) const { return ax * index + bx; }
    double Y(double value) const { return ay * value + by; }

    double ax = 0;
    double bx = 0;
    double ay = 0;
    double by = 0;
};

// Rounding to the nearest integer with halves away from zero, as the waveform drawings place
// their pixels; inline for the per-sample loops. A value beyond int (a missing sample through a
// scale, a one-sample view's infinite slope) saturates instead of being undefined.
inline int WaveNearest(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return v > 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5);
}

// The smallest whole number not below v, kept within [lo, hi] (NaN gives lo); inline, as it runs
// once a pixel column, where the library's ceil is a call.
inline long long WaveCeilWithin(double v, long long lo, long long hi) {
    if (!(v > static_cast<double>(lo))) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    const long long whole = static_cast<long long>(v);
    return whole + (static_cast<double>(whole) < v ? 1 : 0);
}
