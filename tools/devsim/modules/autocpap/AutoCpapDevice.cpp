/*
 * Plays an automatic-pressure device on top of the shared tern device: it answers the commands
 * that read and write the configuration, the defaults, three parameter groups and the programmed
 * sets. The handlers work on one shared AutoCpapDevice and answer an error code when a command is
 * malformed or out of range. Therapy changes go through StartTherapy or ChangeTherapy, which keep
 * the settings stack, the configuration bytes and the current therapy in step. CountEvents and
 * MinuteRecords produce matching totals and minute data from the same fixed pattern.
 */
#include "tools/devsim/modules/autocpap/AutoCpapDevice.h"

#include <string>
#include <vector>

namespace devsim::autocpap {

namespace {

using tern::Bcd;
using tern::HexBytes;
using tern::Raw;

Reply WriteConfiguration(AutoCpapDevice& g, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, 11, v)) return Reply::Error("01");
    // The device refuses pressures outside 4 to 20 cmH2O and a minimum above the maximum.
    for (std::size_t i : {kCons, kPatient, kMin, kMax})
        if (v[i] < 40 || v[i] > 200) return Reply::Error("02");
    // All checks come before the first store, so a refused command leaves the configuration as it
    // was.
    if (v[kMin] > v[kMax]) return Reply::Error("02");
    for (std::size_t i = 0; i < 10; ++i) g.configuration[i] = v[i];
    // Online and the mode bits come from the command; compliance and ramp stay the device's.
    g.configuration[kFlags] = static_cast<std::uint8_t>((g.configuration[kFlags] & 0x42) | (v[10] & 0xBD));
    return Reply::Answer("@#");
}

// Serves the three group writes, which differ in array, answer and byte count. The copy stops at
// the shorter of count and N; bytes of the group beyond count keep their values.
template <std::size_t N>
Reply WriteGroup(std::array<std::uint8_t, N>& group, const char* echo, const Command& c, std::size_t count) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, count, v)) return Reply::Error("01");
    for (std::size_t i = 0; i < count && i < N; ++i) group[i] = v[i];
    return Reply::Answer(echo);
}

// Takes "A" and 29 bytes: the set number, then 28 data bytes that go to offsets 5 to 32 of the
// slot. Offsets 0 to 4 are left for the date, which comes with the second half. The data is in
// memory at once, and pendingSet notes which set still waits for its other half.
Reply FirstHalfOfSet(AutoCpapDevice& g, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 1, 29, v) || c.parameters[0] != 'A') return Reply::Error("01");
    if (v[0] >= g.setCount || g.setSize < AutoCpapDevice::kSetWords) return Reply::Error("02");
    const unsigned slot = g.layout.programmedSets + v[0] * g.setSize;
    if (slot + AutoCpapDevice::kSetWords > g.memory.size()) return Reply::Error("02");
    for (std::size_t i = 1; i < 29; ++i) g.memory[slot + 4 + i] = v[i];
    g.pendingSet = v[0];
    return Reply::Answer("@]");
}

// Takes 59 characters: "B", two decimal digits of set number, 23 bytes as 46 hexadecimal digits,
// and ten decimal digits of date.
Reply SecondHalfOfSet(AutoCpapDevice& g, const Command& c) {
    const std::string& p = c.parameters;
    if (p.size() != 59 || p[0] != 'B' || p[1] < '0' || p[1] > '9' || p[2] < '0' || p[2] > '9')
        return Reply::Error("01");
    const int number = (p[1] - '0') * 10 + (p[2] - '0');
    std::vector<std::uint8_t> v;
    if (!HexBytes(p.substr(0, 49), 3, 23, v)) return Reply::Error("01");
    // The half must belong to the set whose first half came last. After success pendingSet is -1,
    // which no two-digit number equals, so a repeated second half is refused.
    if (number != g.pendingSet) return Reply::Error("03");
    int date[5];
    for (int i = 0; i < 5; ++i) {
        const char hi = p[49 + 2 * i], lo = p[50 + 2 * i];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return Reply::Error("01");
        date[i] = (hi - '0') * 10 + (lo - '0');
    }
    const unsigned slot = g.layout.programmedSets + static_cast<unsigned>(number) * g.setSize;
    if (slot + AutoCpapDevice::kSetWords > g.memory.size()) return Reply::Error("02");
    // The checksum is the low byte of the sum of the 28 bytes stored by the first half and the
    // first 22 of this one; a sum of 0x1234 needs 0x34 as the 23rd byte. The set number and the
    // date are not covered. On a mismatch pendingSet stays, so this half can be sent again.
    unsigned sum = 0;
    for (unsigned i = 5; i <= 32; ++i) sum += g.memory[slot + i];
    for (std::size_t i = 0; i < 22; ++i) sum += v[i];
    if ((sum & 0xFF) != v[22]) return Reply::Error("02");
    for (std::size_t i = 0; i < 23; ++i) g.memory[slot + 33 + i] = v[i];
    for (unsigned i = 0; i < 5; ++i) g.memory[slot + i] = Bcd(date[i]);
    g.pendingSet = -1;
    return Reply::Answer("@]");
}

}  // namespace

// The order of the twelve values is the record's layout, with pressure and mode each in it twice.
// Each word carries a low byte only: 300 would become 44.
std::vector<std::uint16_t> StackRecord(const Therapy& t) {
    const int values[] = {t.pressure,
                          t.pressure,
                          t.comfort,
                          t.ramp,
                          t.maxRamp,
                          t.options,
                          t.maxPressure,
                          t.minPressure,
                          t.mode,
                          t.mode,
                          t.maxCommandPressure,
                          t.calibration};
    std::vector<std::uint16_t> record;
    for (int v : values) record.push_back(static_cast<std::uint16_t>(v & 0xFF));
    return record;
}

// Counts the events that MinuteRecords writes, so the divisors 11 and 13 must stay equal in both.
// Minute 0 counts for both kinds: 480 minutes give 44 obstructive events, split into 14 hypopnoeas
// and 30 apnoeas, and 37 snoring events.
EventCounts CountEvents(int minutes) {
    int obstructive = 0;
    EventCounts counts;
    for (int m = 0; m < minutes; ++m) {
        obstructive += m % 11 == 0 ? 1 : 0;
        counts.snoring += m % 13 == 0 ? 1 : 0;
    }
    counts.obstructiveHypopnoeas = obstructive / 3;
    counts.obstructiveApnoeas = obstructive - counts.obstructiveHypopnoeas;
    return counts;
}

// Six bytes a minute. With pressure 80 and changed set, minute 0 is 80, 10, 1, 0x80, 1, 0 and
// minute 11 is 81, 14, 1, 0, 0, 0. The change mark can appear in minute 0 only.
std::vector<std::uint8_t> MinuteRecords(int minutes, int pressure, bool changed) {
    std::vector<std::uint8_t> records;
    for (int m = 0; m < minutes; ++m)
        for (int v :
             {pressure + m % 5, 10 + m % 7, m % 11 == 0 ? 1 : 0, m == 0 && changed ? 0x80 : 0, m % 13 == 0 ? 1 : 0, 0})
            records.push_back(static_cast<std::uint8_t>(v));
    return records;
}

void AutoCpapDevice::ShowOnDevice(const Therapy& t) {
    // Leaves out bit 0, which CommandedPressure tests, and the two bits of 0x42 that
    // WriteConfiguration also preserves. Flags 0x41 with mode 0x85 become 0xC5. The memory byte
    // below takes the whole mode.
    constexpr std::uint8_t kModeBits = 0xBC;
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    configuration[kCons] = configuration[kPatient] = byte(t.pressure);
    configuration[kMin] = byte(t.minPressure);
    configuration[kMax] = byte(t.maxPressure);
    configuration[kComfort] = byte(t.comfort);
    configuration[kRamp] = byte(t.ramp);
    configuration[kMaxRamp] = byte(t.maxRamp);
    configuration[kMaxRamp + 1] = byte(t.maxCommandPressure);
    configuration[kMaxRamp + 2] = byte(t.options);
    configuration[kMaxRamp + 3] = byte(t.calibration);
    configuration[kFlags] = static_cast<std::uint8_t>((configuration[kFlags] & ~kModeBits) | (t.mode & kModeBits));
    configuration[kMemoryByte] = byte(t.mode);
}

void AutoCpapDevice::StartTherapy(const Therapy& first) {
    StartSettingsStack(StackRecord(first));
    ShowOnDevice(first);
    therapy = first;
    markNextSession = false;
}

// Adds a record to the stack that StartTherapy began and raises markNextSession, which
// StartTherapy clears.
void AutoCpapDevice::ChangeTherapy(const Therapy& next) {
    PushSettingsRecord(StackRecord(next));
    ShowOnDevice(next);
    therapy = next;
    markNextSession = true;
}

// Copies the count into its two bytes, so it must run after each change of sessionCount: 300 is
// stored as 0x2C and 0x01. Bits above the sixteenth are dropped.
void AutoCpapDevice::SessionCountChanged() {
    configuration[kSessionsLow] = static_cast<std::uint8_t>(sessionCount & 0xFF);
    configuration[kSessionsHigh] = static_cast<std::uint8_t>((sessionCount >> 8) & 0xFF);
}

int AutoCpapDevice::CommandedPressure() const {
    // The configuration holds tenths of a cmH2O and the result is in hundredths: 80 gives 800.
    // With bit 0 of the flags clear it is 0.
    return (configuration[kFlags] & 0x01) ? configuration[kCons] * 10 : 0;
}

void AutoCpapDevice::EraseOwn(unsigned code) {
    TernDevice::EraseOwn(code);
    if (code & 0x04) {
        // The comfort default lies apart at 49, so the defaults after it are shifted by one:
        // entries 0 to 3 come from 0 to 3, entry 4 from 49, and entries 5 and 6 from 4 and 5.
        for (std::size_t i = 0; i < 7; ++i) configuration[i] = defaults[i == 4 ? 49 : i < 4 ? i : i - 1];
        configuration[kComfort] = defaults[49];
    }
}

void InstallAutoCpapDevice(DeviceSimulator& sim, const std::shared_ptr<AutoCpapDevice>& device) {
    tern::InstallTernDevice(sim, device);
    // Each handler holds its own copy of the shared pointer, so the device lives as long as a
    // handler that uses it.
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter,
                     [device, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *device, c); });
    };
    using G = AutoCpapDevice;
    on('!',
       [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@!" + Raw(g.configuration)); });
    on('#', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteConfiguration(g, c); });
    on('t', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@t" + Raw(g.defaults)); });
    on('O', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@O" + Raw(g.group1)); });
    on('r', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@r" + Raw(g.group2)); });
    on('u', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@u" + Raw(g.group3)); });
    on('P', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group1, "@P", c, 14); });
    on('s', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group2, "@s", c, 9); });
    on('v', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group3, "@v", c, 15); });
    // Both halves of a set arrive under this letter. Text that does not start with "B" goes to the
    // first half, which refuses it with 01 unless it starts with "A".
    on(']', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        if (!c.parameters.empty() && c.parameters[0] == 'B') return SecondHalfOfSet(g, c);
        return FirstHalfOfSet(g, c);
    });
}

}  // namespace devsim::autocpap
