#pragma once
// The simple report windows of an analysis view: a night calendar beside a grouped text report
// (CalendarReportPanes), built from the owner's nights and the report's own rows. The window made,
// laid out and rebuilt here; a report gives its rows (BuildItems) and its part of a PDF document.
//
// A report that follows the selection rebuilds its rows when a calendar or the view moves it; one
// that does not (the device's whole record) follows only new data, its calendar the selection.
// `Base` is the module's report base (ReportChildWndFor<its view>); the view gives
// OnNightCalendarSelChanged and OnNightCalendarItemDblClk (and OnReportRClick when a report asks
// for it).

#include "common/base/HeronMessages.h"
#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "platform/ui/CWinApp.h"

namespace modkit {

struct CalendarPanesOptions {
    UINT controlId = 0;
    UINT reportId = CalendarReportPanes::kIdReport;
    bool followsSelection = true;
    // The report window's erase repaints the view behind it.
    bool eraseInView = true;
    CalendarScale scale = {};
    // A right click on the report asks the view; when it changed the options the rows are built
    // again.
    bool rebuildOnReportRClick = false;
};

template <class Base>
class CalendarPanesReport : public Base {
public:
    static constexpr UINT kNotifyReportRClick = 104;

    CalendarPanesReport(typename Base::OwnerView* owner, const CalendarPanesOptions& options)
        : Base(owner), m_options(options) {
        this->m_nCtrlID = options.controlId;
        this->MapNotify(graphs::NM_NC_SELCHANGE, CalendarReportPanes::kIdCalendar,
                        &CalendarPanesReport::OnCalendarSelChanged);
        this->MapNotify(graphs::NM_NC_DBLCLK, CalendarReportPanes::kIdCalendar, &CalendarPanesReport::OnCalendarDblClk);
        if (options.eraseInView) this->MapMessage(UM_REPORT_ERASEBKGND, &CalendarPanesReport::OnReportEraseBkgnd);
        if (options.rebuildOnReportRClick)
            this->MapNotify(kNotifyReportRClick, options.reportId, &CalendarPanesReport::OnReportRClick);
    }

    void UpdateReport() override {
        CWaitCursor wait;
        this->FillNightCalendar(m_Panes.Calendar());
        BuildItems();
        if (m_options.followsSelection) this->m_bStale = false;
    }

    void SelectDates(const CArray<CMyOleDateTime>& nights) override {
        if (!m_options.followsSelection) {
            // The rows do not follow the selection, but they must follow new data: a report built
            // once would otherwise go on showing the device of an earlier download.
            if (this->m_bStale) {
                this->m_bStale = false;
                this->FillNightCalendar(m_Panes.Calendar());
                BuildItems();
            }
            this->SelectNights(m_Panes.Calendar(), nights);
            return;
        }
        if (!this->m_bStale) return;
        this->m_bStale = false;
        // The calendar is filled when the report is first shown; nights of new data (another
        // download or a card read while the report exists) would otherwise never reach it.
        if (this->NightListChanged()) this->FillNightCalendar(m_Panes.Calendar());
        this->SelectNights(m_Panes.Calendar(), nights);
        BuildItems();
    }

    virtual void BuildItems() = 0;

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1 || !this->m_pOwner) return -1;
        CString font;
        this->GetReportFontName(font);
        if (!m_Panes.Create(this, cs->cx, cs->cy, font, this->m_wLanguage, m_options.reportId, m_options.scale))
            return -1;
        OnPanesCreated();
        return 0;
    }
    // After the panes are made, for what a report adds to them.
    virtual void OnPanesCreated() {}
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.Layout(cx, cy);
    }

    CalendarReportPanes m_Panes;

private:
    void OnCalendarSelChanged(NMHDR* notification, LRESULT* result) {
        if (!this->m_pOwner || !this->m_pOwner->OnNightCalendarSelChanged(m_Panes.Calendar(), notification, result))
            return;
        if (m_options.followsSelection) BuildItems();
        this->m_bStale = false;
    }
    void OnCalendarDblClk(NMHDR* notification, LRESULT* result) {
        if (this->m_pOwner) this->m_pOwner->OnNightCalendarItemDblClk(notification, result);
    }
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
        return CalendarReportPanes::EraseInView(this->m_pOwner, wParam);
    }
    void OnReportRClick(NMHDR* notification, LRESULT* result) {
        if (!this->m_pOwner) return;
        LRESULT answer = 0;
        this->m_pOwner->OnReportRClick(notification, &answer);
        if (result) *result = answer;
        if (answer == 1) {
            BuildItems();
            this->m_bStale = false;
        }
    }

    CalendarPanesOptions m_options;
};

}  // namespace modkit
