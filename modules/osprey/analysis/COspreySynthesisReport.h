#pragma once
// The synthesis report of the Osprey analysis view, shown first when the patient's data holds
// sessions: a night calendar of every session on the left, hour by hour, in which the user
// selects nights and opens a session's detail, and on the right the grouped text report of the
// selected nights: compliance, the latest settings, pressure, leaks, the apnoea-hypopnoea
// indices and the other events. The compliance report derives from it with other text contents.

#include <functional>

#include "common/reports/CDCTxtBox.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/data/Compliance.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

class CReportWndItem;

namespace osprey {

class COspreyData;
class COspreySession;

class COspreySynthesisReport : public COspreyReportChildWnd {
public:
    static constexpr UINT kControlId = 965;

    explicit COspreySynthesisReport(COspreyAnalysis* owner);
    ~COspreySynthesisReport() override;

    void UpdateReport() override;
    void SelectNights(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y) override;
    using COspreyReportChildWnd::ExportPDF;
    // Refills the night calendar from the data's sessions.
    virtual void UpdateCalendar();
    // Rebuilds the groups and items of the text report.
    virtual void UpdateItems();

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    // What the groups of a text report are built from.
    struct ItemContext {
        CReportWnd& report;
        const COspreyAnalysis& view;
        COspreyData& data;
        modkit::ComplianceCriteria criteria;
        int nights;  // N, the selected nights
        CMyOleDateTime start, end;
        CDCTxtBox value, header;
    };
    // The frame every text report of these reports is built in: the title set, drawing off and
    // every group gone; the single group of no data or of no selection; otherwise `groups`; then
    // drawing on again.
    void BuildItems(UINT title, const std::function<void(ItemContext&)>& groups);
    // A row of `group` with the item's current style.
    static void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption,
                       const CString& text);
    // The "Start date", "End date" and "Period" rows.
    void AddPeriodRows(ItemContext& c, int group, CReportWndItem& item);
    // The "Latest settings for the period" group.
    static void AddLatestSettingsGroup(ItemContext& c, CReportWndItem& item);

    modkit::CalendarReportPanes m_Panes;

private:
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result);
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);
};

}  // namespace osprey
