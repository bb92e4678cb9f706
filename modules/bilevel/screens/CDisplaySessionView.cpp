#include "modules/bilevel/screens/CDisplaySessionView.h"

namespace bilevel {

using modkit::SessionDisplayFrame;

IMPLEMENT_DYNCREATE_NAMED(CDisplaySessionView, "CDisplaySessionView", SessionDisplayFrame)

CDisplaySessionView::CDisplaySessionView() = default;

CDisplaySessionView::~CDisplaySessionView() = default;

void CDisplaySessionView::OnUpdateDisplay() {}

void CDisplaySessionView::DrawSession(CDC*) {}

}  // namespace bilevel
