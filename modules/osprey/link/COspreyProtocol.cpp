/*
 * Binds the kit's Morvane command set to Osprey's records: most methods here pick the current or
 * the default settings out of COspreyData and hand them to an inherited command. The tables at the
 * top fix the answer lengths, the model bytes and the place of each value in a programmed set.
 * Reading the configuration first checks that the connected model is the one the data was made
 * for. Holding a pressure and going online both reuse that read and SetConfiguration as callbacks,
 * so a change to either method changes these operations too.
 */
#include "modules/osprey/link/COspreyProtocol.h"

#include <string>

#include "modules/kit/link/AutoPressureSlots.h"
#include "modules/osprey/data/DeviceModeBits.h"

namespace osprey {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 34}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'n', 63}, {'t', 54}, {'u', 18}, {'}', 32},
};

// DeviceTraits::kModels pairs the same bytes with the same device types, so a model added or
// changed here needs the same change there.
constexpr modkit::ModelByte kModels[] = {
    {COspreyProtocol::kModelBirch, MORVANE_BIRCH},
    {COspreyProtocol::kModelCedar, MORVANE_CEDAR},
};

const modkit::CommonCommandSet::Config kConfig =
    modkit::morvane::MorvaneCommandSet::MakeConfig(kAnswerLengths, kModels, "55AA");

using S = COspreySettings;
using Field = modkit::SlotField<S>;

// The set's bytes after its date: "@]A" carries 5 to 32, "@]B" 33 to 54; 16, 21 to 23, 25, 38
// and 54 are sent as 0.
const auto kSlotFields = modkit::WithAutoPressureSlots<S>(std::to_array<Field>({
    {5, [](const S& s) { return s.GetConsPressure(); }, [](S& s, int v) { s.SetConsPressure(v); }},
    {6, [](const S& s) { return static_cast<int>(s.GetPatientPressure()); },
     [](S& s, int v) { s.SetPatientPressure(static_cast<unsigned>(v)); }},
    {7, [](const S& s) { return static_cast<int>(s.GetComfortPressure()); },
     [](S& s, int v) { s.SetComfortPressure(static_cast<unsigned>(v)); }},
    {8, [](const S& s) { return static_cast<int>(s.GetRampTime()); },
     [](S& s, int v) { s.SetRampTime(static_cast<unsigned>(v)); }},
    {9, [](const S& s) { return static_cast<int>(s.GetMaxRampTime()); },
     [](S& s, int v) { s.SetMaxRampTime(static_cast<unsigned>(v)); }},
    {10, [](const S& s) { return s.GetEnableDisableFlag(); }, [](S& s, int v) { s.SetEnableDisableFlag(v); }},
    {11, [](const S& s) { return s.GetMaxPressure(); }, [](S& s, int v) { s.SetMaxPressure(v); }},
    {12, [](const S& s) { return s.GetMinPressure(); }, [](S& s, int v) { s.SetMinPressure(v); }},
    {13, [](const S& s) { return s.GetModeOsprey(); }, [](S& s, int v) { s.SetModeOsprey(v); }},
    {14, [](const S& s) { return s.GetOspreyMemory(); }, [](S& s, int v) { s.SetOspreyMemory(v); }},
    {15, [](const S& s) { return s.GetPresMaxCmdPause(); }, [](S& s, int v) { s.SetPresMaxCmdPause(v); }},
}));

}  // namespace

COspreyProtocol::COspreyProtocol() : MorvaneCommandSet(kConfig) {}

// The span points at the file's constant table, so it stays valid for the whole run.
// SetConfigReglage writes with these fields and the device screen's OnProgrammedSettings hands the
// same ones to its road, which keeps both sides on one layout.
std::span<const modkit::SlotField<COspreySettings>> COspreyProtocol::ProgrammedSetFields() {
    return kSlotFields;
}

int COspreyProtocol::ModeFromDevice(int deviceBits) const {
    // The osprey:: prefix is needed: without it the name would find this member and the call would
    // recurse without end. The cast keeps the low eight bits only, so 0x104 is looked at as 0x04.
    return osprey::ModeFromDevice(static_cast<BYTE>(deviceBits));
}

int COspreyProtocol::ModeToDevice(int hostBits) const {
    // The exchange is its own inverse.
    return osprey::ModeFromDevice(static_cast<BYTE>(hostBits));
}

// Sends what the current settings hold at this moment, so a caller changing one value should have
// read the configuration first, or the other values go out as they stand in the data.
void COspreyProtocol::SetConfiguration(COspreyData& data) {
    WriteAutoConfiguration(data.CurrentSettings(), 0);
}

// Fills the default settings only; the current ones keep their values.
void COspreyProtocol::GetDefaultParameters(COspreyData& data) {
    ReadAutoDefaults(data.GetDefaultSettings());
}

void COspreyProtocol::SetUserConfig(COspreyData& data) {
    const COspreySettings& s = data.CurrentSettings();
    const double version = s.GetSoftVersionInDoubleFormat();
    // The flag is true only for a version above 0 and below 1.05: 1.04 gives true, 1.05 gives
    // false. A version of 0 also gives false and is handled like a recent device, so the version
    // should be in the current settings before this call.
    WriteUserConfig(s, version > 0 && version < kHumidifierStateVersion);
}

void COspreyProtocol::GetDeviceUserSettings(COspreyData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void COspreyProtocol::WriteAdvancedSettings(COspreyData& data) {
    WriteAlgorithmGroups(data.CurrentSettings());
}

void COspreyProtocol::ReadAdvancedSettings(COspreyData& data) {
    ReadAlgorithmGroups(data.CurrentSettings());
}

// With no device type in the data there is nothing to compare, and the configuration is read
// straight away.
void COspreyProtocol::GetDeviceCurrentConfiguration(COspreyData& data) {
    const DeviceType type = data.GetDeviceType();
    if (type != DEVICE_TYPE_NONE) {
        SendText("@g");
        // The model byte is taken from the answer to the "@g" just sent, so no other command may
        // come between the two lines. A mismatch throws before the current settings are read into,
        // which keeps one model's values out of another's record.
        if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
    }
    ReadAutoConfiguration(data.CurrentSettings());
}

void COspreyProtocol::SetConfigReglage(const int& set, COspreyData& data) {
    const COspreySettings& s = data.CurrentSettings();
    // Both halves are made before the first goes out, so that a set the device could not take
    // is not left half written.
    std::string a, b;
    // The date written with the set is the configuration date of the current settings, not the
    // time of the call.
    if (!modkit::ProgrammedSetTable::SetFrames(set, ProgrammedSetFields(), s, s.GetConfigDateTime(), a, b))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    // The halves go out in this order; if sending the first throws, the second is never sent.
    SendText(a.c_str());
    SendText(b.c_str());
}

// The three callbacks read the configuration, write it, and take the device out of any mode other
// than 0.
int COspreyProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<COspreyData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); },
        [](COspreySettings& s) {
            // The result tells HoldPressure whether the mode was changed: false means the settings
            // were already in mode 0 and are left untouched.
            if (s.GetModeOsprey() == 0) return false;
            s.SetModeOsprey(0);
            return true;
        },
        kPressureWaitPause);
}

void COspreyProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<COspreyData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

void COspreyProtocol::GetSample(COspreySample& sample) {
    ReadAutoSample(sample);
}

}  // namespace osprey
