#include "common/base/CMyOleDateTime.h"

#include <cmath>

#include "platform/core/CArchive.h"

namespace {

// 9999-12-31, the last day the fields can name.
constexpr double kLastDayStart = 2958465.0;

}  // namespace

CMyOleDateTime CMyOleDateTime::GetTickCount() {
    return COleDateTime::GetCurrentTime();
}

bool CMyOleDateTime::operator==(const COleDateTime& other) const {
    // Two valid dates two days apart or more cannot share a day: the field walk (the costly part
    // of a search through a list of dates) is left for the near ones.
    if (GetStatus() == valid && other.GetStatus() == valid) {
        const double a = static_cast<DATE>(*this), b = static_cast<DATE>(other);
        if (a - b >= 2.0 || b - a >= 2.0) return false;
    }
    return GetYear() == other.GetYear() && GetMonth() == other.GetMonth() && GetDay() == other.GetDay() &&
           GetHour() == other.GetHour() && GetMinute() == other.GetMinute() && GetSecond() == other.GetSecond();
}

bool CMyOleDateTime::GetAge(int& years) const {
    years = -1;
    if (GetStatus() != valid) return false;
    const COleDateTime today = COleDateTime::GetCurrentTime();
    int age = today.GetYear() - GetYear();
    if (today.GetMonth() < GetMonth() || (today.GetMonth() == GetMonth() && today.GetDay() < GetDay())) --age;
    if (age < 0) return false;
    years = age;
    return true;
}

bool CMyOleDateTime::Truncate(char code) {
    if (GetStatus() != valid) return false;
    if (code == 'd' && m_dt >= 0 && m_dt < kLastDayStart) {
        // The day the fields name, as their breakdown rounds to the nearest second: the whole
        // part, or the next day from the last half second on.
        const double whole = static_cast<double>(static_cast<long long>(m_dt));
        const double seconds = (m_dt - whole) * 86400.0;
        const double floorSeconds = static_cast<double>(static_cast<long long>(seconds));
        const long long secondOfDay = static_cast<long long>(floorSeconds) + (seconds - floorSeconds > 0.5 ? 1 : 0);
        m_dt = (secondOfDay >= 86400 ? whole + 1 : whole) + 0.0;  // + 0.0: never a negative zero
        return true;
    }
    // One breakdown for all the fields (a date beyond the breakable years gives -1 for each, as
    // the field getters do).
    SYSTEMTIME st{};
    const bool broken = GetAsSystemTime(st);
    const int year = broken ? st.wYear : -1, month = broken ? st.wMonth : -1, day = broken ? st.wDay : -1;
    const int hour = broken ? st.wHour : -1, minute = broken ? st.wMinute : -1;
    switch (code) {
        case 'y':
            SetDateTime(year, 1, 1, 0, 0, 0);
            break;
        case 'm':
            SetDateTime(year, month, 1, 0, 0, 0);
            break;
        case 'd':
            SetDateTime(year, month, day, 0, 0, 0);
            break;
        case 'H':
            SetDateTime(year, month, day, hour, 0, 0);
            break;
        case 'M':
            SetDateTime(year, month, day, hour, minute, 0);
            break;
        default:
            return false;
    }
    return true;
}

CMyOleDateTime CMyOleDateTime::GetTruncate(char code) const {
    CMyOleDateTime copy(*this);
    copy.Truncate(code);
    return copy;
}

CString CMyOleDateTime::FormatDate(int withWeekday, int /*unused*/) const {
    CString text = Format(kDateFormatId);
    // Only a valid date has a weekday; an invalid one would name the text before the first.
    if (withWeekday != 0 && GetStatus() == valid) {
        CString weekday;
        weekday.LoadString(kWeekdayTextBase + static_cast<UINT>(GetDayOfWeek()));
        text = weekday + u" " + text;
    }
    return text;
}

CString CMyOleDateTime::FormatDate(int day, int month, int year) {
    return CMyOleDateTime(year, month, day, 0, 0, 0).FormatDate();
}

CString CMyOleDateTime::FormatDateTime() const {
    return Format(kDateTimeFormatId);
}

CString CMyOleDateTime::FormatDateTime(int day, int month, int year, int hour, int minute) {
    return CMyOleDateTime(year, month, day, hour, minute, 0).FormatDateTime();
}

int CMyOleDateTime::AddMonths(int n) {
    if (n == 0 || GetStatus() != valid) return GetStatus();
    const int year = GetYear(), month = GetMonth(), day = GetDay();
    const int hour = GetHour(), minute = GetMinute(), second = GetSecond();
    const bool lastDayOfMonth = (*this + COleDateTimeSpan(1.0)).GetDay() == 1;

    // Months counted from year 0 so that the target month and year come from one floor division.
    const long long target = static_cast<long long>(year) * 12 + (month - 1) + n;
    const auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    const long long targetYear = floorDiv(target, 12);
    const int targetMonth = static_cast<int>(target - targetYear * 12) + 1;

    if (lastDayOfMonth) {
        const long long nextYear = targetMonth == 12 ? targetYear + 1 : targetYear;
        const int nextMonth = targetMonth == 12 ? 1 : targetMonth + 1;
        SetDateTime(static_cast<int>(nextYear), nextMonth, 1, hour, minute, second);
        if (GetStatus() == valid) *this -= COleDateTimeSpan(1.0);
    } else {
        SetDateTime(static_cast<int>(targetYear), targetMonth, day, hour, minute, second);
    }
    return GetStatus();
}

int CMyOleDateTime::AddWeeks(int n) {
    if (GetStatus() != valid) return GetStatus();
    *this += COleDateTimeSpan(7.0 * n);
    return GetStatus();
}

bool CMyOleDateTime::ToNCDate() {
    if (GetStatus() != valid) return false;
    *this -= COleDateTimeSpan(0.5);
    Truncate('d');
    return true;
}

CMyOleDateTime CMyOleDateTime::GetNCDate() const {
    CMyOleDateTime copy(*this);
    copy.ToNCDate();
    return copy;
}

CArchive& operator<<(CArchive& ar, const CMyOleDateTime& date) {
    return ar << static_cast<const COleDateTime&>(date);
}

CArchive& operator>>(CArchive& ar, CMyOleDateTime& date) {
    return ar >> static_cast<COleDateTime&>(date);
}
