#include "modules/petrel/analysis/CTernBilAnalysis.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CTernBilAnalysis, "CTernBilAnalysis", CView)

}  // namespace petrel
