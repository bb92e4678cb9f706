/*
 * Turns a stored ratio code, or a measured inspiratory share, into display text; values outside
 * the tables give dashes.
 */
#include "modules/kit/data/IERatio.h"

#include <iterator>

namespace modkit {

CString IERatioText(int code) {
    static const char16_t* const kTexts[] = {
        u"1/0.5 (66%)", u"1/1.0 (50%)", u"1/1.5 (40%)", u"1/2.0 (33%)",
        u"1/2.5 (28%)", u"1/3.0 (25%)", u"1/3.5 (22%)", u"1/4.0 (20%)",
    };
    constexpr int kFirst = 105;
    constexpr int kStep = 5;
    const int offset = code - kFirst;
    // Code 120 is offset 15, index 3, "1/2.0 (33%)"; 112 is refused because 7 is not a multiple of
    // 5.
    if (offset < 0 || offset % kStep != 0 || offset / kStep >= static_cast<int>(std::size(kTexts)))
        return u"-/-.- (--%)";
    return kTexts[offset / kStep];
}

CString IERatioClassText(int share) {
    const struct {
        int low, high;
        const char16_t* text;
    } classes[] = {{59, 74, u"1/0.5"}, {46, 58, u"1/1.0"}, {37, 45, u"1/1.5"}, {31, 36, u"1/2.0"},
                   {27, 30, u"1/2.5"}, {24, 26, u"1/3.0"}, {22, 23, u"1/3.5"}, {19, 21, u"1/4.0"}};
    // The classes meet without gap or overlap from 19 to 74, so a changed bound needs its
    // neighbour changed too.
    for (const auto& c : classes)
        if (share >= c.low && share <= c.high) return c.text;
    return u"---";
}

}  // namespace modkit
