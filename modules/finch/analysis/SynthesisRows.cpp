/*
 * Builds the synthesis report as a flat list of titled rows, which the view then draws on screen
 * or writes to a PDF page. The rows come from three sources: the first settings record, the
 * device's session and meter figures, and the selection passed in by the caller. Their order is
 * the order of the report, so each section is appended in turn, and two early returns cut the list
 * short when there is nothing to base the later sections on.
 */
#include "modules/finch/analysis/SynthesisRows.h"

#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSettings.h"

namespace finch {

namespace {

using modkit::fixed::HoursMinutes;
using modkit::fixed::PressureText;

constexpr UINT kTextNoSettings = 2134;
constexpr UINT kTextModel = 2079;  // "Morvane Alder"
constexpr UINT kTextHourCounter = 2430;
constexpr UINT kTextConfiguration = 2425;
constexpr UINT kTextDownloaded = 2426;

}  // namespace

std::vector<CString> SynthesisMeasuredLabels(bool page) {
    // The screen joins the hour counter's words by two blanks, the page by one.
    return modkit::fixed::SynthesisMeasuredLabels(!page, page ? u" " : u"  ");
}

std::vector<SynthesisRow> SynthesisReportRows(CFinchData& data, const SynthesisInput& in, bool& complete) {
    complete = false;
    modkit::fixed::SynthesisRowList r;
    const CFinchSettings* settings = data.GetSettings(0);
    if (!settings) {
        r.Message(kTextNoSettings);
        return r.rows;
    }
    r.Title(2609);
    CString device;
    device.Format(u"%s (%s)", static_cast<const char16_t*>(LoadText(kTextModel)),
                  static_cast<const char16_t*>(settings->GetSoftVersion()));
    r.Add(2487, device);
    r.Add(2483, settings->GetSerialNumber());
    r.Add(LoadText(kTextHourCounter) + u" " + LoadText(kTextConfiguration),
          HoursMinutes(data.GetHourMeterAt1stCompliance()));
    r.Add(LoadText(kTextHourCounter) + u" " + LoadText(kTextDownloaded), HoursMinutes(settings->GetHourMeter()));
    // Without a counted session there is no period or usage to show; the rows so far are returned
    // with `complete` still false.
    if (data.GetTotalSessionsCount() == 0) return r.rows;

    modkit::fixed::DeviceFigures figures;
    figures.sessionCount = data.GetSessionCount();
    figures.totalSessions = data.GetTotalSessionsCount();
    figures.download = data.GetDownloadDateTime();
    // The meter's advance since the first compliance reading: 1500 at download and 300 at that
    // reading give 1200, in the meter's own unit.
    figures.operating = settings->GetHourMeter() - data.GetHourMeterAt1stCompliance();
    figures.compliance = data.GetComplianceDuration();
    // The list is in start order, so its last session is the one that started latest, and the
    // period ends when that session ends, not when it starts. If no session is found the period
    // keeps its default.
    if (const CFinchSession* last = data.GetFinchSession(figures.sessionCount - 1))
        figures.period = modkit::fixed::ShiftedPeriod(data.GetDateTime1stCompliance(),
                                                      last->GetDateTime() + last->GetGlobalDuration());
    modkit::fixed::AddDeviceRows(r, figures);
    modkit::fixed::AddUsageRows(r, figures);

    // The usage columns' heading follows the title without its extra space.
    modkit::fixed::AddDaysRows(r, in, true);

    r.Title(2641);
    r.Add(2497, PressureText(settings->GetPressure()));
    r.Add(2669, PressureText(settings->GetPatientPressure()));
    CString text;
    text.Format(u"%dmin (%dmin)", static_cast<int>(settings->GetRampTime()),
                static_cast<int>(settings->GetMaxRampTime()));
    // The comfort pressure only matters with a ramp; the section's gap follows its last row.
    const bool ramp = settings->GetRampTime() != 0;
    r.Add(2571, text, !ramp);
    if (ramp) r.Add(2667, PressureText(settings->GetComfortPressure()), true);

    // From here the device's part is whole. The flag does not depend on the selection, whose rows
    // are added after it.
    complete = true;
    modkit::fixed::AddSelectionRows(r, in);
    return r.rows;
}

}  // namespace finch
