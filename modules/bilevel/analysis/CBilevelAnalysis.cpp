#include "modules/bilevel/analysis/CBilevelAnalysis.h"

namespace bilevel {

IMPLEMENT_DYNCREATE_NAMED(CBilevelAnalysis, "CBilevelAnalysis", CView)

CBilevelAnalysis::CBilevelAnalysis() = default;

CBilevelAnalysis::~CBilevelAnalysis() = default;

void CBilevelAnalysis::OnDraw(CDC*) {}

}  // namespace bilevel
