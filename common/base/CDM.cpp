#include "common/base/CDM.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

// The conversion of the original processor: a value outside the int range, or not a number,
// becomes INT_MIN (a plain cast would be undefined there).
template <class Real>
int ToInt(Real value) {
    if (!(value >= static_cast<Real>(INT_MIN) && value < -static_cast<Real>(INT_MIN))) return INT_MIN;
    return static_cast<int>(value);
}

// 0 to 15, or -1 for a character that is no hexadecimal digit.
int HexDigit(unsigned int c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

unsigned int DigitOrZero(unsigned int c) {
    const int d = HexDigit(c);
    return d < 0 ? 0u : static_cast<unsigned int>(d);
}

}  // namespace

int CDM::Round(const double& value) {
    return ToInt(value > 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

int CDM::Round(const float& value) {
    return ToInt(value > 0 ? std::floor(value + 0.5f) : std::ceil(value - 0.5f));
}

double CDM::DegToRadians(double degrees) {
    return degrees * 6.283185307 / 360;
}

void CDM::SwapDouble(double& a, double& b) {
    std::swap(a, b);
}

void CDM::SwapDate(CMyOleDateTime& a, CMyOleDateTime& b) {
    std::swap(a, b);
}

unsigned int CDM::htoi(const BYTE* data, int length, bool* overflow) {
    // Eight digits fill the result; the original stopped at seven, which lost "%08X" fields,
    // and took lower-case digits for 0.
    constexpr int kMaxDigits = 8;
    if (overflow) *overflow = length > kMaxDigits;
    if (data == nullptr || length < 1 || length > kMaxDigits) return 0;
    unsigned int value = 0;
    for (int i = 0; i < length; ++i) value = value << 4 | DigitOrZero(data[i]);
    return value;
}

CString CDM::StringToHexa(const CString& text) {
    CString hex;
    for (int i = 0; i < text.GetLength(); ++i) hex.AppendFormat(u"%02X", static_cast<unsigned int>(text[i]));
    return hex;
}

CString CDM::HexaToString(const CString& text) {
    CString plain;
    for (int i = 0; i + 1 < text.GetLength(); i += 2)
        plain += static_cast<char16_t>(DigitOrZero(text[i]) << 4 | DigitOrZero(text[i + 1]));
    return plain;
}
