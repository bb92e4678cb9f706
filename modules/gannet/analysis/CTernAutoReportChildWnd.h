#pragma once
// The base of the six report windows of the auto-CPAP analysis view: the shared report window
// with its owner typed as this module's view, which every report reads its data, nights,
// selection and compliance results from.

#include "modules/kit/analysis/ReportChildWnd.h"

class CNightCalendar;

namespace gannet {

class CTernAutoAnalysis;

class CTernAutoReportChildWnd : public modkit::ReportChildWnd {
public:
    explicit CTernAutoReportChildWnd(CTernAutoAnalysis* owner);

    CTernAutoAnalysis* GetOwner() const { return m_pOwner; }

protected:
    // The night calendar filled from the owner's nights, remembering which list of nights it took.
    void FillNightCalendar(CNightCalendar& calendar);
    // Whether the owner's nights changed (new data) since they were last taken.
    bool NightListChanged() const;
    void NightListTaken();
    // The nights shown as selected on the calendar, once it has its window.
    static void SelectNights(CNightCalendar& calendar, const CArray<CMyOleDateTime>& nights);

    CTernAutoAnalysis* m_pOwner;

private:
    unsigned m_nNightListBuilt = 0;
};

}  // namespace gannet
