#include "modules/gannet/analysis/CTernAutoSettingsReport.h"

#include "common/base/HeronMessages.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CReportWndItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "platform/ui/CWinApp.h"

namespace gannet {

namespace {

constexpr UINT kTextTitle = 2678;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextDateTime = 2352;

}  // namespace

CTernAutoSettingsReport::CTernAutoSettingsReport(CTernAutoAnalysis* owner)
    : CalendarPanesReport(owner, {kControlId, kIdReport, true, true}) {}

CTernAutoSettingsReport::~CTernAutoSettingsReport() = default;

void CTernAutoSettingsReport::ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime&, const CMyOleDateTime&,
                                        int) {
    if (!doc.GetPDFAPI()) return;
    m_Panes.Report().ExportPDF(doc, y, GetPDFOptions().PageBreak == 0);
    y += 20;
}

std::vector<const CTernAutoSettings*> CTernAutoSettingsReport::SettingsInForce(CTernAutoData& data,
                                                                               const CMyOleDateTime& start,
                                                                               const CMyOleDateTime& end) {
    std::vector<const CTernAutoSettings*> listed;
    // The newest record dated before the period is the one the device ran with when it began.
    const CTernAutoSettings* before = nullptr;
    bool startCovered = false;
    for (int i = data.GetSettingsCount() - 1; i >= 0; --i) {
        const auto* settings = dynamic_cast<const CTernAutoSettings*>(data.GetSettings(i));
        if (!settings) continue;
        const CMyOleDateTime date = settings->GetDateTime();
        if (date.GetStatus() != COleDateTime::valid) continue;
        if (start <= date && date <= end) {
            listed.push_back(settings);
            if (date == start) startCovered = true;
        } else if (date < start && (!before || before->GetDateTime() < date)) {
            before = settings;
        }
    }
    if (before && !startCovered) listed.push_back(before);
    return listed;
}

void CTernAutoSettingsReport::BuildItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    report.SetTitle(LoadText(kTextTitle));
    report.SendMessage(WM_SETREDRAW, 0, 0);
    report.DeleteAllItems();
    auto finish = [&] {
        report.SendMessage(WM_SETREDRAW, 1, 0);
        report.Invalidate();
        report.UpdateWindow();
    };
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(kTextNoData));
        finish();
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);

    CMyOleDateTime start, end;
    if (m_Panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(kTextSelectPeriod));
        finish();
        return;
    }

    CString font;
    GetReportFontName(font);
    CDCTxtBox style;
    style.SetFont(font);
    style.SetFontColor(CColor(BC_BLACK, CS_RGB));
    style.SetFontStyle(m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    CReportWndItem item;
    item.SetTextProperties(&style);
    const std::vector<const CTernAutoSettings*> listed = SettingsInForce(*data, start, end);
    for (const CTernAutoSettings* settings : listed) {
        const int g = report.AddGroup(settings->GetDateTime().Format(kTextDateTime));
        CTernAutoSynthesisReport::AddSettingsBlock(report, g, item, *settings);
    }
    if (listed.empty()) report.AddGroup(LoadText(kTextNoData));
    finish();
}

}  // namespace gannet
