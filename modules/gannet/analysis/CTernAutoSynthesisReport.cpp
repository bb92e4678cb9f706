#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"

#include <vector>

#include "common/base/CDM.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/tern/analysis/EventRows.h"
#include "platform/ui/CWinApp.h"

namespace gannet {

namespace {

CString Hours(const CMyOleDateTimeSpan& span) {
    return modkit::FormatHours(span);
}

// The span's own length: its whole-day total would drop the hours of every day but the last.
CMyOleDateTimeSpan PerDay(const CMyOleDateTimeSpan& span, int count) {
    if (count <= 0) return CMyOleDateTimeSpan(0.0);
    return CMyOleDateTimeSpan(static_cast<double>(span) / count);
}

CString Hours(const CMyOleDateTimeSpan& span, int count) {
    return count <= 0 ? CString(u"0") : Hours(PerDay(span, count));
}

// Text styles of one build.
struct Styles {
    CDCTxtBox header, value, highlight;
    CTextBox plain;
};

void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

}  // namespace

CTernAutoSynthesisReport::CTernAutoSynthesisReport(CTernAutoAnalysis* owner)
    : CalendarPanesReport(owner, {kControlId, modkit::CalendarReportPanes::kIdReport, true, true}) {
    m_LeaksGraph.SetXAxisLimited();
    m_LeaksGraph.SetXCaptionUnderAxis();
    m_IndexGraph.SetXAxisLimited();
    MapNotify(104, modkit::CalendarReportPanes::kIdReport, &CTernAutoSynthesisReport::OnReportRClick);
}

CTernAutoSynthesisReport::~CTernAutoSynthesisReport() = default;

void CTernAutoSynthesisReport::OnPanesCreated() {
    if (m_wLanguage == kJapanese) {
        m_LeaksGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        m_IndexGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

void CTernAutoSynthesisReport::ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&,
                                         const CMyOleDateTime&, int) {
    m_Panes.ExportPDF(doc, y, itemType);
}

void CTernAutoSynthesisReport::OnReportRClick(NMHDR* notification, LRESULT* result) {
    if (!m_pOwner) return;
    LRESULT answer = 0;
    m_pOwner->OnReportRClick(notification, &answer);
    if (result) *result = answer;
    if (answer == 1) {
        BuildItems();
        m_bStale = false;
    }
}

void CTernAutoSynthesisReport::BuildItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    const modkit::ReportListRebuild rebuild(report, LoadText(2640), &report);
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernAutoAnalysis& view = *m_pOwner;
    const int N = static_cast<int>(view.GetSelectedNights().GetSize());
    const int U = view.GetSelectedNightCount();
    const int C = view.GetCompliantNights();
    const CTernAutoAvSession& average = view.GetSelectionAverage();
    const bool anySession = view.IsSelectionNotEmpty();
    const double efficient = view.GetEffectivePressure();
    const CTernAutoSettings* latest = view.GetLastSettings();
    const CTernAutoSettings& current = *data->GetCurrentSettings();
    m_Panes.InvalidateInView(m_pOwner);

    CMyOleDateTime start, end;
    if (m_Panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }

    CString font;
    GetReportFontName(font);
    Styles st;
    st.header.SetFont(font);
    st.header.SetFontColor([] {
        CColor c;
        c.LoadColor(BYTE{77}, BYTE{77}, BYTE{77});
        return c;
    }());
    st.header.RemoveTabs();
    st.value.SetFont(font);
    st.value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    st.value.SetFontStyle(TXT_FONT_NORMAL);
    st.highlight.SetFont(font);
    st.highlight.SetFontColor([] {
        CColor c;
        c.LoadColor(BYTE{0}, BYTE{0}, BYTE{255});
        return c;
    }());
    st.highlight.SetFontStyle(m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);

    CReportWndItem item;
    item.SetTextProperties(&st.value);
    auto look = [&](const CTextBox* caption, const CTextBox* text) {
        item.SetCaptionProperties(caption);
        item.SetTextProperties(text);
    };
    auto format = [&](const CTernAutoSettings& s, double raw) { return s.FormatPressure(raw); };

    // 7a. The period.
    int g = report.AddGroup(CString());
    AddRow(report, g, item, LoadText(2438), start.Format(2351));
    AddRow(report, g, item, LoadText(2439), end.Format(2351));
    AddRow(report, g, item, LoadText(2437),
           CString::Formatted(u"%d ", m_Panes.Calendar().GetSelectedCount()) + LoadText(2428));
    AddRow(report, g, item, LoadText(2057), Hours(average.GetGlobalDuration(), N));

    // 7b. Compliance.
    g = report.AddGroup(LoadText(2675));
    report.SetTitleToRect(g, 1);
    if (const CTextBox* props = item.GetTextProperties()) st.plain = *props;
    look(&st.highlight, &st.highlight);
    AddRow(report, g, item, LoadText(2058), Hours(average.GetUsageDuration(), N));
    AddRow(report, g, item,
           LoadText(2446) + u" >= " + CString::Formatted(u"%d", criteria.hoursNumber) + u" " + LoadText(2473),
           N <= 0 ? CString(u"-") : CString::Formatted(u"%d %%", CDM::Round(C * 100.0 / N)));
    look(nullptr, &st.plain);
    AddRow(report, g, item, CString(), CString());
    const CMyOleDateTimeSpan ramp = PerDay(average.GetTimeInRamp(), N);
    AddRow(report, g, item, LoadText(2853),
           CString::Formatted(u"%d h %02d", static_cast<int>(ramp.GetHours()), static_cast<int>(ramp.GetMinutes())));
    const double usage = static_cast<double>(average.GetUsageDuration());
    AddRow(report, g, item, LoadText(2854),
           usage > 0 ? CString::Formatted(u"(%.1f %%)", static_cast<double>(average.GetTimeInRamp()) * 100.0 / usage)
                     : CString(u"-"));
    report.AddBlankItemToGroup(g, item);
    AddRow(report, g, item, LoadText(2260), Hours(average.GetINFO1Duration()));

    // 7c. Days.
    const CString S(u"            ");
    g = report.AddGroup(LoadText(2045));
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2444));
    look(nullptr, &st.value);
    AddRow(report, g, item, LoadText(2440), CString::Formatted(u"%d%s\t%d", U, S, N - U));
    double W = N / 7.0;
    if (W == 0) W = 1.0;
    AddRow(report, g, item, LoadText(2441), CString::Formatted(u"%.1f%s\t%.1f", U / W, S, (N - U) / W));
    look(&st.highlight, &st.highlight);
    const double n = N > 0 ? N : 1;
    AddRow(report, g, item, LoadText(2442),
           CString::Formatted(u"%.1f%s\t%.1f", U * 100.0 / n, S, N > 0 ? (N - U) * 100.0 / n : 0.0));

    // 7d. Durations: nights of use, then the whole period.
    g = report.AddGroup(LoadText(2769));
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2445));
    look(nullptr, &st.value);
    if (U > 0) {
        AddRow(report, g, item, LoadText(2516),
               Hours(PerDay(average.GetUsageDuration(), U)) + u"\t" + Hours(PerDay(average.GetUsageDuration(), N)));
        const CMyOleDateTimeSpan shortest = average.GetMinUsageDuration();
        AddRow(report, g, item, LoadText(2512),
               Hours(shortest) + u"\t" + Hours(U < N ? CMyOleDateTimeSpan(0.0) : shortest));
        AddRow(report, g, item, LoadText(2513),
               Hours(average.GetMaxUsageDuration()) + u"\t" + Hours(average.GetMaxUsageDuration()));
    } else {
        for (UINT caption : {2516u, 2512u, 2513u}) AddRow(report, g, item, LoadText(caption), u"-   \t-");
    }

    // 7e. Pressure.
    g = report.AddGroup(LoadText(2424));
    report.SetTitleToRect(g, 1);
    look(&st.highlight, &st.highlight);
    CString caption;
    caption.Format(2471, criteria.timePercent);
    AddRow(report, g, item, caption + u" : ", efficient > 0 ? format(current, efficient) : CString(u"--"));
    look(nullptr, &st.plain);
    AddRow(report, g, item, LoadText(2512), anySession ? format(current, average.GetMinPressure()) : CString(u"--"));
    AddRow(report, g, item, LoadText(2513), anySession ? format(current, average.GetMaxPressure()) : CString(u"--"));
    AddRow(report, g, item, LoadText(2478), anySession ? format(current, average.GetPressure()) : CString(u"--"));

    // 7f. Detected events.
    CReportWndGroup events(LoadText(criteria.actionTypeVisuRampe == 1 ? 2819 : 2818));
    events.SetGraphExpanded(1);
    g = report.AddGroup(events);
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2480) + u"\t" + LoadText(2479));
    for (const modkit::tern::EventRow& row : modkit::tern::EventRows(average, criteria, anySession)) {
        if (!row.shown) continue;
        if (row.highlight)
            look(&st.highlight, &st.highlight);
        else
            look(nullptr, &st.plain);
        if (row.caption == 0) {
            AddRow(report, g, item, CString(), CString());
            continue;
        }
        AddRow(
            report, g, item, LoadText(row.caption),
            anySession ? CString::Formatted(u"%.1f \t%d", row.index, static_cast<int>(row.count)) : CString(u"--\t--"));
    }
    m_pOwner->UpdateAnchoredIndexGraph(report, m_IndexGraph, g, 3, 21, font, nullptr, false);

    // 7g. Leaks, held in hundredths of l/s.
    CReportWndGroup leaks(LoadText(2500));
    leaks.SetGraphExpanded(1);
    g = report.AddGroup(leaks);
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    look(nullptr, &st.value);
    auto leak = [&](double hundredths) {
        return anySession ? modkit::FormatLeak(hundredths) : CString(modkit::kNoFigure);
    };
    AddRow(report, g, item, LoadText(2512), leak(average.GetMinLeak()));
    AddRow(report, g, item, LoadText(2513), leak(average.GetMaxLeak()));
    AddRow(report, g, item, LoadText(2478), leak(average.GetLeak()));
    AddRow(report, g, item, CString(), CString());
    look(&st.highlight, &st.highlight);
    AddRow(report, g, item, LoadText(2776), CString());
    AddRow(report, g, item, LoadText(2777),
           anySession ? CString::Formatted(u"%.1f", average.GetLeakOverflowPct()) + u" %" : CString(u"--"));
    look(nullptr, &st.value);
    m_pOwner->UpdateAnchoredLeaksGraph(report, m_LeaksGraph, g, 3, 21, font, nullptr);

    // 7h. The latest settings.
    g = report.AddGroup(LoadText(2624));
    report.SetTitleToRect(g, 1);
    if (!latest)
        AddRow(report, g, item, LoadText(2614), u" ");
    else
        AddSettingsBlock(report, g, item, *latest);
}

void CTernAutoSynthesisReport::AddSettingsBlock(CReportWnd& report, int group, CReportWndItem& item,
                                                const CTernAutoSettings& s) {
    const bool autoMode = s.GetModeOsprey() != 0;
    CString text;
    if (autoMode) {
        s.GetPilotModeString(text);
        AddRow(report, group, item, LoadText(2495), text);
        AddRow(report, group, item, LoadText(2586), s.FormatPressure(s.GetMinPressure()));
        AddRow(report, group, item, LoadText(2585), s.FormatPressure(s.GetMaxPressure()));
        AddRow(report, group, item, LoadText(2343), LoadText((s.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        AddRow(report, group, item, LoadText(2644), LoadText((s.GetModeOsprey() & 0x20) ? 2170 : 2171));
        AddRow(report, group, item, LoadText(2515), s.FormatPressure(s.GetPresMaxCmdPause()));
    } else {
        AddRow(report, group, item, LoadText(2495), LoadText(2575));
        AddRow(report, group, item, LoadText(2497), s.FormatPressure(s.GetConsPressure()));
        AddRow(report, group, item, LoadText(2669), s.FormatPressure(s.GetPatientPressure()));
        AddRow(report, group, item, LoadText(2340), LoadText(s.IsPressureAlter() ? 2060 : 2341));
    }
    AddRow(report, group, item, LoadText(autoMode ? 2359 : 2571),
           CString::Formatted(u"%d min (%d min)", static_cast<int>(s.GetRampTime()),
                              static_cast<int>(s.GetMaxRampTime())));
    AddRow(report, group, item, LoadText(2667), s.FormatPressure(s.GetComfortPressure()));
    s.GetCalibString(text);
    AddRow(report, group, item, LoadText(2720), text);
    s.GetCCPlusString(text);
    AddRow(report, group, item, LoadText(2721), text);
}

}  // namespace gannet
