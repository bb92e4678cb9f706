#include "modules/shrike/screens/CStdSettingView.h"

namespace shrike {

IMPLEMENT_DYNCREATE_NAMED(CStdSettingView, "CStdSettingView", CView)

}  // namespace shrike
