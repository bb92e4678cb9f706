#pragma once
// The device screen of the auto-CPAP devices (2460 Birch, 2470 Cedar): the view the main program
// shows while one is connected. It owns the command set, the data object every device read goes
// into, the pages it hosts and the worker thread (the kit's Tern device-view core), and runs
// every device command of the module from its command map.
//
// The workflows of download, settings, sessions, service and tools have their own handlers,
// mapped here; those not yet built do nothing.

#include <atomic>
#include <list>
#include <memory>
#include <vector>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/gannet/device/DeviceTraits.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/service/MenuLoop.h"
#include "modules/kit/tern/device/TernDeviceViewOf.h"
#include "platform/core/Collections.h"

class CPDFDocument;

namespace modkit::tern {
struct ToolHost;
template <class Data, class Protocol>
class TechnicianTools;
template <class Settings>
struct StackLayout;
}  // namespace modkit::tern

namespace gannet {

class CTernAutoDevice : public modkit::tern::TernDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(CTernAutoDevice)

public:
    // Worker modes.
    enum WorkerMode : int {
        MODE_KEEP_ALIVE = 0,
        MODE_DOWNLOAD = 1,
        MODE_CONFIGURATION = 2,
        MODE_REAL_TIME = 3,
        MODE_SAMPLING = 5,
        MODE_CURRENT_SESSION = 6,
        MODE_STORED_SESSION = 7,
        MODE_FAILED = modkit::DeviceWorker::kModeFailed,
    };
    static constexpr DWORD kDownloadRest = 100;    // ms, mode 1
    static constexpr DWORD kIdleRest = 100;        // ms, unknown modes
    static constexpr DWORD kSynchroTimeout = 100;  // ms, one byte of the synchro port
    static constexpr DWORD kSynchroRest = 2;       // ms
    static constexpr int kSettingsStackSize = 10;

    CTernAutoDevice();
    ~CTernAutoDevice() override;

    // The caption of the boxes that end a complete device setup or refuse a raw command: the
    // connected model's name.
    CString ModelCaption() override;
    // "The setup is finished", after the service menu's device setup and the preparation before
    // shipping.
    void SetupFinishedMessage() { ShowSetupFinishedMessage(ModelCaption()); }

    void OnInitialUpdate() override;

protected:
    // The kit core's hooks.
    void ReadIdentification() override;
    void RunCycle(int mode) override;
    CDisplaySessionView* SessionDisplayView() override { return m_Pages.SessionView(); }

    int OnCreate(LPCREATESTRUCT cs) override;

    void OnSAVOptions();
    void OnHiddenOptions();
    void OnPrint();

    // The programmed sets' slot, and the mode byte the table keeps in the device's bit order.
    std::span<const modkit::SlotField<CTernAutoSettings>> ProgrammedSetFields() const override;
    void SetReadFromSlot(const BYTE* slot, CTernAutoSettings& s) override;
    void SetSentToDevice(CTernAutoSettings& s) override;

    CTernAutoSettings m_SettingsStack[kSettingsStackSize];

    // Service helpers, also of the hidden options.
    // The access word of the service menu, and the box that asks for it.
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    void ReadInfoErrorStacks();
    void ShowInfoErrorStacks();
    void ShowVoltageReferences();
    // True when it ran to its end (the setup-finished message is for that alone).
    bool ResetDeviceSetup();
    // The identity, configuration and advanced settings read again after a setup; false once
    // the screen has disconnected.
    bool ReadBackSetup();
    // The access word of the hidden technical options.
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";
    // Hidden options; each true when the menu is shown again.
    bool PrepareBeforeShipping();
    bool EditAdvancedParameters();
    bool ShowMotorParameters();
    // Device tools of both menus.
    void ChangeSerialNumberAndCounter();
    void ReadSettingsStack();
    void SendRawCommand();
    // A memory file chosen by the user read, and the device's memory described; nothing is
    // written anywhere.
    void CopyMemoryFile();
    // The ten settings records as the last-settings box shows them.
    CString SettingsStackText() const;
    // How the technician menus reach this screen: its failure report and its disconnection.
    modkit::service::MenuHost TechnicianMenuHost();
    // The kit's tools over this screen's command set and data object.
    using TechnicianTools = modkit::TechnicianTools<CTernAutoData, CTernAutoProtocol>;
    TechnicianTools Tools();

public:
    // The ten settings records from a stack buffer of `entryCount` entries of 24 bytes, newest
    // first, from entry `newest` back; an entry the buffer does not hold leaves its record clear.
    static void DecodeSettingsStack(CTernAutoSettings* first, int entryCount, const CByteArray& buffer, int newest);
    // Where a stack entry keeps its values.
    static const modkit::StackLayout<CTernAutoSettings> kSettingsStackLayout;
    // The patient reference the device setup proposes for a serial number.
    static CString ProposedPatientReference(const CString& serial);

    // The settings sheet of command 13229 as a PDF file at `path`: 1 when written, 0 when not
    // (told to the user).
    int MakeSettingsPDF(const CString& path, int protect);
    // The sheet on the document's current page from `y` (0 the top of the page).
    void DrawSettingsSheet(CPDFDocument& document, double& y);
};

}  // namespace gannet
