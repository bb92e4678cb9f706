#include "modules/osprey/analysis/COspreySettingsReport.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

namespace {

constexpr LANGID kJapanese = 1041;
constexpr short kSettingsChangeBit = 0x80;

}  // namespace

COspreySettingsReport::COspreySettingsReport(COspreyAnalysis* owner) : COspreyReportChildWnd(owner) {
    m_nCtrlID = kControlId;
    MapNotify(graphs::NM_NC_DBLCLK, modkit::CalendarReportPanes::kIdCalendar,
              &COspreySettingsReport::OnSessionCalendarDblClk);
    MapNotify(graphs::NM_NC_SELCHANGE, modkit::CalendarReportPanes::kIdCalendar,
              &COspreySettingsReport::OnNightCalendarSelChanged);
    MapMessage(UM_REPORT_ERASEBKGND, &COspreySettingsReport::OnReportEraseBkgnd);
}

COspreySettingsReport::~COspreySettingsReport() = default;

int COspreySettingsReport::OnCreate(LPCREATESTRUCT cs) {
    if (COspreyReportChildWnd::OnCreate(cs) == -1 || !m_pOwner) return -1;
    CString font;
    GetReportFontName(font);
    if (!m_Panes.Create(this, cs->cx, cs->cy, font, m_wLanguage, kIdReport, modkit::kMorvaneScale,
                        modkit::PanesLayout::MorvaneHalves))
        return -1;
    return 0;
}

void COspreySettingsReport::OnSize(UINT type, int cx, int cy) {
    COspreyReportChildWnd::OnSize(type, cx, cy);
    m_Panes.Layout(cx, cy);
}

LRESULT COspreySettingsReport::OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
    return modkit::CalendarReportPanes::EraseInView(m_pOwner, wParam);
}

void COspreySettingsReport::UpdateReport() {
    Build(
        BuildOrder::CalendarThenItems, [this] { UpdateCalendar(); }, [this] { UpdateItems(); });
}

void COspreySettingsReport::SelectNights(const CArray<CMyOleDateTime>& nights) {
    m_bStale = false;
    // Made for the data shown before: what it lists is no longer the data's.
    if (IsCalendarOutdated()) UpdateReport();
    std::vector<CMyOleDateTime> dates;
    for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
    if (m_Panes.Calendar().GetSafeHwnd()) m_Panes.Calendar().SelectItems(dates, 1);
}

void COspreySettingsReport::ExportPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    m_Panes.Report().ExportPDF(doc, y, false);
}

void COspreySettingsReport::UpdateCalendar() {
    FillSessionCalendar(m_Panes.Calendar());
}

std::vector<modkit::morvane::SettingsChange> COspreySettingsReport::CollectChanges(COspreyData& data) {
    std::vector<modkit::morvane::MarkedSession> sessions;
    for (int i = 0; i < data.GetSessionCount(); ++i) {
        const COspreySession* s = data.GetOspreySession(i);
        if (!s) continue;
        const COspreySession::Channel& channel = s->GetFlowLimitationChannel();
        const std::size_t minutes = std::min<std::size_t>(s->Get1mnBlocNumber(), channel.size());
        modkit::morvane::MarkedSession marked{s->GetDateTime(), std::vector<bool>(minutes)};
        for (std::size_t m = 0; m < minutes; ++m) marked.marks[m] = (channel[m] & kSettingsChangeBit) != 0;
        sessions.push_back(std::move(marked));
    }
    return modkit::morvane::CollectSettingsChanges(sessions, data.GetSettingsCount());
}

void COspreySettingsReport::UpdateItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    const modkit::ReportListRebuild rebuild(report, LoadText(2678), &report);
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);
    CString font;
    GetReportFontName(font);
    CDCTxtBox value;
    value.SetFont(font);
    value.SetFontStyle(m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    CReportWndItem item;
    item.SetTextProperties(&value);
    const auto add = [&](int group, const CString& caption, const CString& text) {
        item.SetCaption(caption);
        item.SetText(text);
        report.AddItemToGroup(group, item);
    };
    bool latest = true;
    for (const modkit::morvane::SettingsChange& change : CollectChanges(*data)) {
        CString title = change.date.FormatDateTime();
        if (latest) title += u" (" + LoadText(2641) + u" " + u") ";
        latest = false;
        const int g = report.AddGroup(title);
        for (const SettingsRow& row : LatestSettingsRows(data->GetSettings(change.history), PatientPressureRow::Always))
            add(g, row.caption, row.text);
    }
    add(report.AddGroup(CString(u" ")), CString(), CString());
}

void COspreySettingsReport::OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
    // What it lists does not follow the selection.
    OnSessionCalendarSelChanged(m_Panes.Calendar(), notification, result);
}

}  // namespace osprey
