/*
 * Converts between calendar fields and a DATE, a count of days from 1899-12-30 whose fraction is
 * the time of day, and formats the result. Setters go through ValueOf, which computes the number
 * and tells whether the fields were a real date; getters and formatting go through BreakDown,
 * which does the reverse. Before day 0 the fraction still counts forward from midnight, so
 * comparison and arithmetic first move to a continuous scale with ToLinear and return with
 * FromLinear. m_status decides whether m_dt means anything, and readers check it first. Text comes
 * either from a percent format handled here or from the C library's forms of the user's locale.
 */
#include "platform/core/COleDateTime.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/CException.h"

namespace {

// 1899-12-30, day 0 of the date scale, counted from 1970-01-01.
constexpr long long kEpochDays = -25569;
// The first and the last breakable days: 0100-01-01 and 9999-12-31 (the whole part of a
// negative date counts back, so -657434.99 is still 1 January 100).
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// Month and day count from 1, so the name tables are indexed with month - 1, while dayOfWeek
// serves as an index directly.
struct Fields {
    int year, month, day, hour, minute, second;
    int dayOfWeek;  // 0 = Sunday
    int dayOfYear;  // 1 = 1 January
};

bool BreakDown(DATE dt, Fields& f) {
    // Written as a negated range so that a NaN fails too. It also keeps the casts to integer below
    // within range.
    if (!(dt > kFirstDay - 1 && dt < kLastDay + 1)) return false;
    // Casts, not trunc and floor: the same values in this range, without a library call.
    const double whole = static_cast<double>(static_cast<long long>(dt));
    // The fraction's size alone gives the time: -1.25 is day -1 with 0.25 of a day, or 21600
    // seconds, hence 06:00 on 29 December 1899.
    const double seconds = std::fabs(dt - whole) * 86400.0;
    const double floorSeconds = static_cast<double>(static_cast<long long>(seconds));
    // Rounds to the nearest second, as most times have no exact binary fraction and would
    // otherwise show a second too few.
    long long secondOfDay = static_cast<long long>(floorSeconds) + (seconds - floorSeconds > 0.5 ? 1 : 0);
    long long days = static_cast<long long>(whole) + kEpochDays;
    // Rounding can fill up the day: 0.999999 is 86399.91 seconds, becomes 86400 and turns into
    // 00:00:00 of the next day.
    if (secondOfDay >= 86400) {
        secondOfDay -= 86400;
        ++days;
    }
    platform::CivilFromDays(days, f.year, f.month, f.day);
    // Needed after the range test above, because that carry can push the last second of 9999 into
    // the year 10000.
    if (f.year < 100 || f.year > 9999) return false;
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    // The remainder lies between -6 and 6, and adding 11 keeps it positive. Day 0 gives 4,
    // Thursday; -25569 leaves -5 and gives 6, a Saturday.
    f.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    f.dayOfYear = static_cast<int>(days - platform::DaysFromCivil(f.year, 1, 1) + 1);
    return true;
}

// Refused leaves the output value untouched; RolledOver writes one, though the fields did not name
// a real moment.
enum class Conversion { Refused, RolledOver, Exact };

// The value of the fields, with units that overflow rolled into the next (31 April is 1 May).
Conversion ValueOf(int year, int month, int day, int hour, int minute, int second, DATE& value) {
    // Hours, minutes and seconds have no upper limit here, since they can be carried into days.
    // Day 0 passes as well and means the last day of the month before.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 0 || day > 31 || hour < 0 || minute < 0 ||
        second < 0)
        return Conversion::Refused;
    // Counting on from the first of the month makes a day too many run into the next month.
    // Subtracting the negative constant adds 25569, so 1970-01-01 becomes 25569.
    long long days = platform::DaysFromCivil(year, month, 1) + day - 1 - kEpochDays;
    long long secondOfDay = hour * 3600LL + minute * 60LL + second;
    days += secondOfDay / 86400;
    secondOfDay %= 86400;
    const double time = static_cast<double>(secondOfDay) / 86400.0;
    // Before day 0 the time is taken away to enlarge the fraction: 29 December 1899, 06:00 is day
    // -1 and becomes -1.25.
    value = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
    const bool exact =
        day >= 1 && day <= platform::DaysInMonth(year, month) && hour <= 23 && minute <= 59 && second <= 59;
    return exact ? Conversion::Exact : Conversion::RolledOver;
}

// Turns a DATE into a number that grows steadily with time. On day -1, 06:00 is -1.25 and midnight
// is -1.0, so the raw values sort backwards; here they become -0.75 and -1.0.
double ToLinear(DATE dt) {
    if (dt >= 0) return dt;
    const double whole = std::trunc(dt);
    return whole + (whole - dt);
}

// The inverse of ToLinear. floor finds the day's midnight also below zero: -0.75 has midnight -1
// and 0.75 of a day lies... that is 0.25 past it, which gives -1.25.
DATE FromLinear(double x) {
    if (x >= 0) return x;
    const double whole = std::floor(x);
    return whole - (x - whole);
}

constexpr const char16_t* kShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr const char16_t* kLongDays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kShortMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr const char16_t* kLongMonths[12] = {u"January",   u"February", u"March",    u"April",
                                             u"May",       u"June",     u"July",     u"August",
                                             u"September", u"October",  u"November", u"December"};

// The limit for a formatted text: 255 units still pass, 256 do not.
constexpr std::size_t kBufferUnits = 256;

// Appends the pieces of one date to a string it does not own. It holds references only, so the
// fields and the string must outlive it.
class Formatter {
public:
    Formatter(const Fields& f, std::u16string& out) : m_f(f), m_out(out) {}

    // digits is a minimum width, not a limit: 7 with width 2 gives "07", or "7" when leading zeros
    // are off, and longer numbers are kept whole.
    void Number(int value, int digits, bool noLeadingZero) {
        std::string text = std::to_string(value);
        if (!noLeadingZero && text.size() < static_cast<std::size_t>(digits))
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
        m_out.append(text.begin(), text.end());
    }

    // The C locale's short date "MM/dd/yy", time "HH:mm:ss" and long date "dddd, MMMM dd, yyyy".
    void ShortDate() {
        Number(m_f.month, 2, false);
        m_out += u'/';
        Number(m_f.day, 2, false);
        m_out += u'/';
        Number(m_f.year % 100, 2, false);
    }
    void Time() {
        Number(m_f.hour, 2, false);
        m_out += u':';
        Number(m_f.minute, 2, false);
        m_out += u':';
        Number(m_f.second, 2, false);
    }
    void LongDate() {
        m_out += kLongDays[m_f.dayOfWeek];
        m_out += u", ";
        m_out += kLongMonths[m_f.month - 1];
        m_out += u' ';
        Number(m_f.day, 2, false);
        m_out += u", ";
        Number(m_f.year, 4, false);
    }

    // One conversion character; false when it is not one.
    bool Convert(char16_t c, bool alt) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = m_f.hour % 12 == 0 ? 12 : m_f.hour % 12;
        const int yday = m_f.dayOfYear - 1;
        switch (c) {
            case u'a':
                m_out += kShortDays[m_f.dayOfWeek];
                break;
            case u'A':
                m_out += kLongDays[m_f.dayOfWeek];
                break;
            case u'b':
                m_out += kShortMonths[m_f.month - 1];
                break;
            case u'B':
                m_out += kLongMonths[m_f.month - 1];
                break;
            case u'c':
                // Here the # flag selects the long date; for the number conversions it drops
                // leading zeros.
                alt ? LongDate() : ShortDate();
                m_out += u' ';
                Time();
                break;
            case u'd':
                Number(m_f.day, 2, alt);
                break;
            case u'H':
                Number(m_f.hour, 2, alt);
                break;
            case u'I':
                Number(hour12, 2, alt);
                break;
            case u'j':
                Number(m_f.dayOfYear, 3, alt);
                break;
            case u'm':
                Number(m_f.month, 2, alt);
                break;
            case u'M':
                Number(m_f.minute, 2, alt);
                break;
            case u'p':
                m_out += m_f.hour < 12 ? u"AM" : u"PM";
                break;
            case u'S':
                Number(m_f.second, 2, alt);
                break;
            // Weeks start on the first Sunday (%U) or Monday (%W); days before it are week 0.
            case u'U':
                // With 1 January on a Sunday this is (0 + 7 - 0) / 7 = 1; on a Monday it is (0 + 7
                // - 1) / 7 = 0, and the first Sunday, yday 6, gives 13... / 7 = 1.
                Number((yday + 7 - m_f.dayOfWeek) / 7, 2, alt);
                break;
            case u'W':
                // The inner term renumbers the weekdays so that Monday is 0 and Sunday 6; the rest
                // is the formula above.
                Number((yday + 7 - (m_f.dayOfWeek + 6) % 7) / 7, 2, alt);
                break;
            case u'w':
                Number(m_f.dayOfWeek, 1, alt);
                break;
            case u'x':
                alt ? LongDate() : ShortDate();
                break;
            case u'X':
                Time();
                break;
            case u'y':
                Number(m_f.year % 100, 2, alt);
                break;
            case u'Y':
                Number(m_f.year, 4, alt);
                break;
            // A DATE holds no time zone, so these add nothing, yet they count as known and are not
            // echoed as written.
            case u'z':
            case u'Z':
                break;
            case u'%':
                m_out += u'%';
                break;
            default:
                return false;
        }
        return true;
    }

private:
    const Fields& m_f;
    std::u16string& m_out;
};

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(std::time(nullptr));
}

COleDateTime::COleDateTime(time_t time) {
    *this = time;
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) {
    *this = st;
}

COleDateTime::COleDateTime(const FILETIME& ft) {
    *this = ft;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

// Unpacks the DOS words: seven bits of years from 1980, four of month, five of day; then hour,
// minute and seconds in steps of two. 0x2821 gives 20, 1 and 1, so 1 January 2000. A date word of
// 0 has month 0 and makes the object invalid.
COleDateTime::COleDateTime(WORD dosDate, WORD dosTime) {
    SetDateTime(1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11, (dosTime >> 5) & 0x3F,
                (dosTime & 0x1F) * 2);
}

// Takes any number as valid. One outside the calendar's range is found out only by BreakDown, so
// the getters then return -1.
COleDateTime& COleDateTime::operator=(DATE value) {
    m_dt = value;
    m_status = valid;
    return *this;
}

// The time is converted to local time. When that fails only the status changes, and m_dt keeps its
// old value.
COleDateTime& COleDateTime::operator=(time_t time) {
    std::tm tm{};
    if (!localtime_r(&time, &tm)) {
        m_status = invalid;
        return *this;
    }
    // A leap second reads as the 59th, as the platform's clock never shows one.
    SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return *this;
}

// Milliseconds and the weekday field are not used.
COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
    FILETIME local{};
    SYSTEMTIME st{};
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st))
        *this = st;
    else
        m_status = invalid;
    return *this;
}

// Only an exact date is valid. For 31 April m_dt holds 1 May but the status is invalid; for month
// 13 m_dt is not changed at all.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    m_status = ValueOf(year, month, day, hour, minute, second, m_dt) == Conversion::Exact ? valid : invalid;
    return m_status;
}

int COleDateTime::SetDate(int year, int month, int day) {
    return SetDateTime(year, month, day, 0, 0, 0);
}

// Uses day 0 of the scale, so that m_dt is the bare fraction: 18:00 gives 0.75. Any date held
// before is replaced.
int COleDateTime::SetTime(int hour, int minute, int second) {
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

namespace {

// The common path of the getters: -1 stands for a null or invalid status as well as for a value
// outside the calendar.
template <class Get>
int Field(const COleDateTime& date, Get get) {
    Fields f{};
    return date.m_status == COleDateTime::valid && BreakDown(date.m_dt, f) ? get(f) : -1;
}

}  // namespace

int COleDateTime::GetYear() const {
    return Field(*this, [](const Fields& f) { return f.year; });
}
int COleDateTime::GetMonth() const {
    return Field(*this, [](const Fields& f) { return f.month; });
}
int COleDateTime::GetDay() const {
    return Field(*this, [](const Fields& f) { return f.day; });
}
int COleDateTime::GetHour() const {
    return Field(*this, [](const Fields& f) { return f.hour; });
}
int COleDateTime::GetMinute() const {
    return Field(*this, [](const Fields& f) { return f.minute; });
}
int COleDateTime::GetSecond() const {
    return Field(*this, [](const Fields& f) { return f.second; });
}
// Sunday is 1 and Saturday 7 here, while GetAsSystemTime passes on the count from 0.
int COleDateTime::GetDayOfWeek() const {
    return Field(*this, [](const Fields& f) { return f.dayOfWeek + 1; });
}
int COleDateTime::GetDayOfYear() const {
    return Field(*this, [](const Fields& f) { return f.dayOfYear; });
}

// On false st is left as it was.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    Fields f{};
    if (m_status != valid || !BreakDown(m_dt, f)) return false;
    st = SYSTEMTIME{static_cast<WORD>(f.year),      static_cast<WORD>(f.month),
                    static_cast<WORD>(f.dayOfWeek), static_cast<WORD>(f.day),
                    static_cast<WORD>(f.hour),      static_cast<WORD>(f.minute),
                    static_cast<WORD>(f.second),    0};
    return true;
}

// Two null dates are equal, but two invalid ones are not, not even an invalid date and itself.
bool COleDateTime::operator==(const COleDateTime& other) const {
    if (m_status != other.m_status) return false;
    return m_status == valid ? m_dt == other.m_dt : m_status == null;
}

// False whenever either side is not valid, as is the operator below; the negation of one therefore
// does not imply the other or equality.
bool COleDateTime::operator<(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && ToLinear(m_dt) < ToLinear(other.m_dt);
}

bool COleDateTime::operator>(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && ToLinear(m_dt) > ToLinear(other.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    return COleDateTime(FromLinear(ToLinear(m_dt) + span.m_span));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    return COleDateTime(FromLinear(ToLinear(m_dt) - span.m_span));
}

// Spans are in days. Adding 0.5 to -1.25 goes through -0.75 and -0.25 to -1.75, the same 29
// December at 18:00; adding to the raw value would have moved the clock back. The status is not
// touched.
COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) {
    m_dt = FromLinear(ToLinear(m_dt) + span.m_span);
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) {
    m_dt = FromLinear(ToLinear(m_dt) - span.m_span);
    return *this;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    return COleDateTimeSpan(ToLinear(m_dt) - ToLinear(other.m_dt));
}

CString COleDateTime::Format(const char16_t* format) const {
    if (m_status == null) return {};
    Fields f{};
    if (m_status != valid || !BreakDown(m_dt, f)) return u"Invalid DateTime";
    std::u16string out;
    Formatter formatter(f, out);
    for (const char16_t* p = format; p && *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        // start stays on the percent sign, so that whatever cannot be converted can be copied
        // exactly as written, the # included.
        const char16_t* start = p++;
        const bool alt = *p == u'#';
        if (alt) ++p;
        // A format ending in % or %# is copied as it stands. The loop must stop here, or its
        // increment would step over the terminator.
        if (*p == u'\0') {
            out.append(start, p);
            break;
        }
        // The platform's runtime stops the program on an unknown conversion (a translated
        // format can carry one); it is shown as written instead.
        if (!formatter.Convert(*p, alt)) out.append(start, p + 1);
    }
    // A text that is too long comes back empty rather than cut off.
    if (out.size() >= kBufferUnits) out.clear();
    return CString(std::move(out));
}

CString COleDateTime::Format(UINT formatId) const {
    CString format;
    if (!format.LoadString(formatId)) AfxThrowResourceException();
    return Format(format.GetString());
}

namespace {

// The C library's forms of the user's locale for LC_TIME; the US English ones stand in for the
// C and POSIX locales (and for a locale the system does not have).
class UserTimeLocale {
public:
    // The character type category is loaded along with the time category, so that the CODESET
    // asked for below describes the bytes that strftime_l produces.
    UserTimeLocale() : m_locale(newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", nullptr)) {
        const char* name = nullptr;
        // The order in which the C library itself looks for the time locale; the first variable
        // that is set and not empty decides.
        for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
            name = std::getenv(var);
            if (name && *name) break;
        }
        const std::string n = name ? name : "";
        m_plain = !m_locale || n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
        // Leaves the defaults of the members in force, the US patterns among them.
        if (m_plain) return;
        // The patterns are copied into strings, because the pointers belong to the locale, which
        // the destructor frees.
        m_dateFormat = nl_langinfo_l(D_FMT, m_locale);
        m_timeFormat = nl_langinfo_l(T_FMT, m_locale);
        m_utf8 = std::strcmp(nl_langinfo_l(CODESET, m_locale), "UTF-8") == 0;
    }
    ~UserTimeLocale() {
        if (m_locale) freelocale(m_locale);
    }
    // A copy would free the same locale twice.
    UserTimeLocale(const UserTimeLocale&) = delete;
    UserTimeLocale& operator=(const UserTimeLocale&) = delete;

    std::u16string Put(const std::string& format, const std::tm& when) const {
        // strftime returns 0 when the text does not fit, so n is then 0 and the result is empty.
        char buffer[256];
        const std::size_t n = m_plain ? std::strftime(buffer, sizeof buffer, format.c_str(), &when)
                                      : strftime_l(buffer, sizeof buffer, format.c_str(), &when, m_locale);
        const std::string bytes(buffer, n);
        if (!m_utf8) return std::u16string(bytes.begin(), bytes.end());  // one byte, one unit
        return CString::FromUtf8(bytes).GetString();
    }
    const std::string& DateFormat() const { return m_dateFormat; }
    const std::string& TimeFormat() const { return m_timeFormat; }

private:
    locale_t m_locale;
    bool m_plain = true;
    bool m_utf8 = false;
    // The dash is the GNU sign for no padding: 5 January 2024, 13:05 gives "1/5/2024" and "1:05:00
    // PM".
    std::string m_dateFormat = "%-m/%-d/%Y";
    std::string m_timeFormat = "%-I:%M:%S %p";
};

}  // namespace

// The locale argument is ignored; the environment of the process decides, and it is read anew on
// each call.
CString COleDateTime::Format(DWORD flags, LCID /*locale*/) const {
    if (m_status == null) return {};
    Fields f{};
    if (m_status != valid || !BreakDown(m_dt, f)) return u"Invalid DateTime";
    std::tm when{};
    // struct tm counts years from 1900 and months and days of the year from 0. The weekday and day
    // of the year are filled in by hand, as strftime does not derive them.
    when.tm_year = f.year - 1900;
    when.tm_mon = f.month - 1;
    when.tm_mday = f.day;
    when.tm_hour = f.hour;
    when.tm_min = f.minute;
    when.tm_sec = f.second;
    when.tm_wday = f.dayOfWeek;
    when.tm_yday = f.dayOfYear - 1;
    const UserTimeLocale user;
    const bool dateOnly = (flags & VAR_DATEVALUEONLY) != 0;
    // When both flags are given, the date wins.
    const bool timeOnly = (flags & VAR_TIMEVALUEONLY) != 0 && !dateOnly;
    if (dateOnly) return CString(user.Put(user.DateFormat(), when));
    if (timeOnly) return CString(user.Put(user.TimeFormat(), when));
    std::u16string text = user.Put(user.DateFormat(), when);
    // A time of exactly midnight is left out, so such a value shows as a date alone.
    if (f.hour || f.minute || f.second) text += u" " + user.Put(user.TimeFormat(), when);
    return CString(std::move(text));
}
