/*
 * Answers the bilevel commands from one SharedBilevelDevice, whose configuration bytes are at once
 * what "@!" sends, what "@#" writes and what the pressure and therapy methods read. The installer
 * adds its letters after the Tern ones, and its handlers share ownership of the device. Settings
 * move between the configuration's order and the settings-stack record's through one table of
 * positions. A programmed set arrives in two commands joined by pendingSet, so "@]A" has to come
 * before its "@]B".
 */
#include "tools/devsim/modules/bilevelshared/SharedBilevelDevice.h"

#include <iterator>
#include <string>

namespace devsim::bilevelshared {

namespace {

using tern::Bcd;
using tern::HexBytes;
using tern::Raw;

// A programmed set's values and sum as "@]A" carries them, after the set number.
constexpr std::size_t kSetFields = 26;

// Decodes the settings bytes and the flags byte and checks them before the first store, so a
// refused command leaves the configuration as it was. The EPAP is checked even when the enable
// flags select CPAP.
Reply WriteConfiguration(SharedBilevelDevice& b, const Command& c) {
    const std::size_t settings = b.SettingsBytes();
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, settings + 1, v)) return Reply::Error("01");
    // The device refuses pressures outside 3 to 25 cmH2O and an EPAP above the IPAP.
    for (std::size_t i : {std::size_t{kCons}, std::size_t{kIPAP}, std::size_t{kEPAP}})
        if (v[i] < 30 || v[i] > 250) return Reply::Error("02");
    if (v[kEPAP] > v[kIPAP]) return Reply::Error("02");
    for (std::size_t i = 0; i < settings; ++i) b.configuration[i] = v[i];
    // The flags byte carries the ramp in 0x40; the status bits report it in 0x04.
    const std::uint8_t flags = v[settings];
    // Other flag bits are dropped: 0x43 keeps 0x03 and turns its 0x40 into 0x04, so 0x07 is
    // stored.
    b.configuration[b.StatusAt()] =
        static_cast<std::uint8_t>((flags & (kStatusOnline | kStatusCompliance)) | ((flags & 0x40) ? kStatusRamp : 0));
    return Reply::Answer("@#");
}

template <std::size_t N>
Reply WriteGroup(std::array<std::uint8_t, N>& group, const char* echo, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, N, v)) return Reply::Error("01");
    for (std::size_t i = 0; i < N; ++i) group[i] = v[i];
    return Reply::Answer(echo);
}

// After the 'A' come 27 bytes: v[0] is the set number, v[1] to v[25] are summed without it, and
// v[26] must be the sum's low byte, 0x34 for a sum of 0x0234. A refusal leaves the memory and
// pendingSet untouched.
Reply FirstHalfOfSet(SharedBilevelDevice& b, const Command& c) {
    std::vector<std::uint8_t> v;
    if (c.parameters.empty() || c.parameters[0] != 'A' || !HexBytes(c.parameters, 1, 1 + kSetFields, v))
        return Reply::Error("01");
    if (v[0] >= b.setCount) return Reply::Error("02");
    // The values and the padding zeros before the sum's low byte.
    unsigned sum = 0;
    for (std::size_t i = 1; i < kSetFields; ++i) sum += v[i];
    if ((sum & 0xFF) != v[kSetFields]) return Reply::Error("02");
    const unsigned slot = b.layout.programmedSets + v[0] * b.setSize;
    // The fields go to words 5 to 30 of the slot, so a set needs at least 31 words; words 0 to 4
    // wait for the second half.
    if (b.setSize < 5 + kSetFields || slot + b.setSize > b.memory.size()) return Reply::Error("02");
    for (std::size_t i = 1; i <= kSetFields; ++i) b.memory[slot + 4 + i] = v[i];
    b.pendingSet = v[0];
    return Reply::Answer("@]");
}

// Takes 'B' and six two-digit decimal numbers: the set number, then five values kept as BCD in the
// slot's first words. The first half sends its number in hexadecimal, so set 10 is 0A there and 10
// here.
Reply SecondHalfOfSet(SharedBilevelDevice& b, const Command& c) {
    const std::string& t = c.parameters;
    if (t.size() != 13 || t[0] != 'B') return Reply::Error("01");
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const char hi = t[1 + 2 * i], lo = t[2 + 2 * i];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return Reply::Error("01");
        digits[i] = (hi - '0') * 10 + (lo - '0');
    }
    // With no first half waiting, pendingSet is -1, which two digits cannot produce. A match also
    // means the first half has already checked the slot's bounds.
    if (digits[0] != b.pendingSet) return Reply::Error("03");
    const unsigned slot = b.layout.programmedSets + static_cast<unsigned>(digits[0]) * b.setSize;
    for (unsigned i = 0; i < 5; ++i) b.memory[slot + i] = Bcd(digits[1 + i]);
    b.pendingSet = -1;
    return Reply::Answer("@]");
}

// The configuration byte of each settings-stack word, in the record's order.
constexpr std::size_t kRecordFromConfiguration[] = {kCons, kPatient, kComfort, 10, 11, kEnable, kIPAP,
                                                    kEPAP, 5,        6,        7,  8,  9};

}  // namespace

// With 13 settings bytes the status is at 13, the session count at 14 and the display at 17 to 32.
// Neither count may be below 13, because EraseOwn copies 13 bytes from the defaults to the
// configuration.
SharedBilevelDevice::SharedBilevelDevice(const tern::MemoryLayout& layout, std::size_t settings,
                                         std::size_t defaultBytes)
    : TernDevice(layout), configuration(settings + 4 + 16, 0), defaults(defaultBytes, 0), m_settings(settings) {
    // The live pressure byte counts fifths of a cmH2O on the bilevel models.
    pressureStepsPerCmH2O = 5;
}

std::vector<std::uint16_t> SharedBilevelDevice::RunningSettings() const {
    std::vector<std::uint16_t> record;
    for (std::size_t at : kRecordFromConfiguration) record.push_back(configuration[at]);
    for (std::size_t at = kEnable + 1; at < m_settings; ++at) record.push_back(configuration[at]);
    return record;
}

std::vector<std::uint16_t> SharedBilevelDevice::NightSettings(int ipap, int epap) const {
    // An EPAP of 0 selects CPAP: (90, 0) gives 90 as prescribed pressure and IPAP with flags 0,
    // while (155, 55) gives 80, 155 and flags 0x08.
    const bool bilevel = epap != 0;
    const int values[] = {bilevel ? 80 : ipap,
                          bilevel ? 80 : ipap,
                          40,
                          15,
                          45,
                          bilevel ? kBilevel : 0,
                          ipap,
                          bilevel ? epap : 50,
                          120,
                          115,
                          5,
                          4,
                          2};
    std::vector<std::uint16_t> record(std::begin(values), std::end(values));
    for (std::size_t at = kEnable + 1; at < m_settings; ++at) record.push_back(configuration[at]);
    return record;
}

// Uses the table the opposite way to RunningSettings: record entry 6, the IPAP, goes to
// configuration byte 2. Entries past the first 13 need no store, since NightSettings copied them
// from this configuration.
void SharedBilevelDevice::ChangeTherapy(int ipap, int epap) {
    const std::vector<std::uint16_t> next = NightSettings(ipap, epap);
    for (std::size_t i = 0; i < std::size(kRecordFromConfiguration); ++i)
        configuration[kRecordFromConfiguration[i]] = static_cast<std::uint8_t>(next[i]);
    PushSettingsRecord(next);
    markNextSession = true;
}

void SharedBilevelDevice::SetLcd(const char* text) {
    for (std::size_t i = 0; i < 16; ++i) configuration[LcdAt() + i] = static_cast<std::uint8_t>(text[i]);
}

int SharedBilevelDevice::CommandedPressure() const {
    if (!(configuration[StatusAt()] & kStatusOnline)) return 0;
    return ((configuration[kEnable] & kBilevel) ? configuration[kIPAP] : configuration[kCons]) * 10;
}

// Keeps the low 16 bits: 300 sessions, 0x012C, are stored as 0x2C, then 0x01.
void SharedBilevelDevice::SessionCountChanged() {
    configuration[SessionsAt()] = static_cast<std::uint8_t>(sessionCount & 0xFF);
    configuration[SessionsAt() + 1] = static_cast<std::uint8_t>((sessionCount >> 8) & 0xFF);
}

void SharedBilevelDevice::EraseOwn(unsigned code) {
    TernDevice::EraseOwn(code);
    if (code & 0x04) {
        // "@t" holds comfort before the pressures, EPAP before IPAP; "@!" after them.
        const std::size_t fromDefaults[] = {0, 1, 4, 3, 2, 5, 6, 7, 8, 9, 10, 11, 12};
        // The index is the configuration byte and the value its place in the defaults, so bytes 2,
        // 3 and 4 come from 4, 3 and 2.
        for (std::size_t i = 0; i < std::size(fromDefaults); ++i) configuration[i] = defaults[fromDefaults[i]];
    }
}

void InstallSharedBilevelDevice(DeviceSimulator& sim, const std::shared_ptr<SharedBilevelDevice>& device) {
    tern::InstallTernDevice(sim, device);
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter,
                     [device, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *device, c); });
    };
    using B = SharedBilevelDevice;
    // Has to be fetched before 'U' is registered below, because the new handler passes it every
    // read except the pressure-scale word.
    const Handler memory = sim.HandlerFor('U');
    on('U', [memory](DeviceSimulator& d, DeviceState& s, B& b, const Command& c) {
        if (c.parameters != kPressureScaleRead) return memory ? memory(d, s, c) : Reply::Error("02");
        const std::array<std::uint8_t, 2> word{static_cast<std::uint8_t>(b.pressureScale >> 8),
                                               static_cast<std::uint8_t>(b.pressureScale)};
        return Reply::Answer("@U" + Raw(word));
    });
    on('!', [](DeviceSimulator&, DeviceState&, B& b, const Command&) {
        return Reply::Answer("@!" + Raw(b.configuration.data(), b.configuration.size()));
    });
    on('#', [](DeviceSimulator&, DeviceState&, B& b, const Command& c) { return WriteConfiguration(b, c); });
    on('t', [](DeviceSimulator&, DeviceState&, B& b, const Command&) {
        return Reply::Answer("@t" + Raw(b.defaults.data(), b.defaults.size()));
    });
    on('O', [](DeviceSimulator&, DeviceState&, B& b, const Command&) { return Reply::Answer("@O" + Raw(b.group1)); });
    on('r', [](DeviceSimulator&, DeviceState&, B& b, const Command&) { return Reply::Answer("@r" + Raw(b.group2)); });
    on('P', [](DeviceSimulator&, DeviceState&, B& b, const Command& c) { return WriteGroup(b.group1, "@P", c); });
    on('s', [](DeviceSimulator&, DeviceState&, B& b, const Command& c) { return WriteGroup(b.group2, "@s", c); });
    on('k', [](DeviceSimulator&, DeviceState&, B& b, const Command&) { return Reply::Answer("@k" + Raw(b.debug)); });
    on(']', [](DeviceSimulator&, DeviceState&, B& b, const Command& c) {
        // Anything else, an empty command included, goes to the first half, which answers 01
        // unless it starts with 'A'.
        if (!c.parameters.empty() && c.parameters[0] == 'B') return SecondHalfOfSet(b, c);
        return FirstHalfOfSet(b, c);
    });
}

}  // namespace devsim::bilevelshared
