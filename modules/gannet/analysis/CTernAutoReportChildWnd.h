#pragma once
// The base of the six report windows of the auto-CPAP analysis view: the shared report window
// with its owner typed as this module's view, which every report reads its data, nights,
// selection and compliance results from.

#include "modules/kit/analysis/ReportChildWnd.h"

namespace gannet {

class CTernAutoAnalysis;

class CTernAutoReportChildWnd : public modkit::ReportChildWnd {
public:
    explicit CTernAutoReportChildWnd(CTernAutoAnalysis* owner);

    CTernAutoAnalysis* GetOwner() const { return m_pOwner; }

protected:
    CTernAutoAnalysis* m_pOwner;
};

}  // namespace gannet
