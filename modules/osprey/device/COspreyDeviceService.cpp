// The device screen's two technician menus behind their access words, run by the kit's Morvane
// technician menus: the after-sales service menu (stacks, voltage references with the sensor
// calibration, serial number and hour counter, the complete setup) and the hidden options
// (preparation before shipping, stacks, download, advanced parameters, sampling, console, no
// compliance wait, motor parameters, the last settings, the memory copy). What is this module's:
// its dialogs and its last-settings box.

#include "modules/kit/morvane/device/TechnicianMenus.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/CDlgCalibration.h"
#include "modules/osprey/screens/CDlgMotorParam.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/InfosErrorsDlg.h"

namespace osprey {

namespace {

using Menus = modkit::morvane::TechnicianMenus<COspreyDevice>;

constexpr const char16_t* kUnlockedText = u"COspreyDevice::OnHiddenOptions activée!";

}  // namespace

COspreyDevice::TechnicianTools COspreyDevice::Tools() {
    return TechnicianTools(MakeToolHost(), m_Protocol, m_Data);
}

void COspreyDevice::OnSAVOptions() {
    Menus::Service(*this);
}

void COspreyDevice::OnHiddenOptions() {
    // The word is asked at every call: what it unlocks lasts as long as the menu.
    Menus::Hidden(*this, m_bHiddenOptionsUnlocked, kUnlockedText);
}

bool COspreyDevice::ShowInfoErrorStacks() {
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

void COspreyDevice::ShowCalibrationDialog() {
    Tools().ShowVoltageReferences<CDlgCalibration>();
}

void COspreyDevice::ChangeSerialNumberAndCounter() {
    Tools().ChangeSerialNumberAndCounter();
}

bool COspreyDevice::PrepareBeforeShipping() {
    return PrepareBeforeExpedition();
}

bool COspreyDevice::EditAdvancedParameters() {
    return Tools().EditAdvancedParameters<CDlgAdvancedSettings>();
}

void COspreyDevice::SendRSCommand() {
    Menus::SendRSCommand(*this);
}

bool COspreyDevice::ShowMotorParameters() {
    return Tools().ShowMotorParameters<CDlgMotorParam>();
}

void COspreyDevice::ShowSettingsStack() {
    MessageBox(SettingsStackText(m_SettingsStack), nullptr, MB_OK);
}

void COspreyDevice::LoadRAMCopy() {
    modkit::CopyMemoryFile(Tools().Host(), m_Protocol, ModelCaption());
}

}  // namespace osprey
