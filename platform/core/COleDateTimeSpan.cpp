/*
 * Keeps a signed length in days as a double next to a status, and derives whole units and text
 * from it. Each way of setting a length ends in CheckRange, which marks it invalid when it is out
 * of bounds. Reading goes the other way: the total getters round and cut the double, the part
 * getters take remainders of those totals, and Format prints the parts. Arithmetic and comparisons
 * look at the status before the length, while the getters ignore it.
 */
#include "platform/core/COleDateTimeSpan.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/CException.h"

namespace {

constexpr double kHalfSecond = 1.0 / (2.0 * 86400.0);

// The nudge follows the sign, so a negative length moves away from zero as well. 0.999999 days is
// 86399.91 seconds and becomes 86400.41, which then cuts to one full day.
double Rounded(double span) {
    return span + (span < 0 ? -kHalfSecond : kHalfSecond);
}

// The framework converts straight to a 32-bit integer; a length beyond what the parts can hold
// would be undefined there, here it saturates.
LONG ToLong(double v) {
    // The getters also run on invalid spans, so NaN can arrive here, either stored or from fmod of
    // an infinite total; converting it to an integer would be undefined.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<LONG>::max())) return std::numeric_limits<LONG>::max();
    if (v <= static_cast<double>(std::numeric_limits<LONG>::min())) return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(v);
}

// Two digits unless told otherwise; the sign of a negative part counts as one of them.
void AppendNumber(std::u16string& out, LONG value, bool noLeadingZero) {
    std::string digits = std::to_string(value);
    // 5 becomes "05", while -5 already has two characters and stays "-5".
    if (!noLeadingZero && digits.size() < 2) digits.insert(0, 1, '0');
    out.append(digits.begin(), digits.end());
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(double days) : m_span(days) {
    CheckRange();
}

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
    SetDateTimeSpan(days, hours, minutes, seconds);
}

COleDateTimeSpan& COleDateTimeSpan::operator=(double days) {
    m_span = days;
    // Needed before CheckRange, which can only withdraw validity; without it a span that was null
    // or invalid would stay so after a good value is assigned.
    m_status = valid;
    CheckRange();
    return *this;
}

// Parts need not stay within their unit: 36 hours simply add 1.5 days. The casts keep the
// divisions out of integer arithmetic, where 6 / 24 would be 0.
void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
    // Summed term by term in this order, as the framework does, so that stored lengths match.
    m_span = days + static_cast<double>(hours) / 24 + static_cast<double>(minutes) / (24 * 60) +
             static_cast<double>(seconds) / (24 * 60 * 60);
    m_status = valid;
    CheckRange();
}

// A NaN length (only a damaged file holds one) is no span either.
void COleDateTimeSpan::CheckRange() {
    // Written as a negated "inside" test because NaN fails both comparisons and so ends up
    // invalid; the limits themselves are still valid.
    if (!(m_span >= -kMaxDays && m_span <= kMaxDays)) m_status = invalid;
}

double COleDateTimeSpan::GetTotalDays() const {
    return std::trunc(Rounded(m_span));
}
double COleDateTimeSpan::GetTotalHours() const {
    return std::trunc(Rounded(m_span) * 24);
}
double COleDateTimeSpan::GetTotalMinutes() const {
    return std::trunc(Rounded(m_span) * (24 * 60));
}
double COleDateTimeSpan::GetTotalSeconds() const {
    return std::trunc(Rounded(m_span) * (24 * 60 * 60));
}
LONG COleDateTimeSpan::GetDays() const {
    return ToLong(GetTotalDays());
}
LONG COleDateTimeSpan::GetHours() const {
    // Each part is the remainder of the total in its own unit, and fmod keeps the sign. For -1.25
    // days the total is -30 hours, and the remainder by 24 is -6.
    return ToLong(std::fmod(GetTotalHours(), 24.0));
}
LONG COleDateTimeSpan::GetMinutes() const {
    return ToLong(std::fmod(GetTotalMinutes(), 60.0));
}
LONG COleDateTimeSpan::GetSeconds() const {
    return ToLong(std::fmod(GetTotalSeconds(), 60.0));
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const {
    COleDateTimeSpan result;
    if (m_status == null || other.m_status == null) {
        // Null is tested first so that it wins over invalid; in both cases the length of the
        // result stays 0.
        result.m_status = null;
    } else if (m_status == invalid || other.m_status == invalid) {
        result.m_status = invalid;
    } else {
        result.m_span = m_span + other.m_span;
        result.CheckRange();
    }
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const {
    // Negation carries the status along, so the addition applies the same null and invalid rules
    // here.
    return *this + -other;
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other) {
    return *this = *this + other;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other) {
    return *this = *this - other;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan result = *this;
    // No range check is needed, as the limits are symmetric and the status is copied.
    result.m_span = -m_span;
    return result;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const {
    if (m_status != other.m_status) return false;
    // Lengths are compared exactly, without the half-second rounding, so two spans that print
    // alike can differ.
    return m_status == valid ? m_span == other.m_span : m_status == null;
}

bool COleDateTimeSpan::operator<(const COleDateTimeSpan& other) const {
    return m_status == valid && other.m_status == valid && m_span < other.m_span;
}

bool COleDateTimeSpan::operator>(const COleDateTimeSpan& other) const {
    return m_status == valid && other.m_status == valid && m_span > other.m_span;
}

bool COleDateTimeSpan::operator<=(const COleDateTimeSpan& other) const {
    // Not built on ==, so two null spans are equal yet neither <= nor >= each other.
    return m_status == valid && other.m_status == valid && m_span <= other.m_span;
}

bool COleDateTimeSpan::operator>=(const COleDateTimeSpan& other) const {
    return m_status == valid && other.m_status == valid && m_span >= other.m_span;
}

CString COleDateTimeSpan::Format(const char16_t* format) const {
    if (m_status == null) return {};
    if (m_status != valid) return u"Invalid DateTimeSpan";
    std::u16string out;
    for (const char16_t* p = format; p && *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        // Remembers the '%' so that an unknown conversion can be copied whole, with its '#'.
        const char16_t* start = p++;
        const bool noLeadingZero = *p == u'#';
        if (noLeadingZero) ++p;
        switch (*p) {
            case u'D':
                AppendNumber(out, GetDays(), true);
                break;
            case u'H':
                AppendNumber(out, GetHours(), noLeadingZero);
                break;
            case u'M':
                AppendNumber(out, GetMinutes(), noLeadingZero);
                break;
            case u'S':
                AppendNumber(out, GetSeconds(), noLeadingZero);
                break;
            case u'%':
                out += u'%';
                break;
            case u'\0':
                out.append(start, p);
                // Steps back so that the loop's ++p lands on the terminator again instead of
                // running past it; a trailing "%" or "%#" has been copied as it stands.
                --p;
                break;
            default:
                out.append(start, p + 1);
                break;
        }
    }
    return CString(std::move(out));
}

CString COleDateTimeSpan::Format(UINT formatId) const {
    CString format;
    if (!format.LoadString(formatId)) AfxThrowResourceException();
    return Format(format.GetString());
}
