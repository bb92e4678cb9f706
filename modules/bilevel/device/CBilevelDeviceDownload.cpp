// The device screen's memory download, the module's part of it: the hooks the kit's Morvane
// download and its controller call (the reads before the image head, the data steps of the end),
// the settings stack and the error stacks they read.

#include <algorithm>

#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/kit/device/TechnicianTools.h"
#include "wren/protocol/ProtocolException.h"

namespace bilevel {

namespace {

// An entry of the settings stack as memory 0 gives it: 13 words, each value in its word's second
// byte.
const modkit::StackField<CBILSettings> kStackFields[] = {
    {1, [](CBILSettings& r, int v) { r.SetConsPressure(v); }},
    {3, [](CBILSettings& r, int v) { r.SetPatientPressure(static_cast<unsigned>(v)); }},
    {5, [](CBILSettings& r, int v) { r.SetComfortPressure(static_cast<unsigned>(v)); }},
    {7, [](CBILSettings& r, int v) { r.SetRampTime(static_cast<unsigned>(v)); }},
    {9, [](CBILSettings& r, int v) { r.SetMaxRampTime(static_cast<unsigned>(v)); }},
    {11, [](CBILSettings& r, int v) { r.SetEnableDisableFlag(v); }},
    {13, [](CBILSettings& r, int v) { r.SetHighPressureSetting(v); }},
    {15, [](CBILSettings& r, int v) { r.SetLowPressureSetting(v); }},
    {17, [](CBILSettings& r, int v) { r.SetBackUpFrequency(v); }},
    {19, [](CBILSettings& r, int v) { r.SetIERatio(v); }},
    {21, [](CBILSettings& r, int v) { r.SetSensibiliteInspiBil(v); }},
    {23, [](CBILSettings& r, int v) { r.SetSensibiliteExpiBil(v); }},
    {25, [](CBILSettings& r, int v) { r.SetRiseTime(v); }},
};

}  // namespace

// The entry's values in its first 26 bytes, at the entry size the device reports.
const modkit::StackLayout<CBILSettings> CBilevelDevice::kSettingsStackLayout{26, kStackFields, true};

// ---- Stacks ---------------------------------------------------------------------------------

CBilevelDevice::StackHeld CBilevelDevice::ReadSettingsStack(CBilevelProtocol& protocol, CBILSettings* records) {
    int address = 0;
    int count = 0;
    int words = 0;
    int newest = 0;
    protocol.GetSettingsStackData(address, count, words, newest);
    if (!modkit::StackDescriptorFits(address, count, words, newest, kSettingsStackLayout.entryBytes, true))
        protocol.ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    CByteArray bytes;
    protocol.GetRAMdata(0, static_cast<UINT>(address), static_cast<UINT>(count * words), bytes);
    modkit::StackLayout<CBILSettings> read = kSettingsStackLayout;
    read.entryBytes = 2 * words;
    // Newest first, back through the entries the device reports; no record repeats an entry.
    const int reported = std::min(count, kSettingsStackSize);
    modkit::DecodeSettingsStack(records, reported, count, bytes, newest, read);
    StackHeld held{};
    for (int i = 0, entry = newest; i < kSettingsStackSize; ++i, entry = entry == 0 ? count - 1 : entry - 1) {
        if (i >= reported) {
            records[i].Clear();
            continue;
        }
        // An entry the bytes read do not hold, or one the device never wrote (all its values 0),
        // is no settings the device had.
        const INT_PTR base = static_cast<INT_PTR>(entry) * read.entryBytes;
        if (base + read.entryBytes > bytes.GetSize()) continue;
        for (const modkit::StackField<CBILSettings>& f : kStackFields)
            if (bytes[base + f.offset] != 0) held[static_cast<std::size_t>(i)] = true;
    }
    return held;
}

void CBilevelDevice::ReadInfoErrorStacks() {
    modkit::TechnicianTools<CBilevelData, CBilevelProtocol>(MakeToolHost(), m_Protocol, m_Data).ReadInfoErrorStacks();
}

// ---- Download -------------------------------------------------------------------------------

void CBilevelDevice::ReadDownloadValues() {
    m_DownloadValues.Read(m_Protocol, [](CBilevelProtocol& protocol, CBILSettings* records) {
        return ReadSettingsStack(protocol, records);
    });
}

}  // namespace bilevel
