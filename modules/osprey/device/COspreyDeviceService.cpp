// The device screen's two technician menus behind their access words, run by the kit's menus and
// technician tools: the after-sales service menu (stacks, voltage references with the sensor
// calibration, serial number and hour counter, the complete setup) and the hidden options
// (preparation before shipping, stacks, download, advanced parameters, sampling, console, no
// compliance wait, motor parameters, the last settings, the memory copy).

#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/HiddenOptionsMenu.h"
#include "modules/kit/service/RawConsole.h"
#include "modules/kit/service/ServiceMenu.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/CDlgCalibration.h"
#include "modules/osprey/screens/CDlgMotorParam.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/InfosErrorsDlg.h"

namespace osprey {

namespace {

constexpr const char16_t* kUnlockedText = u"COspreyDevice::OnHiddenOptions activée!";
constexpr const char16_t* kConfirmPreparation = u"Confirmez-vous la préparation avant expédition ?";

enum HiddenOption {
    kPrepare = 0,
    kStacks = 1,
    kDownload = 2,
    kAdvanced = 3,
    kSampling = 4,
    kConsole = 5,
    kNoComplianceWait = 6,
    kMotor = 7,
    kLastSettings = 8,
    kRamCopy = 9,
};

}  // namespace

COspreyDevice::TechnicianTools COspreyDevice::Tools() {
    return TechnicianTools(MakeToolHost(), m_Protocol, m_Data);
}

void COspreyDevice::OnSAVOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kServiceWordKey, kServiceWordDefault);
    modkit::service::ServiceMenu::Run(
        MakeMenuHost(), word,
        {
            {CBDDSAV::kStacks, [this] { return ShowErrorStacks(); }},
            {CBDDSAV::kCalibrations, [this] { return Tools().ShowVoltageReferences<CDlgCalibration>(), true; }},
            {CBDDSAV::kSerialAndCounter, [this] { return Tools().ChangeSerialNumberAndCounter(), true; }},
            // Said only of a setup that ran to its end.
            {CBDDSAV::kDeviceSetup,
             [this] {
                 if (DeviceSetup()) ShowSetupFinishedMessage(ModelCaption());
                 return true;
             }},
        });
}

void COspreyDevice::OnHiddenOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kHiddenWordKey, kHiddenWordDefault);
    // The word is asked at every call: what it unlocks lasts as long as the menu.
    modkit::service::HiddenOptionsMenu::Run(
        MakeMenuHost(), word, m_bHiddenOptionsUnlocked, kUnlockedText,
        {
            {kPrepare, [this] { return PrepareBeforeShipping(); }},
            {kStacks, [this] { return ShowErrorStacks(); }},
            {kDownload,
             [this] {
                 if (!IsDownloadRunning()) SendMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
                 return false;
             }},
            {kAdvanced, [this] { return EditAdvancedParameters(); }},
            {kSampling,
             [this] {
                 SendMessage(WM_COMMAND, ID_SAMPLING, 0);
                 return false;
             }},
            {kConsole,
             [this] {
                 modkit::service::RawConsole::Run(
                     this, m_Protocol, ModelCaption(), [this] { return PauseOrDisconnect(); },
                     [this] { ResumeOrDisconnect(); });
                 return true;
             }},
            {kNoComplianceWait, [this] { return Tools().CancelComplianceWait(); }},
            {kMotor, [this] { return Tools().ShowMotorParameters<CDlgMotorParam>(); }},
            {kLastSettings, [this] { return ListLastSettings(); }},
            {kRamCopy, [this] { return modkit::CopyMemoryFile(Tools().Host(), m_Protocol, ModelCaption()), true; }},
        });
    m_bHiddenOptionsUnlocked = false;
}

bool COspreyDevice::ShowErrorStacks() {
    m_Data.ClearInfoErrorStacks();
    CByteArray humidifier;
    CByteArray infos;
    if (!RunPaused([&] {
            m_Protocol.GetHumidifierErrorStack(humidifier);
            m_Protocol.GetInfoErrorStack(infos);
        }))
        return false;
    m_Data.SetHHErrorsFromBuffer(humidifier);
    m_Data.SetInfosErrorsFromBuffer(infos);
    InfosErrorsDlg dialog(this);
    dialog.LoadData(m_Data);
    dialog.DoModal();
    return true;
}

bool COspreyDevice::PrepareBeforeShipping() {
    if (MessageBox(kConfirmPreparation, nullptr, MB_OKCANCEL) != IDOK) return true;
    const bool complete = PrepareBeforeExpedition();
    if (IsDisconnected()) return false;
    // Said only of a preparation that ran to its end; what the device holds is read back.
    if (complete) ShowSetupFinishedMessage(ModelCaption());
    return ReadBackSetup();
}

bool COspreyDevice::EditAdvancedParameters() {
    return Tools().EditAdvancedParameters<CDlgAdvancedSettings>();
}

bool COspreyDevice::ListLastSettings() {
    if (!RunPaused([this] { ReadSettingsStack(m_Protocol, m_SettingsStack); })) return false;
    MessageBox(SettingsStackText(m_SettingsStack), nullptr, MB_OK);
    return true;
}

}  // namespace osprey
