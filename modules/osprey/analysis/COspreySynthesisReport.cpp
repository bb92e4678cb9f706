#include "modules/osprey/analysis/COspreySynthesisReport.h"

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/ui/CWinApp.h"

namespace osprey {

namespace {

constexpr LANGID kJapanese = 1041;
constexpr const char16_t* kTenBlanks = u"          ";

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

COspreySynthesisReport::COspreySynthesisReport(COspreyAnalysis* owner) : COspreyReportChildWnd(owner) {
    m_nCtrlID = kControlId;
    MapNotify(graphs::NM_NC_DBLCLK, modkit::CalendarReportPanes::kIdCalendar,
              &COspreySynthesisReport::OnSessionCalendarDblClk);
    MapNotify(graphs::NM_NC_SELCHANGE, modkit::CalendarReportPanes::kIdCalendar,
              &COspreySynthesisReport::OnNightCalendarSelChanged);
    MapMessage(UM_REPORT_ERASEBKGND, &COspreySynthesisReport::OnReportEraseBkgnd);
}

COspreySynthesisReport::~COspreySynthesisReport() = default;

int COspreySynthesisReport::OnCreate(LPCREATESTRUCT cs) {
    if (COspreyReportChildWnd::OnCreate(cs) == -1 || !m_pOwner) return -1;
    CString font;
    GetReportFontName(font);
    if (!m_Panes.Create(this, cs->cx, cs->cy, font, m_wLanguage, modkit::CalendarReportPanes::kIdReport,
                        modkit::kMorvaneScale, modkit::PanesLayout::MorvaneHalves))
        return -1;
    return 0;
}

void COspreySynthesisReport::OnSize(UINT type, int cx, int cy) {
    COspreyReportChildWnd::OnSize(type, cx, cy);
    m_Panes.Layout(cx, cy);
}

LRESULT COspreySynthesisReport::OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
    return modkit::CalendarReportPanes::EraseInView(m_pOwner, wParam);
}

void COspreySynthesisReport::UpdateReport() {
    Build(
        BuildOrder::CalendarThenItems, [this] { UpdateCalendar(); }, [this] { UpdateItems(); });
}

void COspreySynthesisReport::SelectNights(const CArray<CMyOleDateTime>& nights) {
    if (!m_bStale) return;
    m_bStale = false;
    // The calendar is filled when the report is first shown; the sessions of data handed over
    // since would otherwise never reach it.
    if (IsCalendarOutdated()) UpdateCalendar();
    std::vector<CMyOleDateTime> dates;
    for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
    if (m_Panes.Calendar().GetSafeHwnd()) m_Panes.Calendar().SelectItems(dates, 1);
    UpdateItems();
}

void COspreySynthesisReport::ExportPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    m_Panes.Calendar().ExportPDF(&doc);
    doc.AddPages(1);
    m_Panes.Report().ExportPDF(doc, y, false);
}

void COspreySynthesisReport::UpdateCalendar() {
    FillSessionCalendar(m_Panes.Calendar());
}

void COspreySynthesisReport::AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption,
                                    const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

void COspreySynthesisReport::BuildItems(UINT title, const std::function<void(ItemContext&)>& groups) {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    report.SetTitle(LoadText(title));
    report.SendMessage(WM_SETREDRAW, 0, 0);
    report.DeleteAllItems();
    const auto finish = [&] {
        report.SendMessage(WM_SETREDRAW, 1, 0);
        report.Invalidate(TRUE);
        UpdateWindow();
    };
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        finish();
        return;
    }
    ItemContext c{report,
                  *m_pOwner,
                  *data,
                  modkit::ReadComplianceCriteria(),
                  static_cast<int>(m_pOwner->GetSelectedNights().GetSize()),
                  {},
                  {},
                  {},
                  {}};
    m_Panes.InvalidateInView(m_pOwner);
    if (m_Panes.Calendar().GetRangeOfSelection(c.start, c.end, true) != 1) {
        report.AddGroup(LoadText(2059));
        finish();
        return;
    }
    CString font;
    GetReportFontName(font);
    c.value.SetFont(font);
    c.value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    c.value.SetFontStyle(m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    c.header.SetFont(font);
    c.header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    c.header.SetFontStyle(TXT_FONT_NORMAL);
    groups(c);
    finish();
}

void COspreySynthesisReport::AddPeriodRows(ItemContext& c, int group, CReportWndItem& item) {
    AddRow(c.report, group, item, Caption(2438), c.start.FormatDate(0));
    AddRow(c.report, group, item, Caption(2439), c.end.FormatDate(0));
    AddRow(c.report, group, item, Caption(2437),
           CString::Formatted(u"%d ", m_Panes.Calendar().GetSelectedCount()) + LoadText(2428));
}

void COspreySynthesisReport::AddLatestSettingsGroup(ItemContext& c, CReportWndItem& item) {
    const int g = c.report.AddGroup(LoadText(2624));
    item.SetTextProperties(&c.value);
    for (const SettingsRow& row : LatestSettingsRows(c.view.GetLastSettings(), PatientPressureRow::WhenPressureAlter))
        AddRow(c.report, g, item, row.caption, row.text);
}

void COspreySynthesisReport::UpdateItems() {
    BuildItems(2640, [this](ItemContext& c) {
        const COspreyAvSession& period = c.view.GetSelectionAverage();
        const bool hasData = c.view.IsSelectionNotEmpty();
        const int N = c.nights;
        const COspreySettings& current = *c.data.GetCurrentSettings();
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2675));
        AddPeriodRows(c, g, item);
        AddRow(c.report, g, item, Caption(2057), modkit::FormatPerNight(period.GetGlobalDuration(), N));
        AddRow(c.report, g, item, Caption(2058), modkit::FormatPerNight(period.GetUsageDuration(), N));
        AddRow(c.report, g, item, Caption(2852), modkit::FormatHoursMinutes(period.GetTimeInRamp()));
        AddRow(c.report, g, item, Caption(2260), modkit::FormatHoursMinutes(period.GetINFO1Duration()));
        AddRow(c.report, g, item,
               LoadText(2446) + u" >= " + CString::Formatted(u"%d", c.criteria.hoursNumber) + u" " + LoadText(2473) +
                   u" :",
               modkit::FormatNightShare(c.view.GetCompliantNights(), N));

        AddLatestSettingsGroup(c, item);

        g = c.report.AddGroup(LoadText(2424));
        const auto pressure = [&](double tenths) { return current.FormatPressure(tenths); };
        AddRow(c.report, g, item, LoadText(2512) + kTenBlanks + LoadText(2513) + kTenBlanks + LoadText(2478),
               hasData ? pressure(period.GetMinPressure()) + kTenBlanks + pressure(period.GetMaxPressure()) +
                             kTenBlanks + pressure(period.GetPressure())
                       : CString(u"--") + kTenBlanks + u"--" + kTenBlanks + u"--");
        CString efficient;
        efficient.Format(2471, c.criteria.timePercent);
        AddRow(c.report, g, item, efficient + u" :",
               c.view.GetEffectivePressure() > 0 ? pressure(c.view.GetEffectivePressure()) : CString(u"--"));

        g = c.report.AddGroup(LoadText(2500));
        CDCTxtBox columns = c.header;
        // Bold as the values are, and as they are normal in Japanese.
        columns.SetFontStyle(c.value.GetFontStyle());
        item.SetTextProperties(&columns);
        AddRow(c.report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
        item.SetTextProperties(&c.value);
        const auto leak = [&](double hundredths) { return hasData ? modkit::FormatLeak(hundredths) : CString(u"--"); };
        AddRow(c.report, g, item, LoadText(2512), leak(period.GetMinLeak()));
        AddRow(c.report, g, item, LoadText(2513), leak(period.GetMaxLeak()));
        AddRow(c.report, g, item, LoadText(2478), leak(period.GetLeak()));

        const double hours = modkit::UsageHours(period.GetUsageDuration());
        const auto count = [&](unsigned n) { return modkit::FormatCountIndex(n, hours, hasData); };
        const CString indexHeader = LoadText(2479) + u"   \t" + LoadText(2480);
        g = c.report.AddGroup(LoadText(2259));
        item.SetTextProperties(&c.header);
        AddRow(c.report, g, item, CString(), indexHeader);
        item.SetTextProperties(&c.value);
        AddRow(c.report, g, item, LoadText(2042), count(period.GetApneasOBS() + period.GetHypopneasOBS()));
        AddRow(c.report, g, item, LoadText(2043), count(period.GetApneasCA() + period.GetHypopneasCA()));

        g = c.report.AddGroup(LoadText(2646));
        item.SetTextProperties(&c.header);
        AddRow(c.report, g, item, CString(), indexHeader);
        item.SetTextProperties(&c.value);
        AddRow(c.report, g, item, Caption(2036), count(period.GetApneasOBS()));
        AddRow(c.report, g, item, Caption(2038), count(period.GetApneasCA()));
        AddRow(c.report, g, item, Caption(2039), count(period.GetHypopneasOBS()));
        AddRow(c.report, g, item, Caption(2041), count(period.GetHypopneasCA()));
        AddRow(c.report, g, item, Caption(2035), count(period.GetSnorings()));
        AddRow(c.report, g, item, Caption(2499), count(period.GetRuns()));
        AddRow(c.report, g, item, CString(), CString());
    });
}

void COspreySynthesisReport::OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
    if (OnSessionCalendarSelChanged(m_Panes.Calendar(), notification, result)) UpdateItems();
}

}  // namespace osprey
