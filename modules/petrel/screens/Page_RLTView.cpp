#include "modules/petrel/screens/Page_RLTView.h"

#include "common/base/HeronMessages.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"

namespace petrel {

using namespace modkit::page_commands;

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    modkit::RealTimePageLayout layout = RealTimePage::PageLayout();
    // Start and Stop 5 pixels apart from the button before them, Synchro ACQ and Settings
    // against it.
    layout.buttonGaps = {5, 5, 0, 0};
    return layout;
}

Page_RLTView::Page_RLTView(CTernBilData* data) : RealTimePageOf(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

// The current settings read again, edited in the settings window and, when kept, written by the
// device view; the frame keeps the chart still while the window is open.
void Page_RLTView::OnSettings() {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (!Data()) return;
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceSettings(Data()->CurrentSettings());
    dialog.SetDeviceDefaultSettings(Data()->GetDefaultSettings());
    dialog.SetInitCTRLDone(false);
    dialog.SetDispProgReg(false);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetSettings(&Data()->CurrentSettings());
    SendToParent(ID_WRITE_SETTINGS);
}

}  // namespace petrel
