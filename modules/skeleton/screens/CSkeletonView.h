#pragma once
// The skeleton's one screen: a form view from the module's own template that shows the module's
// name, read from the module's own texts when the program first updates it, and holds the
// module's data object, as every module's views hold theirs.

#include "modules/skeleton/data/CSkeletonData.h"
#include "platform/ui/CFormView.h"

namespace skeleton {

class CSkeletonView : public CFormView {
    DECLARE_DYNCREATE(CSkeletonView)

public:
    CSkeletonView();
    void OnInitialUpdate() override;

    CSkeletonData m_data;
};

}  // namespace skeleton
