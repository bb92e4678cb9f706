/*
 * Holds the table of detection bars and the conversions and label text that the rows built by
 * AddBars call back into.
 */
#include "modules/kit/screens/DetectionBars.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"

namespace modkit::detection {

// The order must match the accessor list in AddBars, with the square-root bar at kNormalLimit.
// That row's 45 to 100 are positions, so its lowest limit is 20.
const std::array<Bar, kBarCount> kBars = {{
    {10060, 10076, 5, 100, 2588, u"(s):%d"},
    {9002, 9003, 1, 100, 0, u"Pourcent dim ampl pause:%d"},
    {10117, 10119, 0, 100, 0, u"SeuilDetPauseCent(%%):%d"},
    {10083, 10141, 0, 100, 2581, u"(1/100tc):%d"},
    {9001, 9000, 1, 100, 0, u"Pourcent dim ampl hypop:%d"},
    {10092, 10144, 10, 250, 2582, u"(1/10s):%d"},
    {10097, 10096, 45, 100, 0, u"Normal Limit:%d"},
    {10101, 10099, 0, 100, 0, u"Flow Limit:%d"},
    {10104, 10102, 0, 100, 0, u"Expert Limit:%d"},
    {10106, 10105, 0, 100, 0, u"Surface Limit:%d"},
}};

int NormalLimitToPosition(int normalLimit) {
    // Negative limits count as 0. A limit of 45 gives position 67, which converts back to 45.
    return CDM::Round(std::sqrt(static_cast<double>(std::max(normalLimit, 0))) * 10.0);
}

int PositionToNormalLimit(int position) {
    return CDM::Round(static_cast<double>(position) * position / 100.0);
}

CString Label(std::size_t index, int position) {
    const Bar& bar = kBars[index];
    CString format;
    if (bar.textId) format.LoadString(bar.textId);
    format += bar.format;
    CString text;
    text.Format(format, position);
    return text;
}

}  // namespace modkit::detection
