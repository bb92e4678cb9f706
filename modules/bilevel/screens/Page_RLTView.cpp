#include "modules/bilevel/screens/Page_RLTView.h"

#include "common/base/HeronMessages.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/DlgCPAPSettings.h"
#include "modules/kit/pages/PageCommands.h"

namespace bilevel {

using namespace modkit::page_commands;

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    modkit::RealTimePageLayout layout = RealTimePage::PageLayout();
    // Each button 5 pixels after the one before it.
    layout.buttonGaps = {5, 5, 5, 5};
    return layout;
}

Page_RLTView::Page_RLTView(CBilevelData* data) : RealTimePageOf(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

// The current settings read again by the device view, edited in the settings dialog and, when
// kept, written by the device view; the frame keeps the chart still while the dialog is open.
void Page_RLTView::OnSettings() {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (!Data()) return;
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceSettings(Data()->CurrentSettings());
    dialog.SetDeviceDefaultSettings(Data()->GetDefaultSettings());
    dialog.SetInitCTRLDone(false);
    dialog.SetDispProgReg(false);
    if (dialog.DoModal() != IDOK) return;
    CBILSettings edited = Data()->CurrentSettings();
    dialog.GetSettings(edited);
    Data()->CurrentSettings() = edited;
    SendToParent(ID_WRITE_SETTINGS);
}

}  // namespace bilevel
