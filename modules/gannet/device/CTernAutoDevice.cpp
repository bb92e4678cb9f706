/*
 * Ties the auto-CPAP screen to the shared Tern view core. The constructor maps three menu commands
 * to their handlers, window creation builds the pages, and the first update shows the main page
 * alone. Identification fills the data object with the identity first and then reads the settings.
 * Worker cycles go through one dispatcher that chooses by mode.
 */
#include "modules/gannet/device/CTernAutoDevice.h"

#include <mutex>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/IdentityRead.h"
#include "platform/core/CException.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "wren/worker/ProtocolRSThread.h"

namespace gannet {

using modkit::tern::CTernDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernAutoDevice, "CTernAutoDevice", CTernDeviceView)

CTernAutoDevice::CTernAutoDevice() {
    MapCommand(ID_SAV_OPTIONS, &CTernAutoDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CTernAutoDevice::OnHiddenOptions);
    MapCommand(ID_PRINT_SETTINGS, &CTernAutoDevice::OnPrint);
}

CTernAutoDevice::~CTernAutoDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

// ---- Life cycle -----------------------------------------------------------------------------

int CTernAutoDevice::OnCreate(LPCREATESTRUCT cs) {
    return CreatePages(cs);
}

void CTernAutoDevice::OnInitialUpdate() {
    ShowMainPageOnly();
}

// ---- Identification -------------------------------------------------------------------------

void CTernAutoDevice::ReadIdentification() {
    modkit::ReadIdentity(m_Protocol, m_Data);
    ReadIdentifiedSettings();
}

// ---- Worker cycles --------------------------------------------------------------------------

void CTernAutoDevice::RunCycle(int mode) {
    // The shared core is asked first and the switch sees only the modes it declines, so a case
    // added below for a mode the core handles would never run.
    if (RunTernCycle(mode)) return;
    switch (mode) {
        case MODE_REAL_TIME:
            RealTimeCycle(ID_SYNCHRO_RECORD, kSynchroTimeout, kSynchroRest);
            break;
        case MODE_SAMPLING:
            SamplingCycle(m_bStreaming, 0);
            break;
        default:
            Worker().Rest(kIdleRest);
            break;
    }
}

}  // namespace gannet
