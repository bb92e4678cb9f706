// printf-style formatting over UTF-16, with the C library's conversions and the original runtime's
// choices where C leaves room: "l" is 32 bits, "%s"/"%c" take wide text, exact ties of a floating
// value round away from zero. The output never depends on the process locale.
//
// Arguments arrive with their types, so a conversion that does not fit its argument (a translated
// text can differ from the caller's) never reads garbage. The rule:
//   - an integer given to a floating conversion, or a floating value to an integer one, is
//     converted (the floating value truncated toward zero, saturated);
//   - any other misfit (text for a number, a number for text, a pointer for either), a missing
//     argument and an unknown conversion are copied into the result as they stand ("%d");
//   - "*" widths and precisions take an argument of their own, in order, as in C;
//   - extra arguments are ignored.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"

namespace {

// Largest width or precision taken from a format: a translated text cannot ask for megabytes.
constexpr int kMaxField = 4096;

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;   // -1: none given
    int lengthBytes = 0;  // 1 hh, 2 h, 8 ll/I64; 0 the default and "l" (32 bits unless more is needed)
    bool narrow = false;  // "h" on %c: a byte, not a UTF-16 unit
    char16_t conv = 0;
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int ParseNumber(const char16_t*& p) {
    int n = 0;
    while (IsDigit(*p)) n = std::min(n * 10 + (*p++ - u'0'), kMaxField);
    return n;
}

// The ANSI code page for one byte, for "%c" of a char and narrow text that is not UTF-8.
char16_t AnsiUnit(unsigned char b) {
    const CString s = CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(&b), 1));
    return s.GetAt(0);
}

bool IsValidUtf8(std::string_view s) {
    return CString::FromUtf8(s).ToUtf8() == s;
}

bool IsInteger(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned;
}
bool IsText(const FormatArg& a) {
    return a.kind == FormatArg::Kind::WideText || a.kind == FormatArg::Kind::NarrowText;
}

bool IsIntegerConversion(char16_t c) {
    return c == u'd' || c == u'i' || c == u'u' || c == u'o' || c == u'x' || c == u'X' || c == u'c' || c == u'C';
}
bool IsFloatConversion(char16_t c) {
    return c == u'f' || c == u'F' || c == u'e' || c == u'E' || c == u'g' || c == u'G';
}
bool IsTextConversion(char16_t c) {
    return c == u's' || c == u'S';
}

// Whether the argument is exactly what the conversion expects, with no conversion of the value.
bool Fits(char16_t conv, const FormatArg& a) {
    if (IsIntegerConversion(conv)) return IsInteger(a);
    if (IsFloatConversion(conv)) return a.kind == FormatArg::Kind::Double;
    if (IsTextConversion(conv)) return IsText(a);
    if (conv == u'p') return a.kind == FormatArg::Kind::Pointer || IsText(a);
    return false;
}

void Pad(std::u16string& out, int count, char16_t ch) {
    if (count > 0) out.append(static_cast<std::size_t>(count), ch);
}

// Width and justification around a prefix (sign, "0x") and a body; zero padding goes between.
void Emit(std::u16string& out, const Spec& s, std::u16string_view prefix, std::u16string_view body, bool zeroPad) {
    const int pad = s.width - static_cast<int>(prefix.size() + body.size());
    if (s.left) {
        out += prefix;
        out += body;
        Pad(out, pad, u' ');
    } else if (zeroPad) {
        out += prefix;
        Pad(out, pad, u'0');
        out += body;
    } else {
        Pad(out, pad, u' ');
        out += prefix;
        out += body;
    }
}

std::u16string Widen(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

// ---- integers ----

// The value as the conversion reads it: the length modifier's width, as the original read it from
// its argument list; an 8-byte argument whose value needs more than 32 bits keeps all 64, so that
// no digits are lost.
int IntegerBytes(const Spec& s, const FormatArg& a) {
    if (s.lengthBytes) return s.lengthBytes;
    if (a.size <= 4) return 4;
    const bool fits32 = a.kind == FormatArg::Kind::Signed ? a.i >= std::numeric_limits<std::int32_t>::min() &&
                                                                a.i <= std::numeric_limits<std::int32_t>::max()
                                                          : a.u <= std::numeric_limits<std::uint32_t>::max();
    return fits32 ? 4 : 8;
}

FormatArg TruncatedDouble(double d) {
    FormatArg t{};
    t.kind = FormatArg::Kind::Signed;
    t.size = 8;
    if (std::isnan(d)) {
        t.i = 0;
    } else if (d >= 9223372036854775807.0) {
        t.i = std::numeric_limits<long long>::max();
    } else if (d <= -9223372036854775808.0) {
        t.i = std::numeric_limits<long long>::min();
    } else {
        t.i = static_cast<long long>(d);
    }
    return t;
}

void FormatInteger(std::u16string& out, const Spec& s, const FormatArg& arg) {
    const FormatArg a = arg.kind == FormatArg::Kind::Double ? TruncatedDouble(arg.d) : arg;
    const int bytes = IntegerBytes(s, a);
    const unsigned bits = static_cast<unsigned>(bytes) * 8;
    std::uint64_t raw = a.kind == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(a.i) : a.u;
    if (bits < 64) raw &= (std::uint64_t{1} << bits) - 1;

    const bool isSigned = s.conv == u'd' || s.conv == u'i';
    bool negative = false;
    std::uint64_t magnitude = raw;
    if (isSigned && (raw >> (bits - 1)) & 1) {
        negative = true;
        magnitude = (bits < 64 ? (std::uint64_t{1} << bits) : 0) - raw;  // wraps to the magnitude at 64 bits
    }

    const unsigned base = s.conv == u'o' ? 8 : (s.conv == u'x' || s.conv == u'X') ? 16 : 10;
    const char* digitSet = s.conv == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    for (std::uint64_t v = magnitude; v; v /= base) digits += static_cast<char16_t>(digitSet[v % base]);
    const int precision = s.precision < 0 ? 1 : s.precision;
    while (static_cast<int>(digits.size()) < precision) digits += u'0';
    if (s.alt && base == 8 && (digits.empty() || digits.back() != u'0')) digits += u'0';
    std::reverse(digits.begin(), digits.end());

    std::u16string prefix;
    if (isSigned) {
        if (negative)
            prefix = u"-";
        else if (s.plus)
            prefix = u"+";
        else if (s.space)
            prefix = u" ";
    }
    if (s.alt && base == 16 && magnitude != 0) prefix = s.conv == u'X' ? u"0X" : u"0x";
    Emit(out, s, prefix, digits, s.zero && s.precision < 0);
}

void FormatChar(std::u16string& out, const Spec& s, const FormatArg& a) {
    const std::uint64_t raw = a.kind == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(a.i) : a.u;
    // A char argument, "%C" and "%hc" are bytes of the 8-bit code page; anything else is a UTF-16 unit.
    const bool byte = s.narrow || s.conv == u'C' || a.size == 1;
    const char16_t unit = byte ? AnsiUnit(static_cast<unsigned char>(raw)) : static_cast<char16_t>(raw);
    Emit(out, s, u"", std::u16string_view(&unit, 1), false);
}

// ---- text ----

void FormatText(std::u16string& out, const Spec& s, const FormatArg& a) {
    std::u16string text;
    if (a.kind == FormatArg::Kind::WideText) {
        text = a.ws ? a.ws : u"(null)";
    } else if (!a.ns) {
        text = u"(null)";
    } else {
        // Narrow text is UTF-8 (source literals) or, failing that, the 8-bit code page (bytes
        // from devices and files), so that neither turns into replacement characters.
        const std::string_view bytes(a.ns);
        text = IsValidUtf8(bytes) ? CString::FromUtf8(bytes).str() : CString::FromAnsi(bytes).str();
    }
    std::u16string_view shown(text);
    if (s.precision >= 0 && static_cast<std::size_t>(s.precision) < shown.size())
        shown = shown.substr(0, static_cast<std::size_t>(s.precision));
    Emit(out, s, u"", shown, false);
}

void FormatPointer(std::u16string& out, const Spec& s, const FormatArg& a) {
    const auto v =
        reinterpret_cast<std::uintptr_t>(a.kind == FormatArg::Kind::WideText     ? static_cast<const void*>(a.ws)
                                         : a.kind == FormatArg::Kind::NarrowText ? static_cast<const void*>(a.ns)
                                                                                 : a.p);
    // The original's form: upper-case hexadecimal, zero-padded to the pointer's width.
    std::u16string digits;
    for (int shift = static_cast<int>(sizeof(v) * 8) - 4; shift >= 0; shift -= 4)
        digits += static_cast<char16_t>("0123456789ABCDEF"[(v >> shift) & 0xF]);
    Emit(out, s, u"", digits, false);
}

// ---- floating values ----

// A finite non-negative value as decimal digits: value = 0.digits x 10^point, no leading or
// trailing zeros in digits (empty for zero).
struct Decimal {
    std::string digits;
    int point = 0;
};

// The exact decimal expansion of the binary value. A double m x 2^k (m odd) has exactly -k
// fractional decimal digits when k < 0, so printing that many is exact; the C library prints
// exact digits, and only the digits are kept, so LC_NUMERIC's decimal point does not matter.
Decimal ExactDecimal(double a) {
    Decimal d;
    if (a == 0) return d;
    int e = 0;
    const double fraction = std::frexp(a, &e);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int k = e - 53;
    while (!(mantissa & 1)) {
        mantissa >>= 1;
        ++k;
    }
    const int fractionDigits = k < 0 ? -k : 0;
    char buffer[1200];  // at most 309 integer digits, or 16 integer and 1074 fractional ones
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, a);
    std::string all;
    for (int i = 0; i < n && i < static_cast<int>(sizeof buffer); ++i)
        if (buffer[i] >= '0' && buffer[i] <= '9') all += buffer[i];
    const int integerDigits = static_cast<int>(all.size()) - fractionDigits;
    const std::size_t lead = all.find_first_not_of('0');
    if (lead == std::string::npos) return d;
    d.point = integerDigits - static_cast<int>(lead);
    d.digits = all.substr(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

// Keeps the first `keep` digits. The expansion is exact, so the first dropped digit alone decides:
// 5 or more rounds up. Exact ties thus round away from zero, as on the original's runtime
// ("%.0f" of 12.5 is "13"; glibc would give "12").
void RoundTo(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
}

char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

std::string Fixed(Decimal d, int precision, bool alt) {
    RoundTo(d, d.point + precision);
    if (d.digits.empty()) d.point = 1;
    std::string s;
    if (d.point <= 0) s += '0';
    for (int i = 0; i < d.point; ++i) s += DigitAt(d, i);
    if (precision > 0 || alt) s += '.';
    for (int i = 0; i < precision; ++i) s += DigitAt(d, d.point + i);
    return s;
}

std::string Exponential(Decimal d, int precision, bool alt, bool upper) {
    RoundTo(d, precision + 1);
    const int exponent = d.digits.empty() ? 0 : d.point - 1;
    std::string s(1, DigitAt(d, 0));
    if (precision > 0 || alt) s += '.';
    for (int i = 1; i <= precision; ++i) s += DigitAt(d, i);
    s += upper ? 'E' : 'e';
    s += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) s += '0';
    s += std::to_string(magnitude);
    return s;
}

std::string General(const Decimal& exact, int precision, bool alt, bool upper) {
    const int p = precision < 0 ? 6 : std::max(precision, 1);
    Decimal rounded = exact;
    RoundTo(rounded, p);
    const int exponent = rounded.digits.empty() ? 0 : rounded.point - 1;
    std::string s = (exponent < p && exponent >= -4) ? Fixed(rounded, p - 1 - exponent, alt)
                                                     : Exponential(rounded, p - 1, alt, upper);
    if (!alt) {
        const std::size_t e = s.find_first_of("eE");
        std::string mantissa = s.substr(0, e);
        const std::string tail = e == std::string::npos ? std::string() : s.substr(e);
        if (mantissa.find('.') != std::string::npos) {
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        s = mantissa + tail;
    }
    return s;
}

void FormatFloat(std::u16string& out, const Spec& s, const FormatArg& a) {
    const double v = a.kind == FormatArg::Kind::Signed     ? static_cast<double>(a.i)
                     : a.kind == FormatArg::Kind::Unsigned ? static_cast<double>(a.u)
                                                           : a.d;
    const bool upper = s.conv == u'F' || s.conv == u'E' || s.conv == u'G';
    const std::u16string_view sign = std::signbit(v) ? u"-" : s.plus ? u"+" : s.space ? u" " : u"";
    if (!std::isfinite(v)) {
        const char* text = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        Emit(out, s, sign, Widen(text), false);
        return;
    }
    const Decimal exact = ExactDecimal(std::fabs(v));
    const int precision = s.precision < 0 ? 6 : s.precision;
    std::string body;
    if (s.conv == u'f' || s.conv == u'F')
        body = Fixed(exact, precision, s.alt);
    else if (s.conv == u'e' || s.conv == u'E')
        body = Exponential(exact, precision, s.alt, upper);
    else
        body = General(exact, s.precision, s.alt, upper);
    Emit(out, s, sign, Widen(body), s.zero);
}

// ---- the walk over the format ----

class Formatter {
public:
    Formatter(const FormatArg* args, std::size_t count, std::u16string* out)
        : m_args(args), m_count(count), m_out(out) {}

    // Formats (when there is an output) and tells whether every conversion had an argument that
    // fits it exactly and every argument was used.
    bool Run(const char16_t* format) {
        for (const char16_t* p = format; p && *p;) {
            if (*p != u'%') {
                Literal(std::u16string_view(p, 1));
                ++p;
                continue;
            }
            const char16_t* start = p++;
            Spec s;
            bool starFits = true;
            for (;; ++p) {
                if (*p == u'-')
                    s.left = true;
                else if (*p == u'+')
                    s.plus = true;
                else if (*p == u' ')
                    s.space = true;
                else if (*p == u'0')
                    s.zero = true;
                else if (*p == u'#')
                    s.alt = true;
                else
                    break;
            }
            if (*p == u'*') {
                ++p;
                int w = 0;
                starFits &= Star(w);
                if (w < 0) {
                    s.left = true;
                    w = w == std::numeric_limits<int>::min() ? kMaxField : -w;
                }
                s.width = std::min(w, kMaxField);
            } else {
                s.width = ParseNumber(p);
            }
            if (*p == u'.') {
                ++p;
                if (*p == u'*') {
                    ++p;
                    int prec = 0;
                    starFits &= Star(prec);
                    s.precision = prec < 0 ? -1 : std::min(prec, kMaxField);
                } else {
                    s.precision = ParseNumber(p);
                }
            }
            ParseLength(p, s);
            if (!*p) {  // the format ends inside a conversion
                Unknown(std::u16string_view(start, static_cast<std::size_t>(p - start)));
                break;
            }
            s.conv = *p++;
            const std::u16string_view asItStands(start, static_cast<std::size_t>(p - start));
            if (s.conv == u'%') {
                Literal(u"%");
                continue;
            }
            if (!IsIntegerConversion(s.conv) && !IsFloatConversion(s.conv) && !IsTextConversion(s.conv) &&
                s.conv != u'p') {
                Unknown(asItStands);
                continue;
            }
            const FormatArg* a = Next();
            if (!a || !starFits) m_fits = false;
            if (a && !Fits(s.conv, *a)) m_fits = false;
            if (m_out) Convert(s, a, starFits, asItStands);
        }
        return m_fits && m_next == m_count;
    }

private:
    const FormatArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    bool Star(int& value) {
        const FormatArg* a = Next();
        if (!a || !IsInteger(*a)) return false;
        const long long v = a->kind == FormatArg::Kind::Signed
                                ? a->i
                                : static_cast<long long>(std::min<unsigned long long>(a->u, kMaxField));
        value = static_cast<int>(std::clamp<long long>(v, -kMaxField, kMaxField));
        return true;
    }

    static void ParseLength(const char16_t*& p, Spec& s) {
        const std::u16string_view rest(p);
        if (rest.starts_with(u"hh")) {
            s.lengthBytes = 1;
            s.narrow = true;
            p += 2;
        } else if (rest.starts_with(u"h")) {
            s.lengthBytes = 2;
            s.narrow = true;
            p += 1;
        } else if (rest.starts_with(u"ll")) {
            s.lengthBytes = 8;
            p += 2;
        } else if (rest.starts_with(u"I64")) {
            s.lengthBytes = 8;
            p += 3;
        } else if (rest.starts_with(u"I32")) {
            p += 3;
        } else if (rest.starts_with(u"l") || rest.starts_with(u"w") || rest.starts_with(u"L") ||
                   rest.starts_with(u"I")) {
            p += 1;  // "l" is 32 bits, as on the original; "L" on a double changes nothing here
        }
    }

    void Literal(std::u16string_view text) {
        if (m_out) *m_out += text;
    }

    void Unknown(std::u16string_view text) {
        m_fits = false;
        Literal(text);
    }

    void Convert(const Spec& s, const FormatArg* a, bool starFits, std::u16string_view asItStands) {
        std::u16string& out = *m_out;
        if (!a || !starFits) {
            out += asItStands;
        } else if (IsIntegerConversion(s.conv) && (s.conv == u'c' || s.conv == u'C')) {
            if (IsInteger(*a))
                FormatChar(out, s, *a);
            else
                out += asItStands;
        } else if (IsIntegerConversion(s.conv)) {
            if (IsInteger(*a) || a->kind == FormatArg::Kind::Double)
                FormatInteger(out, s, *a);
            else
                out += asItStands;
        } else if (IsFloatConversion(s.conv)) {
            if (IsInteger(*a) || a->kind == FormatArg::Kind::Double)
                FormatFloat(out, s, *a);
            else
                out += asItStands;
        } else if (IsTextConversion(s.conv)) {
            if (IsText(*a))
                FormatText(out, s, *a);
            else
                out += asItStands;
        } else if (Fits(u'p', *a)) {
            FormatPointer(out, s, *a);
        } else {
            out += asItStands;
        }
    }

    const FormatArg* m_args;
    std::size_t m_count;
    std::size_t m_next = 0;
    std::u16string* m_out;
    bool m_fits = true;
};

}  // namespace

void CString::FormatV(const char16_t* format, const FormatArg* args, std::size_t count) {
    // Built aside: an argument may be this very string.
    std::u16string out;
    Formatter(args, count, &out).Run(format);
    m_s = std::move(out);
}

bool CString::FormatFitsV(const char16_t* format, const FormatArg* args, std::size_t count) {
    return Formatter(args, count, nullptr).Run(format);
}

bool CString::LoadFormat(UINT id, const FormatArg* args, std::size_t count, CString& format) {
    if (!format.LoadString(id)) return false;
    if (FormatFitsV(format.GetString(), args, count)) return true;
    // A translation that asks for other arguments than the caller gives would show garbage (or
    // stop the program): the program's own text is shown instead.
    if (const std::u16string* own = platform::ResourceChain::Instance().FindOwnString(id);
        own && FormatFitsV(own->c_str(), args, count))
        format = CString(*own);
    return true;
}
