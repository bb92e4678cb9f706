#pragma once
// The rows of a fixed-pressure synthesis report, as the screen and the page lay them out top to
// bottom (section titles, each row's label and value, where a section ends with a wider gap), and
// the sections both platforms show alike: the device's period, the usage averages, the days and
// the analysis period of the selection. What a module shows besides (its device text, its last
// settings) it adds itself.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/fixed/data/FixedPeriodRules.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::fixed {

struct SynthesisRow {
    enum Kind { Title, Row, Message };
    Kind kind = Row;
    CString label;  // with its " :" for a row
    CString value;
    bool gapAfter = false;  // the last row of its section
    // A title whose rows follow without the 4 pixels below its band.
    bool tight = false;
};

class SynthesisRowList {
public:
    void Title(UINT id, bool tight = false);
    void Add(const CString& label, const CString& value, bool gap = false);
    void Add(UINT id, const CString& value, bool gap = false);
    void Message(UINT id);
    std::vector<SynthesisRow> rows;
};

// The texts of the rows.
CString HoursMinutes(const CMyOleDateTimeSpan& span);  // "%02dh%02d", total hours
CString PressureText(double tenths);                   // "%.2f cmH2O"

// The device's period: from the first compliance to the end of the last session, both 12 h
// earlier, and its days (1 at least).
struct DevicePeriod {
    CMyOleDateTime first;
    CMyOleDateTime end;
    long days = 1;
};
DevicePeriod ShiftedPeriod(const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastSessionEnd);

// What the global rows show of the data.
struct DeviceFigures {
    int sessionCount = 0;        // held
    unsigned totalSessions = 0;  // the device's count
    DevicePeriod period;
    CMyOleDateTime download;
    CMyOleDateTimeSpan operating;   // hour meter since the first compliance
    CMyOleDateTimeSpan compliance;  // total usage
};
// The period, download, session count rows, "--" without sessions, the last of them closing the
// section.
void AddDeviceRows(SynthesisRowList& list, const DeviceFigures& figures);
// "Usage information": the operating and usage times per day of the period.
void AddUsageRows(SynthesisRowList& list, const DeviceFigures& figures);

// "Days": used and unused nights, per week (Round(nights × 7 / T)) and as shares of T.
void AddDaysRows(SynthesisRowList& list, int used, int unused, bool tightTitle);

// What the analysis period shows of a selection.
struct SelectionFigures {
    int selectedNights = 0;
    CMyOleDateTime firstSelected;
    CMyOleDateTime lastSelected;
    int hoursNumber = 3;  // already clamped
    int used = 0;
    int unused = 0;
    int compliant = 0;
    // The period summary; its values are shown only when its state is OK.
    SESSION_STATE state = SESSION_NOT_CHECKED;
    double pressure = 0;
    CMyOleDateTimeSpan usingDuration;
    CMyOleDateTimeSpan rampDuration;
    double meanPressure = 0;
    double lowestMeanPressure = 0;
    double highestMeanPressure = 0;
};
// "Analysis period"; nothing without a selection.
void AddSelectionRows(SynthesisRowList& list, const SelectionFigures& figures);

// What a report shows besides the data object: the selection's counts and summary, and the night
// calendar's selection.
template <class Session>
struct SynthesisInput {
    const SynthesisCounts<Session>* counts = nullptr;
    const Session* summary = nullptr;
    double lowestMeanPressure = 0;
    double highestMeanPressure = 0;
    int selectedNights = 0;
    CMyOleDateTime firstSelected;
    CMyOleDateTime lastSelected;
    int hoursNumber = 3;  // already clamped
    // The page's rows where a module's differ from the screen's.
    bool forPdf = false;
};

template <class Session>
const SynthesisCounts<Session>& CountsOf(const SynthesisInput<Session>& in) {
    static const SynthesisCounts<Session> none;
    return in.counts ? *in.counts : none;
}

template <class Session>
void AddDaysRows(SynthesisRowList& list, const SynthesisInput<Session>& in, bool tightTitle) {
    const SynthesisCounts<Session>& c = CountsOf(in);
    AddDaysRows(list, c.nightsWithUse, c.nightsWithoutUse, tightTitle);
}

template <class Session>
void AddSelectionRows(SynthesisRowList& list, const SynthesisInput<Session>& in) {
    const SynthesisCounts<Session>& c = CountsOf(in);
    SelectionFigures f;
    f.selectedNights = in.selectedNights;
    f.firstSelected = in.firstSelected;
    f.lastSelected = in.lastSelected;
    f.hoursNumber = in.hoursNumber;
    f.used = c.nightsWithUse;
    f.unused = c.nightsWithoutUse;
    f.compliant = c.compliantNights;
    f.lowestMeanPressure = in.lowestMeanPressure;
    f.highestMeanPressure = in.highestMeanPressure;
    if (in.summary) {
        f.state = in.summary->GetState();
        f.pressure = in.summary->GetPressure();
        f.usingDuration = in.summary->GetUsingDuration();
        f.rampDuration = in.summary->GetRampDuration();
        f.meanPressure = in.summary->GetMeanPressure();
    }
    AddSelectionRows(list, f);
}

// The labels whose widest text places the value column, without their " :": the device's two
// first when asked, the hour counter's two words joined by `joint`.
std::vector<CString> SynthesisMeasuredLabels(bool withDevice, const char16_t* joint);

// The pixels one of the report's ten scroll positions moves, for content `overflow` pixels taller
// than its area: ten positions uncover it all.
int SynthesisScrollStep(int overflow);

}  // namespace modkit::fixed
