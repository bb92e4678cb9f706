// The twin's entry and its view, which bears the skeleton's class name.

#include "modules/kit/ModuleExport.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CFormView.h"

HERON_DECLARE_EMBEDDED_RESOURCES(skeletontwin)

namespace skeletontwin {

class CSkeletonView : public CFormView {
    DECLARE_DYNCREATE(CSkeletonView)

public:
    CSkeletonView() : CFormView(30002) {}
};

IMPLEMENT_DYNCREATE_NAMED(CSkeletonView, "CSkeletonView", CFormView)

namespace {

// One translation unit builds its globals in the order they are written and destroys them in
// reverse, so the table must stay above the registration that takes it.
platform::ResourceTable g_table("Twin");
const platform::ResourceRegistration g_resources(g_table, HERON_EMBEDDED_RESOURCES(skeletontwin), HERON_MODULE_NAME);

}  // namespace
}  // namespace skeletontwin

HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    // A null out is allowed: nothing is written and the call still returns 0.
    if (out) *out = const_cast<CRuntimeClass*>(skeletontwin::CSkeletonView::GetThisClass());
    return 0;
}
