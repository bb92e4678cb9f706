#include "modules/osprey/analysis/COspreyReportChildWnd.h"

#include "modules/osprey/analysis/COspreyAnalysis.h"

namespace osprey {

COspreyReportChildWnd::COspreyReportChildWnd(COspreyAnalysis* owner) : MorvaneReportWnd(owner), m_pOwner(owner) {}

}  // namespace osprey
