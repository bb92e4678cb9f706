#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"

#include "modules/gannet/analysis/CTernAutoAnalysis.h"

namespace gannet {

CTernAutoReportChildWnd::CTernAutoReportChildWnd(CTernAutoAnalysis* owner)
    : modkit::ReportChildWnd(owner), m_pOwner(owner) {}

}  // namespace gannet
