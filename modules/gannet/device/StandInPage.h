#pragma once
// A page of the device screen that stands in for one not yet built: a child window under the
// page's name and identifier that redraws itself on command 10028. The main page's stand-in shows
// the model and the identity read from the device.

#include "modules/gannet/data/CTernAutoData.h"
#include "platform/ui/CWnd.h"

namespace gannet {

class StandInPage : public CWnd {
public:
    StandInPage(CTernAutoData* data, bool showsIdentity);
    void Refresh();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    CTernAutoData* m_pData;  // the device view's
    bool m_bShowsIdentity;
};

}  // namespace gannet
