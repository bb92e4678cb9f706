// The device screen's memory download, the module's part of it: the reads of the worker's first
// download cycle before the image head (the kit's controller runs the rest), and the data steps
// of its end (the kit's Morvane download values). Also the settings stack the download reads.

#include "modules/kit/device/IdentityRead.h"
#include "modules/osprey/data/DeviceModeBits.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/ProtocolException.h"

namespace osprey {

// ---- Stacks ---------------------------------------------------------------------------------

void COspreyDevice::DecodeSettingsStack(const CByteArray& bytes, int newest, COspreySettings* records,
                                        std::size_t recordBytes) {
    int k = newest < 0 || newest >= kSettingsStackSize ? 0 : newest;
    for (int i = 0; i < kSettingsStackSize; ++i) {
        COspreySettings& r = records[i];
        r.InitMembers();
        const std::size_t at = recordBytes * static_cast<std::size_t>(k);
        if (recordBytes >= kStackRecordBytes && at + kStackRecordBytes <= static_cast<std::size_t>(bytes.GetSize())) {
            auto unit = [&bytes, at](std::size_t u) {
                return static_cast<int>(bytes[static_cast<INT_PTR>(at + 2 * u + 1)]);
            };
            r.SetConsPressure(unit(0));
            r.SetPatientPressure(static_cast<unsigned>(unit(1)));
            r.SetComfortPressure(static_cast<unsigned>(unit(2)));
            r.SetRampTime(static_cast<unsigned>(unit(3)));
            r.SetMaxRampTime(static_cast<unsigned>(unit(4)));
            r.SetEnableDisableFlag(unit(5));
            r.SetMaxPressure(unit(6));
            r.SetMinPressure(unit(7));
            r.SetModeOsprey(osprey::ModeFromDevice(static_cast<BYTE>(unit(8))));
            // The memory flags are in the device's bit order too.
            r.SetOspreyMemory(osprey::ModeFromDevice(static_cast<BYTE>(unit(9))));
            r.SetPresMaxCmdPause(unit(10));
        }
        k = k == 0 ? kSettingsStackSize - 1 : k - 1;
    }
}

void COspreyDevice::ReadSettingsStack(COspreyProtocol& protocol, COspreySettings* records) {
    int address = 0;
    int entries = 0;
    int recordSize = 0;
    int newest = 0;
    protocol.GetSettingsStackData(address, entries, recordSize, newest);
    // Ten records are read whatever the count, each at the size the device gives.
    if (!modkit::StackDescriptorFits(address, kSettingsStackSize, recordSize, newest,
                                     static_cast<int>(kStackRecordBytes), true))
        protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    CByteArray bytes;
    protocol.GetRAMdata(0, static_cast<UINT>(address), static_cast<UINT>(kSettingsStackSize * recordSize), bytes);
    DecodeSettingsStack(bytes, newest, records, 2 * static_cast<std::size_t>(recordSize));
}

namespace {

// The last-settings box's columns in the order of the device's record.
const modkit::StackColumn<COspreySettings> kStackColumns[] = {
    {[](const COspreySettings& r) { return r.GetConsPressure(); }},
    {[](const COspreySettings& r) { return static_cast<int>(r.GetPatientPressure()); }},
    {[](const COspreySettings& r) { return static_cast<int>(r.GetComfortPressure()); }},
    {[](const COspreySettings& r) { return static_cast<int>(r.GetRampTime()); }},
    {[](const COspreySettings& r) { return static_cast<int>(r.GetMaxRampTime()); }},
    {[](const COspreySettings& r) { return r.GetEnableDisableFlag(); }},
    {[](const COspreySettings& r) { return r.GetMaxPressure(); }},
    {[](const COspreySettings& r) { return r.GetMinPressure(); }},
    {[](const COspreySettings& r) { return r.GetModeOsprey(); }},
    {[](const COspreySettings& r) { return r.GetOspreyMemory(); }},
    {[](const COspreySettings& r) { return r.GetPresMaxCmdPause(); }},
};

}  // namespace

CString COspreyDevice::SettingsStackText(const COspreySettings* records) {
    return modkit::SettingsStackText<COspreySettings>(CString(), records, kSettingsStackSize, kStackColumns);
}

// ---- Download -------------------------------------------------------------------------------

void COspreyDevice::ReadDownloadValues() {
    m_DownloadValues.Read(m_Protocol, [this](COspreyProtocol& protocol, COspreySettings* records) {
        ReadSettingsStack(protocol, records);
        // A record never written holds no patient pressure.
        StackHeld held{};
        for (int i = 0; i < kSettingsStackSize; ++i)
            held[static_cast<std::size_t>(i)] = records[i].GetPatientPressure() != 0;
        return held;
    });
}

}  // namespace osprey
