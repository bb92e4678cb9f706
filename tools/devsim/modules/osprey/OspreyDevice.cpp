/*
 * Builds a Morvane auto-CPAP device and writes its nights into the session ring. Install picks the
 * memory size from the model byte, fills the device while nothing else can reach it, and only then
 * attaches it to the simulator. AddSession keeps the chain: it writes at writePosition, links back
 * to newestSession, moves both on and then resets the session in progress so that it points at the
 * new record. Headers copy the therapy in force, so it has to be set before the sessions recorded
 * with it.
 */
#include "tools/devsim/modules/osprey/OspreyDevice.h"

#include <iterator>
#include <vector>

#include "tools/devsim/modules/Personality.h"

namespace devsim::osprey {

namespace {

using L = Layout;
using tern::Bcd;

void Initialise(OspreyDevice& o) {
    using namespace autocpap;  // the configuration's byte positions
    o.configuration = {90, 90, 40, 180, 60, 20, 45, 110, 0x09, 0x00, 0x02 | 0x14, 0x3C, 0, 0, 0x00};
    const char lcd[] = "MORVANE   READY ";
    for (int i = 0; i < 16; ++i) o.configuration[kLcd + i] = static_cast<std::uint8_t>(lcd[i]);
    o.defaults = {80,   80, 40,  200, 15, 45, 0x09, 0x02, 10, 20, 30,  40,  50, 60, 70, 2,   20,
                  30,   4,  150, 7,   20, 10, 10,   20,   15, 50, 100, 10,  10, 10, 40, 200, 0x3C,
                  0x3C, 3,  5,   100, 25, 50, 4,    3,    2,  6,  9,   120, 7,  3,  4,  60,  0};
    o.WriteIdentityStacks({11, 4, 24, 9, 20});
    o.FillPatientArea();
    // Compliance: 1204 h 17 min, 64 sessions; first used 2 February 2021 09:30.
    o.WriteCounters(1204, 17, 64, "OSP00042", {2, 2, 21, 9, 30}, 880, 12);
    // The settings it runs, as "@!" shows them; the sessions below were recorded with them.
    const Therapy t{.pressure = 90, .ramp = 20, .options = 0x09, .maxPressure = 180, .maxCommandPressure = 110};
    // Has to precede the sessions: the first one records its own pressure, 80, in field 9 but this
    // therapy's 90 in fields 23 and 24.
    o.StartTherapy(t);
    o.AddSession(14, 3, 24, 22, 45, 30, 80);
    o.AddSession(15, 3, 24, 23, 5, 45, 90);
    o.AddSession(16, 3, 24, 22, 30, 20, 100);
}

}  // namespace

// For the Birch, 32768 words leave a ring of 32768 - 4096 - 1 = 28671 units; the Cedar's 40960
// leave 36863.
tern::MemoryLayout MemoryLayout(unsigned words) {
    return morvane::MemoryLayoutOf<L>(words);
}

bool OspreyDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int pressure) {
    const unsigned units = L::kRecordHead + L::kMinuteUnits * static_cast<unsigned>(minutes);
    // A record must stay shorter than the ring, so that its end never comes round to its own
    // start; 30 minutes need 76 + 6 * 30 = 256 units. A refusal leaves markNextSession set for the
    // next session that fits.
    if (minutes < 0 || units >= ringSize) return false;
    const unsigned address = writePosition;
    const unsigned previous = sessionCount > 0 ? newestSession : address;
    const std::vector<std::uint8_t> minuteValues = autocpap::MinuteRecords(minutes, pressure, markNextSession);
    // The header's counters are what the minutes hold.
    const autocpap::EventCounts events = autocpap::CountEvents(minutes);
    // Each field goes out as 16 bits, so the address of the previous record takes two, low half
    // first: 0x101000 becomes 0x1000 and 0x0010. Without a therapy pressure, fields 23 and 24 fall
    // back on the session's own.
    const int fields[36] = {Bcd(day),
                            Bcd(month),
                            Bcd(year),
                            Bcd(hour),
                            Bcd(minute),
                            minutes / 60,
                            minutes % 60,
                            minutes / 60,
                            minutes % 60,
                            pressure,
                            10,
                            events.obstructiveApnoeas,
                            0,
                            events.obstructiveHypopnoeas,
                            0,
                            events.snoring,
                            0,
                            markNextSession ? 1 : 0,
                            static_cast<int>(previous & 0xFFFF),
                            static_cast<int>(previous >> 16),
                            0,
                            5,
                            minutes,
                            therapy.pressure != 0 ? therapy.pressure : pressure,
                            therapy.pressure != 0 ? therapy.pressure : pressure,
                            therapy.comfort,
                            therapy.ramp,
                            therapy.maxRamp,
                            therapy.options,
                            therapy.maxPressure,
                            therapy.minPressure,
                            therapy.mode,
                            therapy.mode,
                            therapy.maxCommandPressure,
                            0,
                            0};
    // Adds whole field values, not the units written, and leaves out the markers and the
    // checksum's own field. Only the low byte is kept, so a field of 1570 minutes (0x0622) counts
    // as 0x22.
    unsigned sum = 0;
    for (int i = 0; i < 35; ++i) sum += static_cast<unsigned>(fields[i]);
    for (std::uint8_t v : minuteValues) sum += v;

    // Counts on past the ring's end without wrapping; RingWord finds the place, and the modulo
    // below brings the stored write position back.
    unsigned at = address;
    RingWord(at++) = 0xFE;
    RingWord(at++) = 0xA1;
    for (int i = 0; i < 36; ++i) {
        const int value = i == 35 ? static_cast<int>(sum & 0xFF) : fields[i];
        RingWord(at++) = static_cast<std::uint16_t>((value >> 8) & 0xFF);
        RingWord(at++) = static_cast<std::uint16_t>(value & 0xFF);
    }
    RingWord(at++) = 0x03;
    RingWord(at++) = 0x92;
    for (std::uint8_t v : minuteValues) RingWord(at++) = v;
    newestSession = address;
    writePosition = ringStart + (at - ringStart) % ringSize;
    markNextSession = false;
    ++sessionCount;
    SessionCountChanged();
    SetCurrentSession(0);
    return true;
}

// Address and size are switched first, so that the names go to the full block. It starts 0x0800
// units from the base, clear of the programmed sets, which end at 0x07C0, and of the ring from
// 0x1000.
void OspreyDevice::SetPatientNames(const std::u16string& last, const std::u16string& first) {
    patientInfoAddress = L::kFullPatientInfo;
    patientInfoSize = L::kFullPatientInfoSize;
    WordMemory::SetPatientNames(last, first);
}

// Fields take one unit each here but two in the ring, with the same numbering: 18 and 19 link
// back, 22 counts the minutes. Neither writePosition nor sessionCount moves, so this session does
// not count as kept.
void OspreyDevice::SetCurrentSession(unsigned records) {
    for (unsigned i = 0; i < L::kHeaderFields; ++i) memory[L::kCurrentSession + i] = 0;
    // With no session kept (an erased ring) the chain ends where the next one will start.
    const unsigned previous = sessionCount > 0 ? newestSession : writePosition;
    memory[L::kCurrentSession + 18] = static_cast<std::uint16_t>(previous & 0xFFFF);
    memory[L::kCurrentSession + 19] = static_cast<std::uint16_t>(previous >> 16);
    memory[L::kCurrentSession + 22] = static_cast<std::uint16_t>(records);
    for (unsigned r = 0; r < records; ++r)
        for (unsigned w = 0; w < 12; ++w)
            RingWord(writePosition + L::kRecordHead + 12 * r + w) = static_cast<std::uint16_t>(r * 16 + w);
}

std::shared_ptr<OspreyDevice> Install(DeviceSimulator& sim, std::uint8_t model) {
    auto device = std::make_shared<OspreyDevice>(model == '#' ? L::kBirchWords : L::kCedarWords);
    Initialise(*device);
    // A new ten-second buffer now and then, as the device has one only every ten seconds, so
    // that a real-time page is never fed faster than it draws.
    device->realTimePeriodMs = 200;
    sim.Update([model](DeviceState& s) {
        s.deviceType = model;
        s.softwareVersion = "VER: S011200";
        s.serialNumber = "OS2420-000000004711 ";
        s.patientReference = "OSP00042";
        s.adcSamples = {90, 50, 90, 110, 40, 0, 102, 12};
    });
    autocpap::InstallAutoCpapDevice(sim, device);
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The model byte the simulator was given ("--model"), the Cedar ('$') by default.
    const std::uint8_t given = sim.Snapshot().deviceType;
    const std::shared_ptr<OspreyDevice> device = Install(sim, given == '#' ? '#' : '$');
    // A week of March 2024 for Élise Moreau: the maximum pressure lowered before the fifth night,
    // the last session left running for more than a day. The Birch holds fixed CPAP.
    const autocpap::Night nights[] = {{10, 22, 40, 385, 82}, {11, 23, 5, 412, 88},  {12, 22, 15, 298, 95},
                                      {13, 22, 50, 431, 90}, {14, 23, 20, 366, 86}, {15, 22, 30, 402, 84},
                                      {16, 21, 45, 1570, 83}};
    Therapy first;
    first.pressure = 80;
    if (given == '#') first.mode = 0;
    Therapy lowered = first;
    lowered.maxPressure = 160;
    lowered.pressure = 90;
    sim.Update([&](DeviceState& s) {
        // Past the meter at the first compliance and the hours of use since.
        s.hours = 2104;
        s.minutes = 40;
        // Drops the three nights Install left, so that the week starts in an empty ring. Its 3864
        // minutes take 7 * 76 + 6 * 3864 = 23716 units, which the Birch's 28671 hold as well; a
        // much longer week would run over its own oldest nights.
        device->EmptyRing(0);
        device->StartTherapy(first);
        for (const autocpap::Night& n : nights) {
            if (n.day == 14) device->ChangeTherapy(lowered);
            device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
        }
        device->SetPatientNames(u"Moreau", u"\u00C9lise");
    });
}

const PersonalityRegistration g_osprey("osprey", &InstallPersonality);

}  // namespace

}  // namespace devsim::osprey
