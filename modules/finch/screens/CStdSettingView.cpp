#include "modules/finch/screens/CStdSettingView.h"

namespace finch {

IMPLEMENT_DYNCREATE_NAMED(CStdSettingView, "CStdSettingView", CView)

CStdSettingView::CStdSettingView() = default;

CStdSettingView::~CStdSettingView() = default;

void CStdSettingView::OnDraw(CDC*) {}

}  // namespace finch
