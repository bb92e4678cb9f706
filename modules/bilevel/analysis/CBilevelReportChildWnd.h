#pragma once
// The base of the bilevel analysis view's six report windows (synthesis, compliance, settings,
// respiratory rate, global information, waveforms): the Morvane report base, named
// "BilevelReportWnd" in the default child class, with its owner typed as this module's view, which
// every report reads its data, nights and selection from. The view drives every report through
// the operations below, in their order; each maps onto the kit base's own.
//
// The reports with a night calendar of every session (synthesis, compliance, settings, global
// information) fill it, open a session's detail on a double click and hand its selection to the
// view through the kit's session-calendar base.
//
// What the base keeps: the parent view (GetView), the control identifier (the report's own, 0 in
// the base), the busy flag (IsBusy: the report is handing a selection of its own calendar to the
// view), the interface language (read when the window is made) and the refresh flag
// (IsRefreshPending: set by SetDataChanged, cleared by the reports as they take a selection).

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/morvane/analysis/SessionCalendarWnd.h"

class CDC;
class CPDFDocument;

namespace bilevel {

class CBilevelAnalysis;

// The session calendars of the reports: each hour valued by the session's hourly respiratory rate,
// the last bar of a session without its tip, the first session compared with a Maple's defaults.
using CalendarTraits = modkit::morvane::CalendarTraitsOf<CBilevelAnalysis, CBilevelSession, CBILSettings, MORVANE_MAPLE,
                                                         &CBilevelSession::GetRespRatePerHourArray, false>;

class CBilevelReportChildWnd : public modkit::morvane::SessionCalendarWnd<CalendarTraits> {
public:
    // The reports' control identifiers.
    static constexpr UINT kIdSynthesis = 965;
    static constexpr UINT kIdCompliance = 966;
    static constexpr UINT kIdWaveForms = 968;
    static constexpr UINT kIdRespiratoryRate = 969;
    static constexpr UINT kIdSettings = 970;
    static constexpr UINT kIdGlobalInfo = 986;
    static constexpr const char16_t* kWindowText = u"BilevelReportWnd";

    explicit CBilevelReportChildWnd(CBilevelAnalysis* owner);
    ~CBilevelReportChildWnd() override = default;

    UINT GetControlId() const { return m_nCtrlID; }
    bool IsBusy() const { return m_bPropagating; }
    bool IsRefreshPending() const { return m_bStale; }

    // --- the operations the view drives, in their order ---
    // A hidden child of the view in its report area with the report's identifier; non-zero when
    // the window exists.
    virtual int CreateReport();
    // Marks the report for a refresh on its next selection.
    void SetDataChanged() override;
    // UpdateReport: the whole report rebuilt (each report's, in one of the two build orders).
    // SelectNights: the view's selected nights; ExportPDF: the report into a document from y.
    // What a report draws once the frame lines are painted; the base nothing.
    bool DrawReport(CDC* dc) override;

    // The kit base's operations, mapped onto those above.
    using MorvaneReportWnd::Create;
    int Create() final { return CreateReport(); }
    void SetSelectionChanged() final { SetDataChanged(); }
    bool Draw(CDC* dc) final { return DrawReport(dc); }

protected:
    // UM_REPORT_ERASEBKGND of the report's list: the part of the view under it (a rectangle in
    // screen coordinates, or none) repainted at once; 0. The reports that want it call
    // MapReportEraseBkgnd.
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);
    void MapReportEraseBkgnd();
};

}  // namespace bilevel

extern template class modkit::morvane::SessionCalendarWnd<bilevel::CalendarTraits>;
