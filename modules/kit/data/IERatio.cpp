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
    if (offset < 0 || offset % kStep != 0 || offset / kStep >= static_cast<int>(std::size(kTexts)))
        return u"-/-.- (--%)";
    return kTexts[offset / kStep];
}

}  // namespace modkit
