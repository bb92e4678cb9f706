#pragma once
// The device screen of the Morvane-platform auto-CPAP devices (2410 Birch, 2420 Cedar): the view
// the main program shows while one is connected. It owns the command set, the data object every
// device read goes into, the pages it hosts and the worker thread (the kit's Morvane device view),
// and runs the module's device commands from its command map. The worker's modes are the kit's
// Morvane view's.

#include <vector>

#include "modules/kit/device/SessionRing.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/morvane/device/DeviceWrites.h"
#include "modules/kit/morvane/device/MorvaneDeviceViewOf.h"
#include "modules/kit/morvane/device/SessionPages.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/osprey/device/DeviceTraits.h"

namespace modkit::morvane {
template <class Device>
struct TechnicianMenus;
}  // namespace modkit::morvane

namespace osprey {

class COspreyDevice : public modkit::morvane::MorvaneDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(COspreyDevice)
    friend struct modkit::morvane::SessionPages<COspreyDevice>;
    friend struct modkit::morvane::TechnicianMenus<COspreyDevice>;
    friend struct modkit::morvane::DeviceWrites<COspreyDevice>;

public:
    static constexpr std::size_t kStackRecordBytes = 24;
    // The streaming choice stays as it was when its dialog is cancelled; ">" at the newest
    // stored session reads nothing.
    static constexpr bool kSamplingSourceClearedFirst = false;
    static constexpr bool kNewestReadAgain = false;

    // Commands beside the Morvane screen's.
    static constexpr UINT ID_SYNCHRO_RECORD = 10491;

    // The technicians' access words are settings of section "Osprey".
    static constexpr const char16_t* kSettingsSection = u"Osprey";

    // Texts.
    static constexpr UINT IDS_CONFIRMATION = modkit::leavetexts::kConfirmation;
    static constexpr UINT IDS_LEAVE_SCREEN = modkit::leavetexts::kLeaveScreen;
    static constexpr UINT IDS_PRINT_SETTINGS = modkit::leavetexts::kPrintSettings;
    static constexpr UINT IDS_NO_SESSION_RECORDED = 2553;

    COspreyDevice();
    ~COspreyDevice() override;

    void OnInitialUpdate() override;

    // The settings sheet of command 13229 as a PDF file at `path`: 1 when written, 0 when not
    // (told to the user).
    int MakeSettingsPDF(const CString& path, int protect);
    // Its rows: the device's identity, then the settings by mode.
    std::vector<modkit::SettingsSheet::Row> SettingsSheetRows();

    // The ten settings records of a stack read from its `newest` record backwards (after 0
    // comes 9); record k lies at byte 24 x k of `bytes`, its values in its units' second bytes.
    // A record the bytes do not hold whole stays clear.
    // `recordBytes` is the stride of the records in `bytes` (two bytes a unit).
    static void DecodeSettingsStack(const CByteArray& bytes, int newest, COspreySettings* records,
                                    std::size_t recordBytes = kStackRecordBytes);
    // The ten records as the last-settings box lists them.
    static CString SettingsStackText(const COspreySettings* records);

    // The connected model's name, the caption of the boxes that name the device.
    CString ModelCaption();
    bool IsHiddenOptionsUnlocked() const { return m_bHiddenOptionsUnlocked; }

protected:
    // The kit core's hooks.
    void ReadIdentification() override;
    void ShowKeepAlivePoll() override;

    // The download's reads before the image head, in the worker.
    void ReadDownloadValues() override;

    int OnCreate(LPCREATESTRUCT cs) override;

    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    void OnLeaveDevicePage();
    void OnRealTimeAcq();
    void OnSampling();
    void OnSettings() override;
    void OnCurrentSession();
    void OnAllSessions();
    void OnPreviousSession();
    void OnNextSession();
    void OnPrint();
    void OnExportSessions();

    // The clock, shown in the Part's own format.
    void OnSetDateHour() override;

    // The technicians' menus (COspreyDeviceService.cpp).
    void OnSAVOptions();
    void OnHiddenOptions();
    // The options the kit's menus run; ShowInfoErrorStacks and ShowMotorParameters false once
    // disconnected, EditAdvancedParameters true when the menu is shown again,
    // PrepareBeforeShipping true when every step was written.
    bool ShowInfoErrorStacks();
    void ShowCalibrationDialog();
    void ChangeSerialNumberAndCounter();
    bool PrepareBeforeShipping();
    bool EditAdvancedParameters();
    void SendRSCommand();
    bool ShowMotorParameters();
    // The records read last.
    void ShowSettingsStack();
    void LoadRAMCopy();
    using TechnicianTools = modkit::TechnicianTools<COspreyData, COspreyProtocol>;
    TechnicianTools Tools();

    // The device writes (COspreyDeviceSettings.cpp).
    void OnSaveSettings() override;
    // Inside a pause: the form's settings (`fromForm`) become the current ones, the online and
    // ramp flags staying the device's, and are written.
    void WriteDeviceSettings(bool fromForm);
    // True when every step was written; false on a Cancel or once disconnected.
    bool PrepareBeforeExpedition();
    bool DeviceSetup();
    // The identity, configuration and advanced settings read again after a setup; false once
    // disconnected.
    bool ReadBackSetup();

    // The programmed settings sets (COspreyDeviceProgrammed.cpp).
    void OnProgrammedSettings() override;

    // The settings stack into the ten records, at the record size the device reports (a
    // descriptor the records cannot be decoded from is a link failure before any read; a link
    // failure leaves it).
    void ReadSettingsStack(COspreyProtocol& protocol, COspreySettings* records);

    bool m_bHiddenOptionsUnlocked = false;
};

}  // namespace osprey
