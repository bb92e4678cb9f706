/*
 * Reads typed dates in the field order of the localized date format and words the messages about
 * refused ones. ParseDay does the work for ParseDate and BirthDateMessage, which differ in whether
 * a day after today is accepted.
 */
#include "heron/patients/PatientDates.h"

#include <vector>

#include "platform/core/ResourceChain.h"

namespace heron::patients {

// A two-digit %y also becomes "yyyy", because ParseDay insists on four year digits.
CString DateFormatHint() {
    CString format(platform::LoadStringOrEmpty(CMyOleDateTime::kDateFormatId).c_str());
    if (format.IsEmpty()) format = u"%m/%d/%Y";
    format.Replace(u"%m", u"mm");
    format.Replace(u"%d", u"dd");
    format.Replace(u"%Y", u"yyyy");
    format.Replace(u"%y", u"yyyy");
    return format;
}

namespace {

bool ParseDay(const CString& text, CMyOleDateTime& out, bool upToToday) {
    if (text.IsEmpty()) {
        out = CMyOleDateTime(0.0);
        out.SetStatus(COleDateTime::null);
        return true;
    }
    // The order of the fields, from the format.
    CString format(platform::LoadStringOrEmpty(CMyOleDateTime::kDateFormatId).c_str());
    if (format.IsEmpty()) format = u"%m/%d/%Y";
    std::vector<char16_t> order;
    // Stops one short of the end so that a trailing % has no character read after it.
    for (int i = 0; i + 1 < format.GetLength(); ++i)
        if (format[i] == u'%') {
            const char16_t c = format[i + 1];
            if (c == u'd' || c == u'm' || c == u'Y' || c == u'y') order.push_back(c == u'y' ? u'Y' : c);
            ++i;
        }
    if (order.size() != 3) order = {u'm', u'd', u'Y'};
    std::vector<std::pair<int, int>> numbers;  // value, digits
    int value = 0, digits = 0;
    // Runs one step past the text with a space, which closes the last number: "3/14/2020" gives
    // (3,1), (14,2), (2020,4).
    for (int i = 0; i <= text.GetLength(); ++i) {
        const char16_t c = i < text.GetLength() ? text[i] : u' ';
        if (c >= u'0' && c <= u'9') {
            // A fifth digit is refused, which also keeps value from overflowing.
            if (digits >= 4) return false;
            value = value * 10 + (c - u'0');
            ++digits;
            continue;
        }
        if (digits > 0) numbers.emplace_back(value, digits);
        value = digits = 0;
    }
    if (numbers.size() != 3) return false;
    int day = 0, month = 0, year = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (order[k] == u'd') day = numbers[k].first;
        if (order[k] == u'm') month = numbers[k].first;
        if (order[k] == u'Y') {
            if (numbers[k].second != 4) return false;
            year = numbers[k].first;
        }
    }
    CMyOleDateTime date;
    if (date.SetDate(year, month, day) != COleDateTime::valid) return false;
    // A day the conversion rolled over (31 April) is not the day typed.
    if (date.GetDay() != day || date.GetMonth() != month || date.GetYear() != year) return false;
    // The caller's date is written only after this last test, so a refused text leaves it
    // unchanged.
    if (upToToday && date > CMyOleDateTime::GetTickCount()) return false;
    out = date;
    return true;
}

}  // namespace

bool ParseDate(const CString& text, CMyOleDateTime& out) {
    return ParseDay(text, out, true);
}

CString BirthDateMessage(const CString& text) {
    CMyOleDateTime day;
    // Parsed again without the limit of today: success means that a real day was refused only for
    // lying in the future.
    const bool later = ParseDay(text, day, false);
    return LoadText(2006) + u" : " + text + u"\n" + (later ? LoadText(2129) : DateFormatHint());
}

}  // namespace heron::patients
