/*
 * Builds the bilevel device and writes its nights as 42-word headers followed by four words a
 * minute. AddSession hands a finished night to WriteSession, while SetSessionInProgress writes
 * straight into memory and ring. Both derive the header's event counters from the rule that marks
 * the blocks, so a change to a block pattern has to be made in its counter too. Initialise adds
 * the nights before the session in progress, which links back to the newest of them and sits at
 * the write position they leave. Install attaches the device only once it is filled.
 */
#include "tools/devsim/modules/petrel/PetrelDevice.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "tools/devsim/modules/Personality.h"

namespace devsim::petrel {

namespace {

using L = Layout;
using tern::Bcd;

// The ring takes words 0x1000 to 0x2FFF and the flow buffer starts right behind it at 0x3000, so
// the ring cannot grow without moving the buffer.
constexpr tern::MemoryLayout kMemoryLayout = tern::LayoutOf<L>();

using namespace bilevelshared;  // the configuration's byte positions
// Petrel's calibration byte follows the enable flags.
constexpr std::size_t kSettings = 14;
// Matches the 29 values Initialise puts into the defaults.
constexpr std::size_t kDefaults = 29;

void Initialise(PetrelDevice& p) {
    const std::uint8_t configuration[] = {80, 80, 150, 50, 40, 120, 115, 5, 4, 2, 15, 45, kBilevel, 0x03, 0x02};
    std::copy(std::begin(configuration), std::end(configuration), p.configuration.begin());
    p.SetLcd("SOMNIVALE  MAPLE");
    p.defaults = {80, 80, 40, 50, 150, 120, 115, 5,   5,  3,   15, 45,  kBilevel, 0x21, 76,
                  60, 90, 40, 7,  10,  80,  40,  100, 40, 250, 20, 200, 30,       0x03};
    p.group1 = {0, 0, 20, 10, 80, 0, 0, 0, 0, 0, 7, 0, 40, 100};
    p.group2 = {76, 60, 90, 40, 0, 0, 0, 0, 0};
    p.debug = {0x2B, 12, 45, 3, 27, 0x01, 0x2C, 0x00, 0x96, 0x12, 0x34, 0x00, 0x07, 0x01, 0x00, 50, 25, 110, 30};
    p.streamSampleBytes = 25;

    p.WriteIdentityStacks({11, 4, 24, 9, 20});
    // Compliance: 512 h 20 min, 31 sessions; first used 2 April 2023 08:15.
    p.WriteCounters(512, 20, 31, "PAT00048", {2, 4, 23, 8, 15}, 320, 10);
    p.StartSettingsStack(p.RunningSettings());
    p.FillFlow(90, 60);
    p.SetPatientNames(u"", u"");

    p.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
    p.AddSession(15, 4, 24, 23, 10, 45, 160, 60);
    p.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
    p.SetSessionInProgress(3);
}

}  // namespace

PetrelDevice::PetrelDevice() : SharedBilevelDevice(kMemoryLayout, kSettings, kDefaults) {}

void PetrelDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap) {
    std::vector<std::uint16_t> header(L::kHeaderWords, 0);
    // The counters are what the blocks mark: an obstructive event every 11th minute, a third of
    // them hypopnoeas; nothing central, no snoring, no run.
    const int obstructive = (minutes + 10) / 11;
    // These 20 values fill words 0 to 19; words 20 and 21, the link to the previous record, go to
    // WriteSession as zeros. For 30 minutes obstructive is 40 / 11 = 3, split into 2 apnoeas and 1
    // hypopnoea. The cycle count, 14 * minutes, fits its word up to 4681 minutes.
    const int values[] = {Bcd(day),
                          Bcd(month),
                          Bcd(year),
                          Bcd(hour),
                          Bcd(minute),
                          minutes / 60,
                          minutes % 60,
                          minutes / 60,
                          minutes % 60,
                          14,
                          40,
                          30,
                          14 * minutes,
                          20,
                          obstructive - obstructive / 3,
                          0,
                          obstructive / 3,
                          0,
                          0,
                          0};
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
    // This word and the 0x80 in the first block tell of the same change, so both read
    // markNextSession, which is cleared only after the night is written.
    header[22] = markNextSession ? 1 : 0;  // settings changes
    header[24] = 1;                        // minutes in ramp
    header[L::kBlockCountWord] = static_cast<std::uint16_t>(minutes);
    const std::vector<std::uint16_t> settings = NightSettings(ipap, epap);
    // The header has 42 words, so the settings from word 27 on may number 15 at most; more would
    // write past its end.
    for (std::size_t i = 0; i < settings.size(); ++i) header[27 + i] = settings[i];
    std::vector<std::uint8_t> blocks;
    for (int m = 0; m < minutes; ++m) {
        // The 0x01 falls on block 0 and every 11th after it, which is what obstructive counts by
        // rounding up: 45 minutes mark blocks 0, 11, 22, 33 and 44, five in all.
        const std::uint8_t b[8] = {static_cast<std::uint8_t>(12 + m % 5),
                                   static_cast<std::uint8_t>(30 + m % 20),
                                   static_cast<std::uint8_t>(15 + m % 7),
                                   static_cast<std::uint8_t>(m % 11 == 0 ? 0x01 : 0),
                                   static_cast<std::uint8_t>(m == 0 && markNextSession ? 0x80 : 0),
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(40 + m % 9)};
        blocks.insert(blocks.end(), b, b + 8);
    }
    WriteSession(std::move(header), blocks);
    markNextSession = false;
}

// Leaves writePosition, newestSession and sessionCount as they are, so the next night added starts
// where this one's ring copy lies and overwrites it. Three blocks give 42 cycles, 180 samples and
// one marked block.
void PetrelDevice::SetSessionInProgress(unsigned blocks) {
    // 14 cycles a minute, three in four of them spontaneous, at an I/E share of 40 %, a pressure
    // of 10 cmH2O and a leak of 0.16 l/s.
    const unsigned cycles = 14 * blocks;
    const unsigned samples = 60 * blocks;
    // With no session kept, the link points at this record's own start.
    const unsigned previous = sessionCount > 0 ? newestSession : writePosition;
    // Every 13th block marks an obstructive and a central event, a third of each hypopnoeas.
    const int events = static_cast<int>((blocks + 12) / 13);
    // Words 20 and 21 hold the link and word 25 the block count; the zeros from word 27 on are
    // replaced by the running settings below. Word 22, blocks / 25, counts the blocks that carry
    // 0x80: 24 blocks give 0 and 25 give 1, since the first mark is on block 24.
    const int values[] = {Bcd(17),
                          Bcd(4),
                          Bcd(24),
                          Bcd(22),
                          Bcd(50),
                          static_cast<int>(blocks / 60),
                          static_cast<int>(blocks % 60),
                          static_cast<int>(blocks / 60),
                          static_cast<int>(blocks % 60),
                          0,
                          0,
                          0,
                          static_cast<int>(cycles & 0xFFFF),
                          0,
                          events - events / 3,
                          events - events / 3,
                          events / 3,
                          events / 3,
                          0,
                          0,
                          static_cast<int>(previous & 0xFFFF),
                          static_cast<int>(previous >> 16),
                          static_cast<int>(blocks / 25),
                          0,
                          1,
                          static_cast<int>(blocks),
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0};
    static_assert(std::size(values) == L::kHeaderWords);
    const auto low = [](unsigned v) { return v & 0xFFFF; };
    const auto high = [](unsigned v) { return v >> 16; };
    // Mean pressure, cycle classes, pressure samples and their sum, leak samples, spontaneous
    // cycles, then the leak, rate and I/E sums (low word first).
    const unsigned sums[L::kRunningSumsWords] = {100,
                                                 0,
                                                 cycles,
                                                 0,
                                                 0,
                                                 samples & 0xFFFF,
                                                 low(100 * samples),
                                                 high(100 * samples),
                                                 samples & 0xFFFF,
                                                 (3 * cycles / 4) & 0xFFFF,
                                                 low(16 * samples),
                                                 high(16 * samples),
                                                 low(14 * cycles),
                                                 high(14 * cycles),
                                                 low(40 * cycles),
                                                 high(40 * cycles)};
    // Header and sums lie one behind the other here, 42 and 16 words, the 58 that
    // CurrentSessionSize reports.
    std::uint16_t* working = &memory[L::kCurrentSession];
    for (std::size_t i = 0; i < L::kHeaderWords; ++i) working[i] = static_cast<std::uint16_t>(values[i]);
    // The settings it runs.
    const std::vector<std::uint16_t> settings = RunningSettings();
    // Goes in before the header is copied to the ring, so that both copies show the same settings.
    // Only 15 words are free before the sums begin.
    for (std::size_t i = 0; i < settings.size(); ++i) working[27 + i] = settings[i];
    for (std::size_t i = 0; i < L::kRunningSumsWords; ++i)
        working[L::kHeaderWords + i] = static_cast<std::uint16_t>(sums[i]);

    unsigned at = writePosition;
    RingWord(at++) = 0xFEA1;
    for (std::size_t i = 0; i < L::kHeaderWords; ++i) RingWord(at++) = working[i];
    RingWord(at++) = 0x0392;
    for (unsigned b = 0; b < blocks; ++b) {
        const std::uint8_t block[8] = {static_cast<std::uint8_t>(10 + b % 17),
                                       static_cast<std::uint8_t>(20 + b % 50),
                                       static_cast<std::uint8_t>(5 + b % 40),
                                       static_cast<std::uint8_t>(b % 13 == 0 ? 0x11 : 0),
                                       static_cast<std::uint8_t>(b % 25 == 24 ? 0x80 : 0),
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(30 + b % 60)};
        // Two bytes share a word, the first in the high half: block 0 becomes 0x0A14, 0x0511,
        // 0x0000 and 0x001E.
        for (unsigned w = 0; w < L::kBlockWords; ++w)
            RingWord(at++) = static_cast<std::uint16_t>(block[2 * w] << 8 | block[2 * w + 1]);
    }
}

std::shared_ptr<PetrelDevice> Install(DeviceSimulator& sim, std::uint8_t model) {
    auto device = std::make_shared<PetrelDevice>();
    Initialise(*device);
    sim.Update([model](DeviceState& s) {
        s.deviceType = model;
        s.softwareVersion = "VER: B012345";
        s.flowAddress = L::kFlow;
        s.flowSize = L::kFlowSize;
        s.flowThird = 0;
        // "@F": pressure, blower speed, prescribed pressure, flow, temperature, base, leaks, a spare.
        s.adcSamples = {40, 150, 75, 110, 37, 104, 103, 0};
    });
    bilevelshared::InstallSharedBilevelDevice(sim, device);
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The model byte the simulator was given ("--model" or "--type"); a Maple unless it names a
    // MapleST.
    const std::uint8_t given = sim.Snapshot().deviceType;
    // Any byte other than 0x2B becomes 0x2A, so the personality does not run under another model's
    // byte.
    const std::shared_ptr<PetrelDevice> device =
        Install(sim, given == std::uint8_t{0x2B} ? std::uint8_t{0x2B} : std::uint8_t{0x2A});
    // A patient's device as it comes to the clinic: the patient's names and four nights of use.
    sim.Update([&](DeviceState&) {
        // The device is attached by now, so these changes have to be made under the simulator's
        // lock.
        bilevelshared::PlayClinicNights(*device);
        device->SetPatientNames(u"Ekdahl", u"Sigrun");
    });
}

// Nothing here calls InstallPersonality; its address in this object is the only way to it.
const PersonalityRegistration g_petrel("petrel", &InstallPersonality);

}  // namespace

}  // namespace devsim::petrel
