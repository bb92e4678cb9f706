// Arbitrary bytes as the settings an auto-CPAP device keeps in its memory, as the device screen
// reads them. The first byte picks the reader:
// - the programmed settings sets: the record size and slot count from the next two bytes, then
//   the words of bank 0. Each slot with a date is read into settings as the screen reads a set;
//   written back as the screen writes one, the slot the device would then hold must hold what
//   the two commands carry and read back as the same settings;
// - the settings stack: its entry count and newest entry from the next two bytes, then the
//   stack's buffer, decoded into the ten records the last-settings box shows.
// Nothing may be read outside the buffers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/link/ProgrammedSetFields.h"
#include "modules/kit/link/ProgrammedSetTable.h"

namespace {

using gannet::CTernAutoSettings;
using modkit::ProgrammedSetTable;

CByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    CByteArray bytes;
    bytes.SetSize(static_cast<INT_PTR>(size));
    for (std::size_t i = 0; i < size; ++i) bytes[static_cast<INT_PTR>(i)] = data[i];
    return bytes;
}

int HexAt(const std::string& text, std::size_t at) {
    return std::stoi(text.substr(at, 2), nullptr, 16);
}

BYTE BcdAt(const std::string& text, std::size_t at) {
    return static_cast<BYTE>((text[at] - '0') << 4 | (text[at + 1] - '0'));
}

const gannet::CTernAutoProtocol& Protocol() {
    static const gannet::CTernAutoProtocol* protocol = new gannet::CTernAutoProtocol;
    return *protocol;
}

// A slot as the device screen reads it: its fields, the mode in the host's bit order.
CTernAutoSettings ReadSlot(const BYTE* slot) {
    CTernAutoSettings settings(SOMNIVALE_CEDAR);
    settings.Clear();
    ProgrammedSetTable::DecodeSlot(slot, gannet::ProgrammedSetFields(), settings);
    settings.SetModeOsprey(Protocol().ModeFromDevice(slot[gannet::kSetModeOffset]), false);
    return settings;
}

// The slot the device keeps from the two commands: the date from the end of the second, each
// half's bytes where they go.
std::vector<BYTE> SlotOf(const std::string& first, const std::string& second, std::size_t size) {
    constexpr UINT secondFrom = ProgrammedSetTable::kDateBytes + ProgrammedSetTable::kFirstHalfBytes;
    std::vector<BYTE> slot(size, 0);
    const std::size_t tail = 5 + 2 * ProgrammedSetTable::kSecondHalfBytes + 2;
    for (UINT i = 0; i < ProgrammedSetTable::kDateBytes; ++i) slot[i] = BcdAt(second, tail + 2 * i);
    for (UINT i = ProgrammedSetTable::kDateBytes; i < size && i < secondFrom + ProgrammedSetTable::kSecondHalfBytes;
         ++i)
        slot[i] = static_cast<BYTE>(i < secondFrom ? HexAt(first, 5 + 2 * (i - ProgrammedSetTable::kDateBytes))
                                                   : HexAt(second, 5 + 2 * (i - secondFrom)));
    return slot;
}

void ProgrammedSets(UINT recordWords, UINT slotCount, const CByteArray& words) {
    const auto fields = gannet::ProgrammedSetFields();
    std::vector<BYTE> values;
    if (!ProgrammedSetTable::ValueImage(words, recordWords, slotCount, values)) return;
    if (values.size() != static_cast<std::size_t>(recordWords) * slotCount) std::abort();
    // The device screen refuses a table whose slots cannot hold every field.
    if (recordWords < ProgrammedSetTable::SlotSize(fields)) return;
    for (UINT h = 0; h < slotCount; ++h) {
        const BYTE* slot = values.data() + static_cast<std::size_t>(recordWords) * h;
        CMyOleDateTime date;
        if (!ProgrammedSetTable::SlotDate(slot, date)) continue;
        const CTernAutoSettings read = ReadSlot(slot);
        // Written back as the screen writes a set: the mode in the device's order again.
        CTernAutoSettings sent = read;
        sent.SetModeOsprey(Protocol().ModeToDevice(read.GetModeOsprey()), false);
        std::string first, second;
        if (!ProgrammedSetTable::SetFrames(static_cast<int>(h % 100), fields, sent, date, first, second)) continue;
        if (first.size() != 61 || second.size() != 61) std::abort();
        const std::vector<BYTE> kept = SlotOf(first, second, recordWords);
        if (!ProgrammedSetTable::SlotHolds(kept.data(), fields, sent, date)) std::abort();
        // What the device then holds reads back as what was read.
        const CTernAutoSettings again = ReadSlot(kept.data());
        for (const auto& f : fields)
            if (f.get(again) != f.get(read)) std::abort();
        unsigned sum = 0;
        for (const auto& f : fields) sum += static_cast<unsigned>(f.get(sent));
        if (HexAt(second, 5 + 2 * ProgrammedSetTable::kSecondHalfBytes) != static_cast<int>(sum & 0xFF)) std::abort();
    }
}

void SettingsStack(int entryCount, int newest, const CByteArray& buffer) {
    CTernAutoSettings records[gannet::CTernAutoDevice::kSettingsStackSize];
    gannet::CTernAutoDevice::DecodeSettingsStack(records, entryCount, buffer, newest);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > (1u << 20)) return 0;
    const CByteArray rest = Bytes(data + 3, size - 3);
    if (data[0] & 1)
        SettingsStack(data[1], data[2], rest);
    else
        ProgrammedSets(data[1], data[2], rest);
    return 0;
}
