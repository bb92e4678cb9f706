#pragma once
// A module's report-window base: the kit's report window with its owner typed as the module's
// analysis view, which every report reads its data, nights, selection and compliance results
// from, and the night calendar filled from the owner's nights. `Owner` gives UpdateNightCalendar
// and GetNightListVersion.

#include <vector>

#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/ReportChildWnd.h"

namespace modkit {

template <class Owner>
class ReportChildWndFor : public ReportChildWnd {
public:
    using OwnerView = Owner;

    explicit ReportChildWndFor(Owner* owner) : ReportChildWnd(owner), m_pOwner(owner) {}

    Owner* GetOwner() const { return m_pOwner; }

protected:
    // The night calendar filled from the owner's nights, remembering which list of nights it took.
    void FillNightCalendar(CNightCalendar& calendar) {
        if (!m_pOwner || !calendar.GetSafeHwnd()) return;
        m_pOwner->UpdateNightCalendar(calendar);
        NightListTaken();
    }
    // Whether the owner's nights changed (new data) since they were last taken.
    bool NightListChanged() const { return m_pOwner && m_nNightListBuilt != m_pOwner->GetNightListVersion(); }
    void NightListTaken() {
        if (m_pOwner) m_nNightListBuilt = m_pOwner->GetNightListVersion();
    }
    // The nights shown as selected on the calendar, once it has its window.
    static void SelectNights(CNightCalendar& calendar, const CArray<CMyOleDateTime>& nights) {
        if (!calendar.GetSafeHwnd()) return;
        std::vector<CMyOleDateTime> dates;
        for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
        calendar.SelectItems(dates, 1);
    }

    Owner* m_pOwner;

private:
    unsigned m_nNightListBuilt = 0;
};

}  // namespace modkit
