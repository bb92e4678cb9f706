#include "modules/shrike/analysis/CTernStdAnalysis.h"

namespace shrike {

IMPLEMENT_DYNCREATE_NAMED(CTernStdAnalysis, "CTernStdAnalysis", CView)

}  // namespace shrike
