/*
 * Creates the view through the kit's base class, then settles the interface language.
 */
#include "modules/kit/morvane/device/MorvaneDeviceView.h"

#include "platform/core/Profile.h"

namespace modkit::morvane {

IMPLEMENT_DYNAMIC_NAMED(CMorvaneDeviceView, "CMorvaneDeviceView", CDeviceView)

int CMorvaneDeviceView::OnCreate(LPCREATESTRUCT cs) {
    // A failed base creation returns before the language is touched, so the profile is not
    // written.
    if (CDeviceView::OnCreate(cs) == -1) return -1;
    if (m_wLanguage == 0) {
        m_wLanguage = kDefaultLanguage;
        CString text;
        text.Format(u"%d", static_cast<int>(kDefaultLanguage));
        const CWinAppProfile profile;
        profile.WriteProfileString(u"UI", u"Lang", text);
    }
    return 0;
}

}  // namespace modkit::morvane
