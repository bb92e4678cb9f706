// The device screen's two technician menus behind their access words, run by the kit's Morvane
// technician menus: the after-sales service menu (stacks, supply voltages with the sensor
// calibration, serial number and hour counter, the complete setup) and the hidden options
// (preparation before shipping, stacks, download, advanced parameters, sampling, console, no
// compliance wait, motor parameters, the last settings buffer, the RAM copy). What is this
// module's: its dialogs, the debug-unlocked flag it shares with the debug view (1118), and the
// preparation's patient reference, which keeps the serial number's trailing blanks.

#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/bilevel/screens/CDlgAdvancedSettings.h"
#include "modules/bilevel/screens/CDlgCalibration.h"
#include "modules/bilevel/screens/CDlgMotorParam.h"
#include "modules/kit/morvane/device/TechnicianMenus.h"
#include "platform/ui/UiConstants.h"

namespace bilevel {

namespace {

using Menus = modkit::morvane::TechnicianMenus<CBilevelDevice>;

}  // namespace

void CBilevelDevice::OnSAVOptions() {
    Menus::Service(*this);
}

void CBilevelDevice::ShowInfoErrorStacks() {
    ReadInfoErrorStacks();
    // A failed read has been told and the screen is gone: nothing more is shown over it.
    if (IsDisconnected()) return;
    ShowInfosErrorsDialog();
}

void CBilevelDevice::ShowCalibrationDialog() {
    Tools().ShowVoltageReferences<CDlgCalibration>();
}

void CBilevelDevice::ChangeSerialNumberAndCounter() {
    Tools().ChangeSerialNumberAndCounter();
}

bool CBilevelDevice::DeviceSetup() {
    bool complete = false;
    if (!Tools().ResetDeviceSetupAskingFirst(complete) || !complete) return false;
    return Tools().ReadBackSetup();
}

void CBilevelDevice::OnHiddenOptions() {
    // Unlocked here or by the debug view's word, until the menu ends.
    Menus::Hidden(*this, m_bDebugUnlocked, kDebugUnlockedText);
}

bool CBilevelDevice::PrepareBeforeShipping() {
    bool complete = false;
    Tools().PrepareBeforeShippingAskingFirst(complete, true);
    return complete;
}

void CBilevelDevice::SendRSCommand() {
    Menus::SendRSCommand(*this);
}

CString CBilevelDevice::SettingsStackText(const CBILSettings* records) {
    return modkit::BilevelSettingsStackText(records, kSettingsStackSize);
}

void CBilevelDevice::ShowSettingsStack() {
    MessageBox(SettingsStackText(m_SettingsStack), nullptr, MB_OK);
}

void CBilevelDevice::LoadRAMCopy() {
    modkit::CopyMemoryFile(Tools().Host(), m_Protocol, ModelCaption());
}

bool CBilevelDevice::EditAdvancedParameters() {
    return Tools().EditAdvancedParameters<CDlgAdvancedSettings>();
}

bool CBilevelDevice::ShowMotorParameters() {
    return Tools().ShowMotorParameters<CDlgMotorParam>();
}

CBilevelDevice::TechnicianTools CBilevelDevice::Tools() {
    return TechnicianTools(MakeToolHost(), m_Protocol, m_Data);
}

}  // namespace bilevel
