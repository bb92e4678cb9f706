// Case mapping for the scripts the system's texts are written in: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic, one unit to one unit and the same in every locale (so a Turkish
// 'i' upper-cases to 'I'). Other units are left as they are; "ß" keeps its form and "µ" stays the
// micro sign (µV, µs), not a Greek capital.

#include <algorithm>

#include "platform/core/CString.h"

namespace {

bool Between(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}
bool Even(char16_t c) {
    return (c & 1) == 0;
}

char16_t ToUpper(char16_t c) {
    if (c < 0x80) return Between(c, u'a', u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c < 0x100) {
        if (Between(c, 0xE0, 0xFE) && c != 0xF7) return static_cast<char16_t>(c - 32);
        return c == 0xFF ? char16_t{0x178} : c;
    }
    if (c < 0x180) {
        if (c == 0x131) return u'I';  // dotless i
        if (c == 0x17F) return u'S';  // long s
        // Latin Extended-A pairs upper/lower; the parity of the capital changes at 0x139 and 0x14A,
        // and 0x138, 0x149 have no capital.
        if (Between(c, 0x100, 0x137) || Between(c, 0x14A, 0x177)) return Even(c) ? c : static_cast<char16_t>(c - 1);
        if (Between(c, 0x139, 0x148) || Between(c, 0x179, 0x17E)) return Even(c) ? static_cast<char16_t>(c - 1) : c;
        return c;
    }
    if (Between(c, 0x370, 0x3FF)) {
        if (c == 0x3C2) return 0x3A3;  // final sigma
        if (Between(c, 0x3B1, 0x3CB)) return static_cast<char16_t>(c - 32);
        if (c == 0x3AC) return 0x386;
        if (Between(c, 0x3AD, 0x3AF)) return static_cast<char16_t>(c - 37);
        if (c == 0x3CC) return 0x38C;
        if (Between(c, 0x3CD, 0x3CE)) return static_cast<char16_t>(c - 63);
        return c;
    }
    if (Between(c, 0x400, 0x4FF)) {
        if (Between(c, 0x430, 0x44F)) return static_cast<char16_t>(c - 32);
        if (Between(c, 0x450, 0x45F)) return static_cast<char16_t>(c - 80);
        if (Between(c, 0x460, 0x481) || Between(c, 0x48A, 0x4BF) || Between(c, 0x4D0, 0x4FF))
            return Even(c) ? c : static_cast<char16_t>(c - 1);
        if (Between(c, 0x4C1, 0x4CE)) return Even(c) ? static_cast<char16_t>(c - 1) : c;
        return c == 0x4CF ? char16_t{0x4C0} : c;
    }
    return c;
}

char16_t ToLower(char16_t c) {
    if (c < 0x80) return Between(c, u'A', u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c < 0x100) return Between(c, 0xC0, 0xDE) && c != 0xD7 ? static_cast<char16_t>(c + 32) : c;
    if (c < 0x180) {
        if (c == 0x130) return u'i';  // dotted capital I
        if (c == 0x178) return 0xFF;
        if (Between(c, 0x100, 0x137) || Between(c, 0x14A, 0x177)) return Even(c) ? static_cast<char16_t>(c + 1) : c;
        if (Between(c, 0x139, 0x148) || Between(c, 0x179, 0x17E)) return Even(c) ? c : static_cast<char16_t>(c + 1);
        return c;
    }
    if (Between(c, 0x370, 0x3FF)) {
        if (Between(c, 0x391, 0x3AB) && c != 0x3A2) return static_cast<char16_t>(c + 32);
        if (c == 0x386) return 0x3AC;
        if (Between(c, 0x388, 0x38A)) return static_cast<char16_t>(c + 37);
        if (c == 0x38C) return 0x3CC;
        if (Between(c, 0x38E, 0x38F)) return static_cast<char16_t>(c + 63);
        return c;
    }
    if (Between(c, 0x400, 0x4FF)) {
        if (Between(c, 0x400, 0x40F)) return static_cast<char16_t>(c + 80);
        if (Between(c, 0x410, 0x42F)) return static_cast<char16_t>(c + 32);
        if (Between(c, 0x460, 0x481) || Between(c, 0x48A, 0x4BF) || Between(c, 0x4D0, 0x4FF))
            return Even(c) ? static_cast<char16_t>(c + 1) : c;
        if (Between(c, 0x4C1, 0x4CE)) return Even(c) ? c : static_cast<char16_t>(c + 1);
        return c == 0x4C0 ? char16_t{0x4CF} : c;
    }
    return c;
}

}  // namespace

CString& CString::MakeUpper() {
    for (auto& c : m_s) c = ToUpper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s) c = ToLower(c);
    return *this;
}

int CString::CompareNoCase(const char16_t* s) const {
    const std::u16string_view other = s ? s : u"";
    const std::size_t n = std::min(m_s.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t a = ToLower(m_s[i]), b = ToLower(other[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return m_s.size() == other.size() ? 0 : (m_s.size() < other.size() ? -1 : 1);
}
