#include "tools/devsim/modules/petrel/PetrelDevice.h"

#include <iterator>
#include <vector>

#include "tools/devsim/modules/Personality.h"

namespace devsim::petrel {

namespace {

using L = Layout;
using tern::Bcd;
using tern::HexBytes;
using tern::Raw;

constexpr tern::MemoryLayout kMemoryLayout = tern::LayoutOf<L>();

// Configuration byte positions within PetrelDevice::configuration ("@!" byte - 2).
enum : std::size_t {
    kCons = 0,
    kIPAP = 2,
    kEPAP = 3,
    kEnable = 12,
    kStatus = 14,
    kSessionsLow = 15,
    kSessionsHigh = 16,
    kLcd = 18,
};
constexpr std::uint8_t kBilevel = 0x08;

// The configuration byte of each settings-stack word (prescribed and patient pressure, comfort,
// ramp, maximum ramp, flags, IPAP, EPAP, backup frequency, I:E code, the two sensitivities, rise
// time, calibration); a session header carries its settings in force in the same order.
constexpr std::size_t kRecordFromConfiguration[] = {kCons, 1, 4, 10, 11, kEnable, kIPAP, kEPAP, 5, 6, 7, 8, 9, 13};

// A night bilevel at `ipap` and `epap`, or CPAP at `ipap` when `epap` is 0, in that order: the
// comfort pressure at 4.0 cmH2O, not above the EPAP nor below the lowest pressure.
std::vector<std::uint16_t> NightSettings(int ipap, int epap) {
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
                          2,
                          0x03};
    return {std::begin(values), std::end(values)};
}

void Initialise(PetrelDevice& p) {
    p.configuration = {80, 80, 150, 50, 40, 120, 115, 5, 4, 2, 15, 45, kBilevel, 0x03, 0x02, 0, 0, 0x00};
    const char lcd[] = "SOMNIVALE  MAPLE";
    for (int i = 0; i < 16; ++i) p.configuration[kLcd + i] = static_cast<std::uint8_t>(lcd[i]);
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

Reply WriteConfiguration(PetrelDevice& p, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, 15, v)) return Reply::Error("01");
    // The device refuses pressures outside 3 to 25 cmH2O and an EPAP above the IPAP.
    for (std::size_t i : {kCons, kIPAP, kEPAP})
        if (v[i] < 30 || v[i] > 250) return Reply::Error("02");
    if (v[kEPAP] > v[kIPAP]) return Reply::Error("02");
    for (std::size_t i = 0; i < 14; ++i) p.configuration[i] = v[i];
    const std::uint8_t flags = v[14];
    p.configuration[kStatus] = static_cast<std::uint8_t>((flags & 0x01) | (flags & 0x02) | ((flags & 0x40) ? 0x04 : 0));
    return Reply::Answer("@#");
}

template <std::size_t N>
Reply WriteGroup(std::array<std::uint8_t, N>& group, const char* echo, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, N, v)) return Reply::Error("01");
    for (std::size_t i = 0; i < N; ++i) group[i] = v[i];
    return Reply::Answer(echo);
}

Reply FirstHalfOfSet(PetrelDevice& p, const Command& c) {
    std::vector<std::uint8_t> v;
    if (c.parameters.empty() || c.parameters[0] != 'A' || !HexBytes(c.parameters, 1, 27, v)) return Reply::Error("01");
    if (v[0] >= p.setCount) return Reply::Error("02");
    unsigned sum = 0;
    for (std::size_t i = 1; i <= 24; ++i) sum += v[i];
    if ((sum & 0xFF) != v[26]) return Reply::Error("02");
    const unsigned slot = L::kProgrammedSets + v[0] * p.setSize;
    for (std::size_t i = 1; i < 27; ++i) p.memory[slot + 4 + i] = v[i];
    p.pendingSet = v[0];
    return Reply::Answer("@]");
}

Reply SecondHalfOfSet(PetrelDevice& p, const Command& c) {
    const std::string& t = c.parameters;
    if (t.size() != 13 || t[0] != 'B') return Reply::Error("01");
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const char hi = t[1 + 2 * i], lo = t[2 + 2 * i];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return Reply::Error("01");
        digits[i] = (hi - '0') * 10 + (lo - '0');
    }
    if (digits[0] != p.pendingSet) return Reply::Error("03");
    const unsigned slot = L::kProgrammedSets + static_cast<unsigned>(digits[0]) * p.setSize;
    for (unsigned i = 0; i < 5; ++i) p.memory[slot + i] = Bcd(digits[1 + i]);
    p.pendingSet = -1;
    return Reply::Answer("@]");
}

}  // namespace

PetrelDevice::PetrelDevice() : TernDevice(kMemoryLayout) {
    pressureStepsPerCmH2O = 5;
}

void PetrelDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap) {
    std::vector<std::uint16_t> header(L::kHeaderWords, 0);
    // The counters are what the blocks mark: an obstructive event every 11th minute, a third of
    // them hypopnoeas; nothing central, no snoring, no run.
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
    header[22] = markNextSession ? 1 : 0;  // settings changes
    header[24] = 1;                        // minutes in ramp
    header[L::kBlockCountWord] = static_cast<std::uint16_t>(minutes);
    const std::vector<std::uint16_t> settings = NightSettings(ipap, epap);
    for (std::size_t i = 0; i < settings.size(); ++i) header[27 + i] = settings[i];
    std::vector<std::uint8_t> blocks;
    for (int m = 0; m < minutes; ++m) {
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

std::vector<std::uint16_t> PetrelDevice::RunningSettings() const {
    std::vector<std::uint16_t> record;
    for (std::size_t at : kRecordFromConfiguration) record.push_back(configuration[at]);
    return record;
}

void PetrelDevice::ChangeTherapy(int ipap, int epap) {
    const std::vector<std::uint16_t> next = NightSettings(ipap, epap);
    for (std::size_t i = 0; i < next.size(); ++i)
        configuration[kRecordFromConfiguration[i]] = static_cast<std::uint8_t>(next[i]);
    PushSettingsRecord(next);
    markNextSession = true;
}

void PetrelDevice::SetSessionInProgress(unsigned blocks) {
    // 14 cycles a minute, three in four of them spontaneous, at an I/E share of 40 %, a pressure
    // of 10 cmH2O and a leak of 0.16 l/s.
    const unsigned cycles = 14 * blocks;
    const unsigned samples = 60 * blocks;
    const unsigned previous = sessionCount > 0 ? newestSession : writePosition;
    // Every 13th block marks an obstructive and a central event, a third of each hypopnoeas.
    const int events = static_cast<int>((blocks + 12) / 13);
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
    std::uint16_t* working = &memory[L::kCurrentSession];
    for (std::size_t i = 0; i < L::kHeaderWords; ++i) working[i] = static_cast<std::uint16_t>(values[i]);
    // The settings it runs.
    const std::vector<std::uint16_t> settings = RunningSettings();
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
        for (unsigned w = 0; w < L::kBlockWords; ++w)
            RingWord(at++) = static_cast<std::uint16_t>(block[2 * w] << 8 | block[2 * w + 1]);
    }
}

int PetrelDevice::CommandedPressure() const {
    if (!(configuration[kStatus] & 0x01)) return 0;
    return ((configuration[kEnable] & kBilevel) ? configuration[kIPAP] : configuration[kCons]) * 10;
}

void PetrelDevice::SessionCountChanged() {
    configuration[kSessionsLow] = static_cast<std::uint8_t>(sessionCount & 0xFF);
    configuration[kSessionsHigh] = static_cast<std::uint8_t>((sessionCount >> 8) & 0xFF);
}

void PetrelDevice::EraseOwn(unsigned code) {
    TernDevice::EraseOwn(code);
    if (code & 0x04) {
        // "@t" holds comfort before the pressures; "@!" after them.
        const std::size_t fromDefaults[] = {0, 1, 4, 3, 2, 5, 6, 7, 8, 9, 10, 11, 12};
        for (std::size_t i = 0; i < std::size(fromDefaults); ++i) configuration[i] = defaults[fromDefaults[i]];
    }
}

std::uint8_t PetrelDevice::RealTimeSeed() const {
    return configuration[kIPAP];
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
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter,
                     [device, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *device, c); });
    };
    using P = PetrelDevice;
    tern::InstallTernDevice(sim, device);
    // The pressure-scale word lies past the memory "@Y" describes.
    const Handler memory = sim.HandlerFor('U');
    on('U', [memory](DeviceSimulator& d, DeviceState& s, P& p, const Command& c) {
        if (c.parameters != "017FFFF0001") return memory ? memory(d, s, c) : Reply::Error("02");
        const std::array<std::uint8_t, 2> word{static_cast<std::uint8_t>(p.pressureScale >> 8),
                                               static_cast<std::uint8_t>(p.pressureScale)};
        return Reply::Answer("@U" + Raw(word));
    });
    on('!',
       [](DeviceSimulator&, DeviceState&, P& p, const Command&) { return Reply::Answer("@!" + Raw(p.configuration)); });
    on('#', [](DeviceSimulator&, DeviceState&, P& p, const Command& c) { return WriteConfiguration(p, c); });
    on('t', [](DeviceSimulator&, DeviceState&, P& p, const Command&) { return Reply::Answer("@t" + Raw(p.defaults)); });
    on('O', [](DeviceSimulator&, DeviceState&, P& p, const Command&) { return Reply::Answer("@O" + Raw(p.group1)); });
    on('r', [](DeviceSimulator&, DeviceState&, P& p, const Command&) { return Reply::Answer("@r" + Raw(p.group2)); });
    on('P', [](DeviceSimulator&, DeviceState&, P& p, const Command& c) { return WriteGroup(p.group1, "@P", c); });
    on('s', [](DeviceSimulator&, DeviceState&, P& p, const Command& c) { return WriteGroup(p.group2, "@s", c); });
    on('k', [](DeviceSimulator&, DeviceState&, P& p, const Command&) { return Reply::Answer("@k" + Raw(p.debug)); });
    on(']', [](DeviceSimulator&, DeviceState&, P& p, const Command& c) {
        if (!c.parameters.empty() && c.parameters[0] == 'B') return SecondHalfOfSet(p, c);
        return FirstHalfOfSet(p, c);
    });
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The model byte the simulator was given ("--model" or "--type"); a Maple unless it names a
    // MapleST.
    const std::uint8_t given = sim.Snapshot().deviceType;
    const std::shared_ptr<PetrelDevice> device =
        Install(sim, given == std::uint8_t{0x2B} ? std::uint8_t{0x2B} : std::uint8_t{0x2A});
    // A patient's device as it comes to the clinic: the patient's names and four nights of use.
    sim.Update([&](DeviceState&) {
        // Each night's settings were changed on the device before it: the settings stack holds
        // every change, the first minute of the night after it carries its mark.
        device->EmptyRing(0);
        device->StartSettingsStack(device->RunningSettings());
        device->AddSession(10, 4, 24, 22, 40, 395, 150, 50);
        device->ChangeTherapy(155, 55);
        device->AddSession(11, 4, 24, 23, 5, 402, 155, 55);
        device->ChangeTherapy(90, 0);
        device->AddSession(12, 4, 24, 22, 15, 318, 90, 0);
        device->ChangeTherapy(150, 50);
        device->AddSession(13, 4, 24, 22, 50, 421, 150, 50);
        device->SetSessionInProgress(12);
        device->SetPatientNames(u"Ekdahl", u"Sigrun");
    });
}

const PersonalityRegistration g_petrel("petrel", &InstallPersonality);

}  // namespace

}  // namespace devsim::petrel
