#pragma once
// The base of the Osprey analysis view's six report windows: the Morvane report base with its
// owner typed as this module's view, which every report reads its data, nights, selection and
// compliance results from.

#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"

namespace osprey {

class COspreyAnalysis;

class COspreyReportChildWnd : public modkit::morvane::MorvaneReportWnd {
public:
    explicit COspreyReportChildWnd(COspreyAnalysis* owner);

    COspreyAnalysis* GetOwner() const { return m_pOwner; }

protected:
    COspreyAnalysis* m_pOwner;
};

}  // namespace osprey
