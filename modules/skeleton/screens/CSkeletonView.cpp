#include "modules/skeleton/screens/CSkeletonView.h"

#include "modules/skeleton/Module.h"
#include "platform/core/CString.h"
#include "platform/ui/CFont.h"  // the form view's font, which the view's destructor takes down

namespace skeleton {

IMPLEMENT_DYNCREATE_NAMED(CSkeletonView, "CSkeletonView", CFormView)

CSkeletonView::CSkeletonView() : CFormView(IDD_SKELETON_VIEW) {}

void CSkeletonView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CString name;
    name.LoadString(IDS_SKELETON_NAME);
    SetDlgItemText(IDC_SKELETON_NAME, name);
}

}  // namespace skeleton
