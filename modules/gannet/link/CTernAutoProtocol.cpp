/*
 * Carries out the device's configuration, settings and sample commands by passing the data
 * object's current or default settings to the inherited command set, which is given this device's
 * answer lengths and model bytes. The mode bits are translated here in both directions. The
 * calibration flag travels beside the settings: it is picked out of the receive buffer after a
 * read and passed as a separate argument on a write. Going online and holding a pressure reuse the
 * same configuration read and write through lambdas.
 */
#include "modules/gannet/link/CTernAutoProtocol.h"

#include <string>

#include "modules/gannet/link/ProgrammedSetFields.h"
#include "platform/core/Sync.h"

namespace gannet {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 34}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'n', 63}, {'t', 54}, {'u', 18}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CTernAutoProtocol::kModelBirch, SOMNIVALE_BIRCH},
    {CTernAutoProtocol::kModelCedar, SOMNIVALE_CEDAR},
};

const modkit::CommonCommandSet::Config kConfig{kAnswerLengths, kModels, "55AA"};

}  // namespace

CTernAutoProtocol::CTernAutoProtocol() : TernCommandSet(kConfig) {}

int CTernAutoProtocol::ModeFromDevice(int deviceBits) const {
    return CTernAutoSettings::AnalyzeModeOspreyFromDevice(deviceBits);
}

// Exchanges 0x04 and 0x10, passes 0x08, 0x20 and 0x80 through and drops the other bits. Host bits
// 0x0C become 0x10 | 0x08 = 0x18, and 0x45 becomes 0x10.
int CTernAutoProtocol::ModeToDevice(int hostBits) const {
    int device = 0;
    if (hostBits & 0x04) device |= 0x10;
    if (hostBits & 0x08) device |= 0x08;
    if (hostBits & 0x10) device |= 0x04;
    if (hostBits & 0x20) device |= 0x20;
    if (hostBits & 0x80) device |= 0x80;
    return device;
}

void CTernAutoProtocol::GetDeviceCurrentConfiguration(CTernAutoData& data) {
    const DeviceType type = data.GetDeviceType();
    // When the type is already known, the device is asked for its model first. A different model
    // throws before the stored settings are touched; with no type yet there is nothing to compare
    // and the read goes ahead.
    if (type != DEVICE_TYPE_NONE) {
        SendText("@g");
        if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
    }
    CTernAutoSettings& s = data.CurrentSettings();
    ReadAutoConfiguration(s);
    // Read from the answer still in the receive buffer, so no other exchange may come between the
    // configuration read and this line. In the defaults answer the flag is at byte 52 instead.
    s.SetCalibrationFlag(m_receive[11]);
}

void CTernAutoProtocol::SetConfiguration(CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
    WriteAutoConfiguration(s, s.GetCalibrationFlag());
}

// Fills the default settings and leaves the current ones as they are.
void CTernAutoProtocol::GetDefaultParameters(CTernAutoData& data) {
    CTernAutoSettings& s = data.GetDefaultSettings();
    ReadAutoDefaults(s);
    s.SetCalibrationFlag(m_receive[52]);
}

void CTernAutoProtocol::GetDeviceUserSettings(CTernAutoData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void CTernAutoProtocol::SetUserConfig(CTernAutoData& data) {
    WriteUserConfig(data.CurrentSettings());
}

void CTernAutoProtocol::ReadAdvancedSettings(CTernAutoData& data) {
    ReadAlgorithmGroups(data.CurrentSettings());
}

void CTernAutoProtocol::WriteAdvancedSettings(CTernAutoData& data) {
    WriteAlgorithmGroups(data.CurrentSettings());
}

// The base class drives the change and calls back for the configuration read and write, so the
// model check in GetDeviceCurrentConfiguration applies here too.
void CTernAutoProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<CTernAutoData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

int CTernAutoProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    // The third callback takes the device out of its automatic mode: it returns false when the
    // mode is already 0, otherwise it clears the mode in the settings and returns true to report
    // the change.
    return HoldPressure<CTernAutoData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); },
        [](CTernAutoSettings& s) {
            if (s.GetModeOsprey() == 0) return false;
            s.SetModeOsprey(0, false);
            return true;
        },
        kPressureWaitPause);
}

void CTernAutoProtocol::GetSample(CTernAutoSample& sample) {
    ReadAutoSample(sample);
}

void CTernAutoProtocol::SetConfigReglage(const int& setNumber, CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
    // Both halves are made before the first goes out: one the device could not take would
    // otherwise fail only after the first half of the set is written.
    std::string a, b;
    // The date sent is the one stored in the settings, not the present time. When the frames
    // cannot be made, the exception leaves before either is sent.
    if (!modkit::ProgrammedSetTable::SetFrames(setNumber, ProgrammedSetFields(), s, s.GetConfigDateTime(), a, b))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(a.c_str());
    SendText(b.c_str());
}

}  // namespace gannet
