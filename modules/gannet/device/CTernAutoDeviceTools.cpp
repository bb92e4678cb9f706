// The device screen's tools the service and hidden menus call: the serial number and hour
// counter and the settings-stack reader (the kit's technician tools), the settings-stack listing
// and the raw command console.

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/service/RawConsole.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

void CTernAutoDevice::ChangeSerialNumberAndCounter() {
    Tools().ChangeSerialNumberAndCounter();
}

void CTernAutoDevice::ReadSettingsStack() {
    Tools().ReadSettingsStack(m_SettingsStack, kSettingsStackSize, kSettingsStackLayout);
}

CString CTernAutoDevice::SettingsStackText() const {
    CString text;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        const CTernAutoSettings& r = m_SettingsStack[i];
        CString line;
        line.Format(u"%01d\t%02X", i + 1, r.GetConsPressure());
        for (int v :
             {static_cast<int>(r.GetPatientPressure()), static_cast<int>(r.GetComfortPressure()),
              static_cast<int>(r.GetRampTime()), static_cast<int>(r.GetMaxRampTime()), r.GetEnableDisableFlag(),
              r.GetMaxPressure(), r.GetMinPressure(), r.GetModeOsprey(), r.GetOspreyMemory(), r.GetPresMaxCmdPause()}) {
            CString value;
            value.Format(u"\t%02X", v);
            line += value;
        }
        text += line;
        text += u"\n";
    }
    return text;
}

void CTernAutoDevice::SendRawCommand() {
    modkit::service::RawConsole::Run(
        this, m_Protocol, ModelCaption(), [this] { return PauseOrDisconnect(); }, [this] { ResumeOrDisconnect(); });
}

}  // namespace gannet
