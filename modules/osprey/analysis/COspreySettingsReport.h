#pragma once
// The settings history of the Osprey analysis view: one group per settings change, the latest
// first, titled with its date and time and summing up the settings record of that change, beside
// the night calendar of every session. What it lists depends on the data alone; the selection
// only moves its calendar's.

#include <vector>

#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/morvane/analysis/SettingsChanges.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

namespace osprey {

class COspreyData;

class COspreySettingsReport : public COspreyReportChildWnd {
public:
    static constexpr UINT kControlId = 970;
    static constexpr UINT kIdReport = 984;
    static constexpr int kMostEntries = modkit::morvane::kListedMarks + 1;

    explicit COspreySettingsReport(COspreyAnalysis* owner);
    ~COspreySettingsReport() override;

    void UpdateReport() override;
    void SelectNights(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y) override;
    using COspreyReportChildWnd::ExportPDF;
    // Rebuilds the settings history.
    virtual void UpdateItems();
    // Refills the night calendar from the data's sessions.
    virtual void UpdateCalendar();

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

    // The data's changes with the index of their records, the latest first; a session's minutes
    // past its flow-limitation channel are not read.
    static std::vector<modkit::morvane::SettingsChange> CollectChanges(COspreyData& data);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result);
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);

    modkit::CalendarReportPanes m_Panes;
};

}  // namespace osprey
