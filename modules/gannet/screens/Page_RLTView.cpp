/*
 * Ties the kit's real-time page to this device's data: it proposes the patient reference as the
 * record's name and runs the settings dialog. Edited settings go into the shared data object, and
 * the parent is then told to write them to the device.
 */
#include "modules/gannet/screens/Page_RLTView.h"

#include "common/base/HeronMessages.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/PageCommands.h"

namespace gannet {

using namespace pages;
using namespace modkit::page_commands;

Page_RLTView::Page_RLTView(CTernAutoData* data) : RealTimePage(data, PageLayout()) {}

Page_RLTView::~Page_RLTView() = default;

CTernAutoData* Page_RLTView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

CString Page_RLTView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

bool Page_RLTView::EditSettings(CTernAutoSettings& settings, const CTernAutoSettings& defaults) {
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceSettings(settings);
    dialog.SetDeviceDefaultSettings(defaults);
    dialog.SetInitCTRLDone(false);
    dialog.SetDispProgReg(false);
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetNewSettings(settings);
    return true;
}

// The frame keeps the chart still while the dialog is open.
void Page_RLTView::OnSettings() {
    // SendMessage returns only after the parent has handled the message, so the settings copied
    // below are read after that.
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
    if (Data()) {
        // The form works on a copy, so a cancelled dialog leaves the device's current settings
        // untouched.
        CTernAutoSettings edited = Data()->CurrentSettings();
        if (EditSettings(edited, Data()->GetDefaultSettings())) {
            // Stored before the command is sent, so that the data object already holds the new
            // settings when the parent acts on it.
            Data()->CurrentSettings() = edited;
            SendToParent(ID_WRITE_SETTINGS);
        }
    }
}

}  // namespace gannet
