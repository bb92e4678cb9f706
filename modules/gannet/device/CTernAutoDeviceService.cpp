// The device screen's after-sales service menu behind its access word: the information and error
// stacks, the voltage references with the sensor calibration, and the complete device setup to
// its defaults, run by the kit's technician tools; and the decoding of the programmed-settings
// stack the hidden options show.

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDlgCalibration.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/ServiceMenu.h"
#include "plover/dialogs/CBDDSAV.h"
#include "wren/protocol/ProtocolException.h"

namespace gannet {

namespace {

constexpr const char16_t* kSettingsSection = u"Gannet";
constexpr int kStackEntryBytes = 24;

// The device's mode bits in the record's order.
int RemapStackMode(int stored) {
    int mode = 0;
    if (stored & 0x10) mode |= 0x04;
    if (stored & 0x08) mode |= 0x08;
    if (stored & 0x04) mode |= 0x10;
    mode |= stored & 0xA0;
    return mode;
}

using StackField = modkit::StackField<CTernAutoSettings>;

// A stack entry keeps each value in the low byte of its word.
constexpr StackField kStackFields[] = {
    {1, [](CTernAutoSettings& r, int v) { r.SetConsPressure(v); }},
    {3, [](CTernAutoSettings& r, int v) { r.SetPatientPressure(static_cast<unsigned>(v)); }},
    {5, [](CTernAutoSettings& r, int v) { r.SetComfortPressure(static_cast<DWORD>(v)); }},
    {7, [](CTernAutoSettings& r, int v) { r.SetRampTime(static_cast<DWORD>(v)); }},
    {9, [](CTernAutoSettings& r, int v) { r.SetMaxRampTime(static_cast<DWORD>(v)); }},
    {11, [](CTernAutoSettings& r, int v) { r.SetEnableDisableFlag(v); }},
    {13, [](CTernAutoSettings& r, int v) { r.SetMaxPressure(v); }},
    {15, [](CTernAutoSettings& r, int v) { r.SetMinPressure(v); }},
    {17, [](CTernAutoSettings& r, int v) { r.SetModeOsprey(RemapStackMode(v), false); }},
    {19, [](CTernAutoSettings& r, int v) { r.SetOspreyMemory(v, false); }},
    {21, [](CTernAutoSettings& r, int v) { r.SetPresMaxCmdPause(v); }},
};

}  // namespace

const modkit::StackLayout<CTernAutoSettings> CTernAutoDevice::kSettingsStackLayout{kStackEntryBytes, kStackFields};

modkit::service::MenuHost CTernAutoDevice::TechnicianMenuHost() {
    return MakeMenuHost();
}

CTernAutoDevice::TechnicianTools CTernAutoDevice::Tools() {
    return TechnicianTools(MakeToolHost(), m_Protocol, m_Data);
}

CString CTernAutoDevice::ModelCaption() {
    return m_Data.GetDeviceType() == SOMNIVALE_BIRCH ? u"Somnivale Birch" : u"Somnivale Cedar";
}

void CTernAutoDevice::OnSAVOptions() {
    const modkit::service::AccessWord word(kSettingsSection, kServiceWordKey, kServiceWordDefault);
    modkit::service::ServiceMenu::Run(
        TechnicianMenuHost(), word,
        {
            {CBDDSAV::kStacks, [this] { return ShowInfoErrorStacks(), true; }},
            {CBDDSAV::kCalibrations, [this] { return ShowVoltageReferences(), true; }},
            {CBDDSAV::kSerialAndCounter, [this] { return ChangeSerialNumberAndCounter(), true; }},
            // Said only of a setup that ran to its end.
            {CBDDSAV::kDeviceSetup,
             [this] {
                 if (ResetDeviceSetup()) SetupFinishedMessage();
                 return true;
             }},
        });
}

void CTernAutoDevice::ReadInfoErrorStacks() {
    Tools().ReadInfoErrorStacks();
}

void CTernAutoDevice::ShowInfoErrorStacks() {
    Tools().ShowInfoErrorStacks();
}

void CTernAutoDevice::ShowVoltageReferences() {
    Tools().ShowVoltageReferences<CDlgCalibration>();
}

CString CTernAutoDevice::ProposedPatientReference(const CString& serial) {
    return modkit::service::DeviceQuestions::ProposedPatientReference(serial);
}

bool CTernAutoDevice::ResetDeviceSetup() {
    return Tools().ResetDeviceSetup();
}

bool CTernAutoDevice::ReadBackSetup() {
    return Tools().ReadBackSetup();
}

void CTernAutoDevice::DecodeSettingsStack(CTernAutoSettings* first, int entryCount, const CByteArray& buffer,
                                          int newest) {
    modkit::DecodeSettingsStack(first, kSettingsStackSize, entryCount, buffer, newest, kSettingsStackLayout);
}

}  // namespace gannet
