// The bilevel device screen's two technician menus behind their access words: the after-sales
// service menu (stacks, voltage references with the sensor calibration, serial number and hour
// counter, the complete setup) and the hidden options (preparation before shipping, stacks,
// download, advanced parameters, sampling, console, no compliance wait, motor parameters, the
// last settings, the memory copy), run by the kit's technician tools; and the device's stack of
// last settings, decoded and listed.

#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/HiddenOptionsMenu.h"
#include "modules/kit/service/RawConsole.h"
#include "modules/kit/service/ServiceMenu.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "modules/petrel/screens/CDlgAdvancedSettings.h"
#include "modules/petrel/screens/CDlgCalibration.h"
#include "modules/petrel/screens/CDlgMotorParam.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"

namespace petrel {

namespace {

constexpr const char16_t* kSettingsSection = u"Petrel";
constexpr const char16_t* kUnlockedText = u"CTernBilDevice::OnHiddenOptions activée!";
// A stack record's fourteen words, each value in the low byte of its word.
constexpr int kStackEntryBytes = 28;

using enum modkit::service::HiddenOptionsMenu::Option;

using StackField = modkit::StackField<CTernBilSettings>;

constexpr StackField kStackFields[] = {
    {1, [](CTernBilSettings& r, int v) { r.SetConsPressure(v); }},
    {3, [](CTernBilSettings& r, int v) { r.SetPatientPressure(static_cast<unsigned>(v)); }},
    {5, [](CTernBilSettings& r, int v) { r.SetComfortPressure(static_cast<DWORD>(v)); }},
    {7, [](CTernBilSettings& r, int v) { r.SetRampTime(static_cast<DWORD>(v)); }},
    {9, [](CTernBilSettings& r, int v) { r.SetMaxRampTime(static_cast<DWORD>(v)); }},
    {11, [](CTernBilSettings& r, int v) { r.SetEnableDisableFlag(v); }},
    {13, [](CTernBilSettings& r, int v) { r.SetHighPressureSetting(v); }},
    {15, [](CTernBilSettings& r, int v) { r.SetLowPressureSetting(v); }},
    {17, [](CTernBilSettings& r, int v) { r.SetBackUpFrequency(v); }},
    {19, [](CTernBilSettings& r, int v) { r.SetIERatio(v); }},
    {21, [](CTernBilSettings& r, int v) { r.SetSensibiliteInspiBil(v); }},
    {23, [](CTernBilSettings& r, int v) { r.SetSensibiliteExpiBil(v); }},
    {25, [](CTernBilSettings& r, int v) { r.SetRiseTime(v); }},
    {27, [](CTernBilSettings& r, int v) { r.SetCalibrationFlag(v); }},
};

}  // namespace

// The device's own record size is the stride: its records may be longer than the fourteen
// words they fill (the download reads them so too).
const modkit::StackLayout<CTernBilSettings> CTernBilDevice::kSettingsStackLayout{kStackEntryBytes, kStackFields, true};

CTernBilDevice::TechnicianTools CTernBilDevice::Tools() {
    return TechnicianTools(MakeToolHost(), m_Protocol, m_Data);
}

CString CTernBilDevice::ModelCaption() {
    return m_Data.GetDeviceType() == SOMNIVALE_MAPLEST ? u"Somnivale MapleST" : u"Somnivale Maple";
}

void CTernBilDevice::OnSAVOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kServiceWordKey, kServiceWordDefault);
    modkit::service::ServiceMenu::Run(
        MakeMenuHost(), word,
        {
            {CBDDSAV::kStacks, [this] { return ShowInfoErrorStacks(), true; }},
            {CBDDSAV::kCalibrations, [this] { return ShowDeviceVoltages(), true; }},
            {CBDDSAV::kSerialAndCounter, [this] { return OnSerialNumberAndCounter(), true; }},
            // Said only of a setup that ran to its end.
            {CBDDSAV::kDeviceSetup,
             [this] {
                 if (OnDeviceSetup()) ShowSetupFinished();
                 return true;
             }},
        });
}

void CTernBilDevice::OnHiddenOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kHiddenWordKey, kHiddenWordDefault);
    modkit::service::HiddenOptionsMenu::Run(
        MakeMenuHost(), word, m_bHiddenOptionsUnlocked, kUnlockedText,
        {
            {kPrepare, [this] { return PrepareBeforeShipping(); }},
            {kStacks, [this] { return ShowInfoErrorStacks(), true; }},
            {kDownload,
             [this] {
                 if (!IsDownloadRunning()) SendMessage(WM_COMMAND, ID_DOWNLOAD_COMPLIANCE, 0);
                 return false;
             }},
            {kAdvanced, [this] { return Tools().EditAdvancedParameters<CDlgAdvancedSettings>(); }},
            {kSampling,
             [this] {
                 SendMessage(WM_COMMAND, ID_SAMPLING, 0);
                 return false;
             }},
            {kConsole, [this] { return OnCommandSending(), true; }},
            {kNoComplianceWait, [this] { return Tools().CancelComplianceWait(); }},
            {kMotor, [this] { return Tools().ShowMotorParameters<CDlgMotorParam>(); }},
            {kLastSettings,
             [this] {
                 ReadLastSettingsBuffer();
                 if (IsDisconnected()) return false;
                 ShowProgrammedSetsTable();
                 return true;
             }},
            {kRamCopy, [this] { return OnSendRAMCopy(), true; }},
        });
}

void CTernBilDevice::ReadInfoErrorStacks() {
    Tools().ReadInfoErrorStacks();
}

void CTernBilDevice::ShowInfoErrorStacks() {
    // Shown also after a failed read: the stacks are then empty, never the ones read before.
    ReadInfoErrorStacks();
    ShowInfosErrorsDialog();
}

void CTernBilDevice::ShowInfosErrorsDialog() {
    CTernInfosErrorsDlg dialog(m_Data, this);
    dialog.DoModal();
}

void CTernBilDevice::ShowDeviceVoltages() {
    Tools().ShowVoltageReferences<CDlgCalibration>();
}

void CTernBilDevice::OnSerialNumberAndCounter() {
    Tools().ChangeSerialNumberAndCounter();
}

bool CTernBilDevice::OnDeviceSetup() {
    return Tools().ResetDeviceSetup();
}

bool CTernBilDevice::PrepareBeforeShipping() {
    if (MessageBox(modkit::service::HiddenOptionsMenu::kConfirmPreparation, nullptr, MB_OKCANCEL) != IDOK) return true;
    bool complete = false;
    // The proposed patient reference keeps the serial number's trailing blanks here.
    if (!Tools().PrepareBeforeShipping(complete, true)) return false;
    // Said only of a preparation that ran to its end; whatever was written is read back.
    if (complete) ShowSetupFinished();
    return Tools().ReadBackSetup();
}

void CTernBilDevice::OnCommandSending() {
    modkit::service::RawConsole::Run(
        this, m_Protocol, ModelCaption(), [this] { return PauseOrDisconnect(); }, [this] { ResumeOrDisconnect(); });
}

void CTernBilDevice::ReadLastSettingsBuffer() {
    Tools().ReadSettingsStack(m_SettingsStack, kSettingsStackSize, kSettingsStackLayout);
}

void CTernBilDevice::ParseProgrammedSets(CTernBilSettings* sets, int count, const CByteArray& bytes, int newest) {
    modkit::DecodeSettingsStack(sets, kSettingsStackSize, count, bytes, newest, kSettingsStackLayout);
}

CString CTernBilDevice::ProgrammedSetsTableText() const {
    return modkit::BilevelSettingsStackText(m_SettingsStack, kSettingsStackSize);
}

void CTernBilDevice::ShowProgrammedSetsTable() {
    MessageBox(ProgrammedSetsTableText(), nullptr, MB_OK);
}

void CTernBilDevice::OnSendRAMCopy() {
    modkit::CopyMemoryFile(Tools().Host(), m_Protocol, ModelCaption());
}

}  // namespace petrel
