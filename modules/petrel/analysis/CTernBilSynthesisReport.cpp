#include "modules/petrel/analysis/CTernBilSynthesisReport.h"

#include "common/base/CDM.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/tern/analysis/SynthesisRows.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/analysis/ReportRows.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

namespace {

using modkit::tern::AddRow;

constexpr UINT kTextTitle = 2640;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextNoPeriod = 2059;
constexpr UINT kTextRespiratoryRate = 2116;
constexpr UINT kTextSpontaneous = 2653;
constexpr UINT kTextMin = 2512;
constexpr UINT kTextMax = 2513;
constexpr UINT kTextAverage = 2478;
constexpr UINT kTextTidalVolume = 2813;
constexpr UINT kTextLitre = 2767;
constexpr UINT kTextEventsWithRamp = 2819;
constexpr UINT kTextEventsWithoutRamp = 2818;
constexpr UINT kTextIndex = 2480;
constexpr UINT kTextNumber = 2479;
constexpr UINT kTextApneasHypopneas = 2044;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextPerMinute = 2680;
constexpr UINT kTextPerSecond = 2501;
constexpr UINT kTextLatestSettings = 2624;

}  // namespace

CTernBilSynthesisReport::CTernBilSynthesisReport(CTernBilAnalysis* owner)
    : CalendarPanesReport(owner,
                          {kControlId, modkit::CalendarReportPanes::kIdReport, true, true, kRateCalendarScale, true}) {}

void CTernBilSynthesisReport::ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&,
                                        const CMyOleDateTime&, int) {
    m_Panes.ExportPDF(doc, y, itemType);
}

void CTernBilSynthesisReport::BuildItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    const modkit::ReportListRebuild rebuild(report, LoadText(kTextTitle), &report);
    CTernBilData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(kTextNoData));
        return;
    }
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernBilAnalysis& view = *m_pOwner;
    const int D = static_cast<int>(view.GetSelectedNights().GetSize());
    const CTernBilAvSession& average = view.GetSelectionAverage();
    const bool hasSelection = view.IsSelectionNotEmpty();
    const CTernBilSettings* latest = view.GetLastSettings();
    m_Panes.InvalidateInView(m_pOwner);

    CMyOleDateTime start, end;
    if (m_Panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(kTextNoPeriod));
        return;
    }

    CString font;
    GetReportFontName(font);
    const modkit::tern::SynthesisStyles st(font, m_wLanguage);
    CReportWndItem item;
    auto look = [&](const CTextBox* caption, const CTextBox* text) {
        item.SetCaptionProperties(caption);
        item.SetTextProperties(text);
    };

    modkit::tern::SynthesisFigures figures;
    figures.start = start;
    figures.end = end;
    figures.calendarDays = m_Panes.Calendar().GetSelectedCount();
    figures.days = D;
    figures.used = view.GetSelectedNightCount();
    figures.compliant = view.GetCompliantNights();
    figures.hoursNumber = criteria.hoursNumber;
    figures.global = average.GetGlobalDuration();
    figures.usage = average.GetUsageDuration();
    figures.timeInRamp = average.GetTimeInRamp();
    figures.maskOff = average.GetINFO1Duration();
    figures.shortestUse = average.GetMinUsageDuration();
    figures.longestUse = average.GetMaxUsageDuration();
    modkit::tern::AddUsageGroups(report, item, st, figures);
    const CString S(modkit::tern::kColumnGap);
    const CString none(modkit::kNoFigure);

    int g = report.AddGroup(LoadText(kTextRespiratoryRate));
    report.SetTitleToRect(g, 1);
    if (latest && latest->GetDeviceType() == SOMNIVALE_MAPLEST) {
        AddRow(report, g, item, LoadText(kTextSpontaneous),
               CString::Formatted(u"%01d", CDM::Round(average.GetPourcentCycleSpon())) + u" %");
        AddRow(report, g, item, u"  ", u"  ");
    }
    auto rate = [&](double perMinute) { return hasSelection ? FormatRespRate(perMinute) : none; };
    AddRow(report, g, item, LoadText(kTextMin), rate(average.GetRespRateMin()));
    AddRow(report, g, item, LoadText(kTextMax), rate(average.GetRespRateMax()));
    AddRow(report, g, item, LoadText(kTextAverage), rate(average.GetRespRate()));

    // Volumes are held in hundredths of a litre.
    g = report.AddGroup(LoadText(kTextTidalVolume));
    report.SetTitleToRect(g, 1);
    auto volume = [&](double hundredths) {
        return hasSelection ? CString::Formatted(u"%.1f %s", hundredths / 100, LoadText(kTextLitre)) : none;
    };
    AddRow(report, g, item, LoadText(kTextMin), volume(average.GetVolumMin()));
    AddRow(report, g, item, LoadText(kTextMax), volume(average.GetVolumMax()));
    AddRow(report, g, item, LoadText(kTextAverage), volume(average.GetVolum()));

    // Any option other than 1 leaves the time in ramp out, as 0 does.
    const bool withRamp = criteria.actionTypeVisuRampe == 1;
    g = report.AddGroup(LoadText(withRamp ? kTextEventsWithRamp : kTextEventsWithoutRamp));
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(kTextIndex) + u"   \t" + LoadText(kTextNumber));
    look(&st.highlight, &st.highlight);
    const int count =
        withRamp ? average.GetApneasOBS() + average.GetApneasCA() + average.GetHypopneasOBS() + average.GetHypopneasCA()
                 : average.GetAH_HR();
    const double index = modkit::EventIndex(count, modkit::UsageHours(average.GetUsageDuration()));
    AddRow(report, g, item, LoadText(kTextApneasHypopneas),
           hasSelection ? CString::Formatted(u"%.1f%s\t%d", index, S, count) : none + S + u"\t" + none);
    AddRow(report, g, item, u"  ", u"  ");
    look(nullptr, &st.value);

    g = report.AddGroup(LoadText(kTextLeaks));
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(kTextPerMinute) + u"   \t" + LoadText(kTextPerSecond));
    look(nullptr, &st.value);
    auto leak = [&](double hundredths) { return hasSelection ? modkit::FormatLeak(hundredths) : none; };
    AddRow(report, g, item, LoadText(kTextMin), leak(average.GetMinLeak()));
    AddRow(report, g, item, LoadText(kTextMax), leak(average.GetMaxLeak()));
    AddRow(report, g, item, LoadText(kTextAverage), leak(average.GetLeak()));

    g = report.AddGroup(LoadText(kTextLatestSettings));
    report.SetTitleToRect(g, 1);
    if (latest) AddSettingsRows(report, g, item, *latest);
}

}  // namespace petrel
