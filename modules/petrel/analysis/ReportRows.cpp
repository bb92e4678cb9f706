/*
 * Builds the report rows that bilevel reports have in common: settings, respiratory rate, tidal
 * volume and event counts. Each row goes through one caller-owned item, which is refilled and
 * handed to the report's group, so rows appear in call order and the item ends up holding the last
 * one. The settings rows come straight from one settings record, while the rate, volume and event
 * figures come from an averaged session. Captions and units are loaded by text id, so the layout
 * here is independent of the language.
 */
#include "modules/petrel/analysis/ReportRows.h"

#include "common/base/CDM.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/petrel/data/CTernBilAvSession.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

namespace {

constexpr UINT kTextMode = 2495;
constexpr UINT kTextEpap = 2650;
constexpr UINT kTextIpap = 2649;
constexpr UINT kTextBackupFrequency = 2651;
constexpr UINT kTextBpm = 2665;
constexpr UINT kTextIERatio = 2655;
constexpr UINT kTextRiseTime = 2654;
constexpr UINT kTextInspSens = 2631;
constexpr UINT kTextExpSens = 2633;
constexpr UINT kTextCpap = 2575;
constexpr UINT kTextPrescribed = 2497;
constexpr UINT kTextPressureAlter = 2340;
constexpr UINT kTextYes = 2060;
constexpr UINT kTextNo = 2341;
constexpr UINT kTextPatientPressure = 2669;
constexpr UINT kTextRampTime = 2571;
constexpr UINT kTextComfort = 2667;
constexpr UINT kTextCircuit = 2720;
constexpr UINT kTextSpontaneous = 2653;
constexpr UINT kTextMin = 2512;
constexpr UINT kTextMax = 2513;
constexpr UINT kTextAverage = 2478;
constexpr UINT kTextLitre = 2767;

// Overwrites both caption and text of the shared item, so nothing of the previous row carries
// over; its other properties are left as the caller set them.
void AddRow(CReportWnd& report, int group, CReportWndItem& item, UINT caption, const CString& text) {
    item.SetCaption(LoadText(caption));
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

}  // namespace

void AddSettingsRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilSettings& s) {
    CString text;
    // The two branches list different pressures, so a report gets either the bilevel or the CPAP
    // set of rows, never a mix; the ramp, comfort and circuit rows below follow both.
    if (s.IsBilevelEnabled()) {
        s.GetPilotModeString(text);
        AddRow(report, group, item, kTextMode, text);
        AddRow(report, group, item, kTextEpap, s.FormatPressure(s.GetEPAPSetting()));
        AddRow(report, group, item, kTextIpap, s.FormatPressure(s.GetIPAPSetting()));
        if (s.GetDeviceType() == SOMNIVALE_MAPLEST) {
            // The frequency is held in tenths and the integer division drops the remainder: 125 is
            // shown as 12.
            AddRow(report, group, item, kTextBackupFrequency,
                   CString::Formatted(u"%01d %s", s.GetBackUpFrequency() / 10, LoadText(kTextBpm)));
            CTernBilSettings::GetIERatioString(s.GetIERatio(), text);
            AddRow(report, group, item, kTextIERatio, text);
        }
        AddRow(report, group, item, kTextRiseTime, CString::Formatted(u"%01d", s.GetRiseTime()));
        AddRow(report, group, item, kTextInspSens, CString::Formatted(u"%01d", s.GetSensibiliteInspiBil()));
        AddRow(report, group, item, kTextExpSens, CString::Formatted(u"%01d", s.GetSensibiliteExpiBil()));
    } else {
        AddRow(report, group, item, kTextMode, LoadText(kTextCpap));
        AddRow(report, group, item, kTextPrescribed, s.FormatPressure(s.GetConsPressure()));
        AddRow(report, group, item, kTextPressureAlter, LoadText(s.IsPressureAlter() ? kTextYes : kTextNo));
        // The row count varies with this flag: the patient pressure is listed only when the row
        // above says yes.
        if (s.IsPressureAlter())
            AddRow(report, group, item, kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
    }
    // The casts make both arguments match the %d of the format, whatever type the getters return.
    AddRow(report, group, item, kTextRampTime,
           CString::Formatted(u"%d min (%d min)", static_cast<int>(s.GetRampTime()),
                              static_cast<int>(s.GetMaxRampTime())));
    AddRow(report, group, item, kTextComfort, s.FormatPressure(s.GetComfortPressure()));
    s.GetCalibString(text);
    AddRow(report, group, item, kTextCircuit, text);
}

// The limit is tested on the unrounded rate, so 30.2 gives ">30 bpm" while 29.6 is rounded up to
// "30 bpm".
CString FormatRespRate(double perMinute) {
    // A rate of exactly 30 is one the device counted, not one beyond its scale: every report
    // shows it as the waveforms report does, "30 bpm".
    if (perMinute > 30) return CString(u">30 ") + LoadText(kTextBpm);
    return CString::Formatted(u"%d %s", CDM::Round(perMinute), LoadText(kTextBpm));
}

void AddRespRateRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilAvSession& average,
                     const CTernBilSettings* latest, bool withData) {
    // A null `latest` is accepted and simply leaves out the share of spontaneous cycles and its
    // spacer.
    if (latest && latest->GetDeviceType() == SOMNIVALE_MAPLEST) {
        AddRow(report, group, item, kTextSpontaneous,
               CString::Formatted(u"%01d", CDM::Round(average.GetPourcentCycleSpon())) + u" %");
        // A row of blanks sets the share apart from the rates. It bypasses AddRow because that
        // takes a text id for the caption.
        item.SetCaption(u"  ");
        item.SetText(u"  ");
        report.AddItemToGroup(group, item);
    }
    // Decides once for the three rows between figure and placeholder, so a selection without data
    // can't show a rate of 0 as if it had been measured.
    auto rate = [&](double perMinute) { return withData ? FormatRespRate(perMinute) : CString(modkit::kNoFigure); };
    AddRow(report, group, item, kTextMin, rate(average.GetRespRateMin()));
    AddRow(report, group, item, kTextMax, rate(average.GetRespRateMax()));
    AddRow(report, group, item, kTextAverage, rate(average.GetRespRate()));
}

void AddVolumeRows(CReportWnd& report, int group, CReportWndItem& item, const CTernBilAvSession& average,
                   bool withData) {
    // Held in hundredths of a litre.
    auto volume = [&](double hundredths) {
        // The parameter is a double, so the division keeps its fraction: 52 hundredths print as
        // 0.5.
        return withData ? CString::Formatted(u"%.1f %s", hundredths / 100, LoadText(kTextLitre))
                        : CString(modkit::kNoFigure);
    };
    AddRow(report, group, item, kTextMin, volume(average.GetVolumMin()));
    AddRow(report, group, item, kTextMax, volume(average.GetVolumMax()));
    AddRow(report, group, item, kTextAverage, volume(average.GetVolum()));
}

// With the ramp, the total is the sum of four counts, obstructive and central for apnoeas and
// hypopnoeas alike; without it, a single ready-made total is taken.
ApneaHypopneaCount CountApneasHypopneas(const CTernBilAvSession& average, bool withRamp) {
    ApneaHypopneaCount c;
    c.count =
        withRamp ? average.GetApneasOBS() + average.GetApneasCA() + average.GetHypopneasOBS() + average.GetHypopneasCA()
                 : average.GetAH_HR();
    // Both variants are divided by the same usage duration: 12 events over 6 hours give an index
    // of 2, whether or not the ramp's events are among the 12.
    c.index = modkit::EventIndex(c.count, modkit::UsageHours(average.GetUsageDuration()));
    return c;
}

}  // namespace petrel
