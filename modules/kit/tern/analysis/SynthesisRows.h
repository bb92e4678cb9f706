#pragma once
// What the Tern synthesis reports (auto-CPAP and bilevel) show alike: their three text styles and
// the first four groups of rows, the period, the compliance, the days with and without use and
// the durations of use. The groups that follow are each module's. And the two styles of the
// panels beside a calendar graph (the pressure and respiratory-rate reports).

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "common/reports/CDCTxtBox.h"
#include "platform/core/CString.h"

class CReportWnd;
class CReportWndItem;

namespace modkit::tern {

// The report font in black (the values), in blue and bold (what stands out; normal in Japanese,
// whose face has no bold) and in dark grey without tab stops (the column heads).
struct SynthesisStyles {
    SynthesisStyles(const CString& font, LANGID language);
    CDCTxtBox value;
    CDCTxtBox highlight;
    CDCTxtBox header;
};

// The report font in black and bold (normal in Japanese), and in dark grey for the column heads.
struct PanelStyles {
    PanelStyles(const CString& font, LANGID language);
    CDCTxtBox value;
    CDCTxtBox header;
};

// The twelve blanks between a first column and its tab.
inline constexpr const char16_t* kColumnGap = u"            ";

// A row with the item's current look.
void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text);

// A duration per day of `days`: "0" for no day, else "%d h %02d" of the share.
CString FormatPerDay(const CMyOleDateTimeSpan& span, int days);

// The figures of the first four groups. `days` is the period's length (D), `used` the days of
// it with data (U), `compliant` those that reach `hoursNumber`.
struct SynthesisFigures {
    CMyOleDateTime start;
    CMyOleDateTime end;
    int calendarDays = 0;  // the days the calendar shows selected
    int days = 0;
    int used = 0;
    int compliant = 0;
    int hoursNumber = 3;
    CMyOleDateTimeSpan global;  // the device switched on
    CMyOleDateTimeSpan usage;
    CMyOleDateTimeSpan timeInRamp;
    CMyOleDateTimeSpan maskOff;
    CMyOleDateTimeSpan shortestUse;
    CMyOleDateTimeSpan longestUse;
    // The auto-CPAP report sets the share of days of use apart.
    bool highlightDayShare = false;
};

// The groups untitled (the period), "Compliance information", "Days" and "Durations"; the item
// is left in the value style.
void AddUsageGroups(CReportWnd& report, CReportWndItem& item, const SynthesisStyles& styles, const SynthesisFigures& f);

}  // namespace modkit::tern
