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
constexpr unsigned kChecksumWord = L::kHeaderFields - 1;
constexpr unsigned kSettingsWord = 27;  // the settings in force, in the settings stack's order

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
    b.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
    b.AddSession(15, 4, 24, 23, 10, 45, 160, 60);
    b.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
    b.SetCurrentSession(3);
}

}  // namespace

tern::MemoryLayout MemoryLayout(unsigned words) {
    return morvane::MemoryLayoutOf<L>(words);
}

BilevelDevice::BilevelDevice(unsigned words) : SharedBilevelDevice(MemoryLayout(words), kSettings, kDefaults) {}

std::uint16_t BilevelDevice::Checksum(const std::vector<std::uint16_t>& header, const std::vector<Minute>& minutes) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kChecksumWord && i < header.size(); ++i) sum += header[i];
    for (const Minute& m : minutes)
        for (std::int16_t v : m) sum += static_cast<unsigned>(v);
    return static_cast<std::uint16_t>(sum & 0xFF);
}

std::vector<Minute> BilevelDevice::NightMinutes(int minutes, bool changed) {
    std::vector<Minute> night;
    for (int m = 0; m < minutes; ++m)
        night.push_back(Minute{static_cast<std::int16_t>(12 + m % 5), static_cast<std::int16_t>(60 + m % 20),
                               static_cast<std::int16_t>(15 + m % 30), static_cast<std::int16_t>(m % 11 == 0 ? 1 : 0),
                               static_cast<std::int16_t>(m == 0 && changed ? 0x80 : 0),
                               static_cast<std::int16_t>(m % 13 == 0 ? 1 : 0), static_cast<std::int16_t>(40 + m % 9)});
    return night;
}

std::vector<std::uint16_t> BilevelDevice::NightHeader(int day, int month, int year, int hour, int minute, int minutes,
                                                      int ipap, int epap) const {
    const int obstructive = (minutes + 10) / 11;
    const int values[] = {Bcd(day),
                          Bcd(month),
                          Bcd(year),
                          Bcd(hour),
                          Bcd(minute),
                          minutes / 60,
                          minutes % 60,
                          minutes / 60,
                          minutes % 60,
                          14,  // mean rate
                          40,  // mean I:E
                          70,  // spontaneous share
                          (14 * minutes) & 0xFFFF,
                          30,  // mean leak
                          obstructive - obstructive / 3,
                          0,
                          obstructive / 3,
                          0,
                          (minutes + 12) / 13,  // snores
                          0};
    std::vector<std::uint16_t> header(L::kHeaderFields, 0);
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
    header[22] = markNextSession ? 1 : 0;  // settings changes
    header[24] = 1;                        // minutes in ramp
    header[L::kBlockCountWord] = static_cast<std::uint16_t>(minutes);
    const std::vector<std::uint16_t> settings = NightSettings(ipap, epap);
    for (std::size_t i = 0; i < settings.size(); ++i) header[kSettingsWord + i] = settings[i];
    return header;
}

unsigned BilevelDevice::WriteRecord(unsigned at, const std::vector<std::uint16_t>& header,
                                    const std::vector<Minute>& minutes) {
    RingWord(at++) = 0x00FE;
    RingWord(at++) = 0x00A1;
    for (std::uint16_t w : header) {
        RingWord(at++) = static_cast<std::uint16_t>(w >> 8);
        RingWord(at++) = static_cast<std::uint16_t>(w & 0xFF);
    }
    RingWord(at++) = 0x0003;
    RingWord(at++) = 0x0092;
    for (const Minute& m : minutes)
        for (std::int16_t v : m) RingWord(at++) = static_cast<std::uint16_t>(v);
    return at;
}

bool BilevelDevice::WriteSession(std::vector<std::uint16_t> header, const std::vector<Minute>& minutes) {
    const std::size_t units = L::kRecordHead + L::kMinuteUnits * minutes.size();
    if (header.size() != L::kHeaderFields || units >= ringSize) return false;
    const unsigned address = writePosition;
    const unsigned previous = sessionCount > 0 ? newestSession : address;
    header[L::kPreviousWord] = static_cast<std::uint16_t>(previous & 0xFFFF);
    header[L::kPreviousWord + 1] = static_cast<std::uint16_t>(previous >> 16);
    header[kChecksumWord] = Checksum(header, minutes);
    const unsigned at = WriteRecord(address, header, minutes);
    newestSession = address;
    writePosition = ringStart + (at - ringStart) % ringSize;
    ++sessionCount;
    SessionCountChanged();
    SetCurrentSession(0);
    return true;
}

bool BilevelDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap) {
    if (minutes < 0) return false;
    const bool written = WriteSession(NightHeader(day, month, year, hour, minute, minutes, ipap, epap),
                                      NightMinutes(minutes, markNextSession));
    if (written) markNextSession = false;
    return written;
}

void BilevelDevice::SetCurrentSession(unsigned records) {
    const int minutes = static_cast<int>(std::min(records, 1440u));
    std::vector<std::uint16_t> header = NightHeader(17, 4, 24, 22, 50, minutes, 0, 0);
    // It runs what the configuration holds.
    const std::vector<std::uint16_t> settings = RunningSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) header[kSettingsWord + i] = settings[i];
    // With no session kept (an erased ring) the chain ends where the next one will start.
    const unsigned previous = sessionCount > 0 ? newestSession : writePosition;
    header[L::kPreviousWord] = static_cast<std::uint16_t>(previous & 0xFFFF);
    header[L::kPreviousWord + 1] = static_cast<std::uint16_t>(previous >> 16);
    const std::vector<Minute> night = NightMinutes(minutes, false);
    header[kChecksumWord] = Checksum(header, night);
    for (unsigned i = 0; i < L::kHeaderFields; ++i) memory[L::kCurrentSession + i] = header[i];
    if (L::kRecordHead + L::kMinuteUnits * night.size() < ringSize) WriteRecord(writePosition, header, night);
}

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
        bilevelshared::PlayClinicNights(*device);
        device->SetPatientNames(u"Lindqvist", u"Ma\u00EFa");
    });
}

const PersonalityRegistration g_bilevel("bilevel", &InstallPersonality);

}  // namespace

}  // namespace devsim::bilevel
