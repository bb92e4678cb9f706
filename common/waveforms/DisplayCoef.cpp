/*
 * Fits each axis's line through its two edge points; the integer rectangle is converted and
 * delegated.
 */
#include "common/waveforms/DisplayCoef.h"

DisplayCoef::DisplayCoef(const CDoubleRect& rect, double first, double end, double low, double high) {
    const double last = end - 1;
    ax = (rect.right - rect.left) / (last - first);
    bx = (last * rect.left - rect.right * first) / (last - first);
    const double b = rect.bottom - 1;
    const double t = rect.top + 1;
    // Top 0, bottom 100, values 0 to 1: t = 1, b = 99, so ay = -98.
    ay = (t - b) / (high - low);
    by = (b * high - t * low) / (high - low);
}

DisplayCoef::DisplayCoef(const CRect& rect, double first, double end, double low, double high)
    : DisplayCoef(CDoubleRect(rect.left, rect.top, rect.right, rect.bottom), first, end, low, high) {}
