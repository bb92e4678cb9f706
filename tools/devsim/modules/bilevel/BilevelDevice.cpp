/*
 * Fills a simulated bilevel device with settings, counters and sample nights, and registers it as
 * a simulator personality. A night passes from AddSession, which builds its header and minutes, to
 * WriteSession, which links it to the newest stored session, writes it at the ring's write
 * position and moves that position on. SetCurrentSession then lays the session in progress at the
 * new position without advancing it, so the next stored night overwrites it. These steps share the
 * write position, the newest session's address and the session count, so their order matters.
 */
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

#include <algorithm>
#include <iterator>

#include "tools/devsim/modules/Personality.h"

namespace devsim::bilevel {

namespace {

using L = Layout;
using namespace bilevelshared;  // the configuration's byte positions
using tern::Bcd;

// The configuration's settings bytes end with the enable flags; "@t" has one byte no field holds.
constexpr std::size_t kSettings = 13;
constexpr std::size_t kDefaults = 28;

void Initialise(BilevelDevice& b, bool st) {
    const std::uint8_t configuration[] = {80, 80, 150, 50, 40, 120, 115, 5, 4, 2, 15, 45, kBilevel, kStatusCompliance};
    std::copy(std::begin(configuration), std::end(configuration), b.configuration.begin());
    b.SetLcd(st ? "MORVANE MAPLEST " : "MORVANE   MAPLE ");
    b.defaults = {80, 80, 40, 50, 150, 120, 115, 5,  5,   3,  15,  45, kBilevel, 0x21,
                  76, 60, 90, 40, 7,   10,  80,  40, 100, 30, 250, 20, 200,      0};
    b.group1 = {0, 0, 20, 10, 80, 0, 0, 0, 0, 0, 7, 0, 40, 100};
    b.group2 = {76, 60, 90, 40, 0, 0, 0, 0, 0};
    b.debug = {0x2B, 12, 45, 3, 27, 0x01, 0x2C, 0x00, 0x96, 0x12, 0x34, 0x00, 0x07, 0x01, 0x00, 50, 25, 110, 30};
    // The stream frame: 27 bytes, 24 of them the sample.
    b.streamSampleBytes = 24;
    // A new ten-second buffer now and then, as the device has one only every ten seconds.
    b.realTimePeriodMs = 200;

    b.WriteIdentityStacks({11, 4, 24, 9, 20});
    // Compliance: 734 h 45 min, 52 sessions; first used 3 May 2023 21:10.
    b.WriteCounters(734, 45, 52, "BIL00037", {3, 5, 23, 21, 10}, 410, 25);
    b.StartSettingsStack(b.RunningSettings());
    b.SetPatientNames(u"", u"");
    // Two bilevel nights, then one at a fixed pressure of 90, as its EPAP is 0.
    b.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
    b.AddSession(15, 4, 24, 23, 10, 45, 160, 60);
    b.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
    // Has to follow the stored nights, because each of them resets the session in progress to zero
    // minutes.
    b.SetCurrentSession(3);
}

}  // namespace

tern::MemoryLayout MemoryLayout(unsigned words) {
    return morvane::MemoryLayoutOf<L>(words);
}

BilevelDevice::BilevelDevice(unsigned words) : SharedBilevelDevice(MemoryLayout(words), kSettings, kDefaults) {}

// The values cycle with the minute index, so the same length gives the same night. The intervals
// 11 and 13 must match the totals NightHeader works out. A count of 0 gives an empty night.
std::vector<Minute> BilevelDevice::NightMinutes(int minutes, bool changed) {
    std::vector<Minute> night;
    for (int m = 0; m < minutes; ++m)
        night.push_back(Minute{static_cast<short>(12 + m % 5), static_cast<short>(60 + m % 20),
                               static_cast<short>(15 + m % 30), static_cast<short>(m % 11 == 0 ? 1 : 0),
                               static_cast<short>(m == 0 && changed ? 0x80 : 0),
                               static_cast<short>(m % 13 == 0 ? 1 : 0), static_cast<short>(40 + m % 9)});
    return night;
}

SessionHeader BilevelDevice::NightHeader(int day, int month, int year, int hour, int minute, int minutes, int ipap,
                                         int epap) const {
    // Rounds up because minute 0 already carries an event: 30 minutes mark 0, 11 and 22, and (30 +
    // 10) / 11 = 3. Below, these split into two apnoeas and one hypopnoea.
    const int obstructive = (minutes + 10) / 11;
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    const auto word = [](int v) { return static_cast<std::uint16_t>(v); };
    SessionHeader h;
    // Only the start date and time are BCD (22 becomes 0x22); the durations below are plain
    // binary, so 385 minutes give 6 and 25.
    h.day = byte(Bcd(day));
    h.month = byte(Bcd(month));
    h.year = byte(Bcd(year));
    h.hour = byte(Bcd(hour));
    h.minute = byte(Bcd(minute));
    h.durationHours = byte(minutes / 60);
    h.durationMinutes = byte(minutes % 60);
    h.usageHours = byte(minutes / 60);
    h.usageMinutes = byte(minutes % 60);
    h.meanRate = 14;
    h.meanIE = 40;
    h.spontaneous = 70;
    h.totalCycles = word((14 * minutes) & 0xFFFF);
    h.meanLeak = 30;
    h.obstructiveApneas = word(obstructive - obstructive / 3);
    h.centralApneas = 0;
    h.obstructiveHypopneas = word(obstructive / 3);
    h.centralHypopneas = 0;
    h.snorings = word((minutes + 12) / 13);
    h.runs = 0;
    h.settingsChanges = markNextSession ? 1 : 0;
    h.maskOff = 0;
    h.rampMinutes = 1;
    h.blocks = word(minutes);
    h.withoutCycle = 0;
    SetHeaderSettings(h, NightSettings(ipap, epap));
    h.spare = 0;
    return h;
}

// The address returned is not folded back into the ring, so it can lie past the ring's end;
// WriteSession reduces it.
unsigned BilevelDevice::WriteRecord(unsigned at, const SessionHeader& header, const std::vector<Minute>& minutes) {
    for (std::uint16_t unit : RecordUnits(header, minutes)) RingWord(at++) = unit;
    return at;
}

bool BilevelDevice::WriteSession(SessionHeader header, const std::vector<Minute>& minutes) {
    // 88 units of markers and header plus 7 a minute, so 30 minutes take 298. A record exactly as
    // long as the ring is refused too, since the write position would come back to its own start.
    const std::size_t units = L::kRecordHead + L::kMinuteUnits * minutes.size();
    if (units >= ringSize) return false;
    const unsigned address = writePosition;
    // Must be read before newestSession is replaced below, or the record would point at itself.
    // Only the first record does that, which ends the chain.
    header.previousSession = sessionCount > 0 ? newestSession : address;
    const unsigned at = WriteRecord(address, header, minutes);
    newestSession = address;
    // Folds the end into the ring: in a ring of 1000 units, a 298-unit record starting at offset
    // 950 ends at offset 248.
    writePosition = ringStart + (at - ringStart) % ringSize;
    ++sessionCount;
    SessionCountChanged();
    // Comes after the position and count are updated, so that the empty session in progress lies
    // behind the new record and points back at it.
    SetCurrentSession(0);
    return true;
}

bool BilevelDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap) {
    if (minutes < 0) return false;
    const bool written = WriteSession(NightHeader(day, month, year, hour, minute, minutes, ipap, epap),
                                      NightMinutes(minutes, markNextSession));
    // Cleared only after a successful write, so a night that did not fit leaves the mark for the
    // next one.
    if (written) markNextSession = false;
    return written;
}

void BilevelDevice::SetCurrentSession(unsigned records) {
    // Caps the length at one day of minutes.
    const int minutes = static_cast<int>(std::min(records, 1440u));
    SessionHeader header = NightHeader(17, 4, 24, 22, 50, minutes, 0, 0);
    // It runs what the configuration holds.
    SetHeaderSettings(header, RunningSettings());
    // With no session kept (an erased ring) the chain ends where the next one will start.
    header.previousSession = sessionCount > 0 ? newestSession : writePosition;
    const std::vector<Minute> night = NightMinutes(minutes, false);
    // The previous-session address has to be set by now, because the checksum computed here covers
    // it.
    const std::vector<std::uint8_t> record = SessionRecord(header, night);
    // Joins the header's 84 bytes into 42 words, high byte first: the day's bytes 0x00 and 0x17
    // become 0x0017.
    for (unsigned i = 0; i < L::kHeaderFields; ++i)
        memory[L::kCurrentSession + i] = static_cast<std::uint16_t>(record[2 * i] << 8 | record[2 * i + 1]);
    // When the minutes do not fit, the header words above are already updated but the ring stays
    // untouched. Three minutes need 86 + 3 * 14 = 128 units.
    if (L::kRunningHead + L::kRunningMinuteUnits * night.size() >= ringSize) return;
    unsigned at = writePosition;
    for (std::uint16_t unit : RunningRecordUnits(header, night)) RingWord(at++) = unit;
}

// The device is filled before the simulator gets it, so Initialise can run outside Update; the
// commands that answer from it are installed last.
std::shared_ptr<BilevelDevice> Install(DeviceSimulator& sim, std::uint8_t model) {
    const bool st = model == '&';
    auto device = std::make_shared<BilevelDevice>(st ? L::kMapleSTWords : L::kMapleWords);
    Initialise(*device, st);
    sim.Update([model](DeviceState& s) {
        s.deviceType = model;
        s.softwareVersion = "VER: B010400";
        s.serialNumber = "BL2430-000000003301 ";
        s.patientReference = "BIL00037";
        // "@F": pressure, blower speed, prescribed pressure, flow, temperature, a spare byte,
        // base, leaks.
        s.adcSamples = {40, 150, 75, 110, 37, 0, 104, 103};
    });
    bilevelshared::InstallSharedBilevelDevice(sim, device);
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The model byte the simulator was given ("--model" or "--type"): the Maple ('%', link id 37)
    // unless it names the MapleST ('&', 38).
    const std::uint8_t given = sim.Snapshot().deviceType;
    const std::shared_ptr<BilevelDevice> device = Install(sim, given == '&' ? '&' : '%');
    // A patient's device as it comes to the clinic.
    sim.Update([&](DeviceState& s) {
        s.hours = 1842;
        s.minutes = 15;
        // Adds to the nights Install stored, and runs under the lock because the installed
        // commands already share the device.
        bilevelshared::PlayClinicNights(*device);
        device->SetPatientNames(u"Lindqvist", u"Ma\u00EFa");
    });
}

// Registers during static initialisation; nothing here calls InstallPersonality directly.
const PersonalityRegistration g_bilevel("bilevel", &InstallPersonality);

}  // namespace

}  // namespace devsim::bilevel
