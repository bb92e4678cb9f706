#include "modules/osprey/screens/Page_RLTView.h"

#include "common/base/HeronMessages.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/DlgCPAPSettings.h"
#include "modules/osprey/screens/PageResourceIds.h"

namespace osprey {

using namespace pages;
using namespace modkit::page_commands;

modkit::RealTimePageLayout Page_RLTView::PageLayout() {
    modkit::RealTimePageLayout layout = RealTimePage::PageLayout();
    // Each button its caption and 10 pixels; Start and Stop 5 pixels after the one before them,
    // the other two right after.
    layout.buttonPadding = 10;
    layout.buttonGaps = {5, 5, 0, 0};
    return layout;
}

Page_RLTView::Page_RLTView(COspreyData* data) : RealTimePage(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

COspreyData* Page_RLTView::Data() const {
    return static_cast<COspreyData*>(m_pData);
}

CString Page_RLTView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

// The frame keeps the chart still while the dialog is open.
void Page_RLTView::OnSettings() {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (!Data()) return;
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceSettings(Data()->CurrentSettings());
    dialog.SetDeviceDefaultSettings(Data()->GetDefaultSettings());
    dialog.SetDispProgReg(false);
    dialog.SetInitCTRLDone(false);
    if (dialog.DoModal() != IDOK) return;
    COspreySettings edited = Data()->CurrentSettings();
    dialog.GetSettings(edited);
    Data()->CurrentSettings() = edited;
    SendToParent(ID_WRITE_SETTINGS);
}

}  // namespace osprey
