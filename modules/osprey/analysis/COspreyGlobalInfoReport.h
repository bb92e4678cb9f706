#pragma once
// The global information report of the Osprey analysis view, shown when the data hold no
// session: the device and its data as a whole, whatever nights are selected (model, counters, the
// period since the first compliance with its operation and usage times, dates and session counts,
// the inventory number, the patient's names the device keeps and the patient's notes), beside the
// night calendar of every session, from which a session's detail opens.

#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "plover/model/DeviceType.h"

namespace osprey {

class COspreyGlobalInfoReport : public COspreyReportChildWnd {
public:
    static constexpr UINT kControlId = 986;
    static constexpr UINT kIdReport = 984;

    explicit COspreyGlobalInfoReport(COspreyAnalysis* owner);
    ~COspreyGlobalInfoReport() override;

    void UpdateReport() override;
    void SelectNights(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y) override;
    using COspreyReportChildWnd::ExportPDF;
    // Rebuilds the groups and items of the text report.
    virtual void UpdateItems();
    // Refills the night calendar from the data's sessions.
    virtual void UpdateCalendar();

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

    // The string id of the model's name: Birch, Cedar, or "<Unknown>".
    static UINT ModelName(DeviceType type);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result);

    modkit::CalendarReportPanes m_Panes;
};

}  // namespace osprey
