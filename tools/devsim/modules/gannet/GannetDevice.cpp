#include "tools/devsim/modules/gannet/GannetDevice.h"

#include <algorithm>
#include <cstdio>

#include "tools/devsim/modules/Personality.h"

namespace devsim::gannet {

namespace {

using L = Layout;
using tern::Bcd;
using tern::Format;
using tern::HexBytes;

std::string Raw(const std::uint8_t* bytes, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

template <std::size_t N>
std::string Raw(const std::array<std::uint8_t, N>& bytes) {
    return Raw(bytes.data(), N);
}

// Configuration byte positions within GannetDevice::configuration ("@!" byte - 2).
enum : std::size_t {
    kCons = 0,
    kPatient = 1,
    kMin = 2,
    kMax = 3,
    kComfort = 4,
    kRamp = 5,
    kMaxRamp = 6,
    kFlags = 10,
    kMemoryByte = 11,
    kSessionsLow = 12,
    kSessionsHigh = 13,
    kLcd = 15,
};

void SetSessionCount(GannetDevice& g) {
    g.configuration[kSessionsLow] = static_cast<std::uint8_t>(g.sessionCount & 0xFF);
    g.configuration[kSessionsHigh] = static_cast<std::uint8_t>((g.sessionCount >> 8) & 0xFF);
}

void Stack(GannetDevice& g, unsigned at, int entries, int firstNumber) {
    for (int e = 0; e < entries; ++e) {
        const unsigned w = L::kIdentity + at + 6u * static_cast<unsigned>(e);
        const std::uint8_t values[6] = {
            static_cast<std::uint8_t>(firstNumber + e), Bcd(10 + e), Bcd(3), Bcd(24), Bcd(8 + e), Bcd(15)};
        for (int k = 0; k < 6; ++k) g.memory[w + k] = values[k];
    }
}

void Initialise(GannetDevice& g) {
    g.configuration = {80, 80, 40, 200, 60, 15, 45, 100, 0x09, 0x13, 0x02 | 0x10, 0x3C, 0, 0, 0x00};
    const char lcd[] = "SOMNIVALE  READY";
    for (int i = 0; i < 16; ++i) g.configuration[kLcd + i] = static_cast<std::uint8_t>(lcd[i]);
    g.userSettings = {
        0x00, 1,            // unit cmH2O, language 1
        0x01, 0,    0, 0,   // language selected, little-endian
        0xFF, 0x03, 0, 0,   // languages defined: slots 0 to 9
        6,    1,    9, 24,  // filter reminder: every 6 months, next 1 September 2024
        12,   15,   3, 26,  // mask
        12,   9,    1, 27,  // service
        0,    0,    0, 0,   // memory card: none (day 0)
        5,    0x21,         // contrast 5, humidifier level 1, permanent
    };
    g.defaults = {80,   80, 40,  200, 15, 45, 0x09, 0x02, 10, 20, 30,  40,  50, 60, 70, 2,   20,
                  30,   4,  150, 7,   20, 10, 10,   20,   15, 50, 100, 10,  10, 10, 40, 200, 0x3C,
                  0x30, 3,  5,   100, 25, 50, 4,    3,    2,  6,  9,   120, 7,  3,  4,  60,  0x13};
    g.group1 = {30, 20, 10, 10, 10, 20, 10, 15, 4, 150, 7, 10, 50, 100};
    g.group2 = {10, 20, 30, 40, 50, 60, 70, 2, 3};
    g.group3 = {3, 5, 0, 25, 50, 4, 3, 2, 6, 9, 120, 7, 3, 4, 0};
    g.voltages = {'A', 'B', 0, 0x09, 0xC4, 0x0C, 0xE4, 0x13, 0x88, 0x2E, 0xE0, 0x05, 0xDC, 0x5D, 0xC0};
    for (std::size_t i = 0; i < 20; ++i) g.motor[i] = static_cast<std::uint8_t>(10 + i);
    const std::uint8_t words[] = {0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A};  // offset 2000, gain 527, offset 3450
    for (std::size_t i = 0; i < 6; ++i) g.motor[20 + i] = words[i];
    g.motor[26] = 100;
    g.motor[27] = 1;
    g.motor[28] = 2;

    // Identity block: inventory number and the three stacks.
    for (std::size_t i = 0; i < 10; ++i)
        g.memory[L::kIdentity + L::kInventory + i] = static_cast<std::uint8_t>(g.inventory[i]);
    Stack(g, L::kInfoStack, 3, 1);
    Stack(g, L::kErrorStack, 2, 20);
    Stack(g, L::kHHErrorStack, 1, 40);
    for (unsigned i = 0; i < L::kPatientInfoSize; ++i) g.memory[L::kPatientInfo + i] = static_cast<std::uint8_t>(i);
    // Compliance: 412 h 75 min (the device may count past 59), 27 sessions.
    g.memory[L::kCompliance] = 412;
    g.memory[L::kCompliance + 1] = 75;
    g.memory[L::kCompliance + 2] = 27;
    const char reference[] = "PAT00042";
    for (unsigned i = 0; i < 8; ++i) g.memory[L::kConfigBlock + i] = static_cast<std::uint8_t>(reference[i]);
    const std::uint8_t first[] = {Bcd(5), Bcd(3), Bcd(9), Bcd(7), Bcd(4)};  // 5 March 2009 07:04
    for (unsigned i = 0; i < 5; ++i) g.memory[L::kConfigBlock + 8 + i] = first[i];
    g.memory[L::kConfigBlock + 13] = 250;
    g.memory[L::kConfigBlock + 14] = 30;
    // The settings ring: three records, the newest at index 2.
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned k = 0; k < L::kSettingsEntrySize; ++k)
            g.memory[L::kSettingsStack + r * L::kSettingsEntrySize + k] = static_cast<std::uint8_t>(60 + 10 * r + k);
    for (unsigned i = 0; i < L::kFlowSize; ++i) g.memory[L::kFlow + i] = static_cast<std::uint8_t>(100 + i % 50);

    g.AddSession(14, 3, 24, 22, 45, 30, 80);
    g.AddSession(15, 3, 24, 23, 5, 45, 90);
    g.AddSession(16, 3, 24, 22, 30, 20, 100);
}

Reply Configuration(DeviceState&, GannetDevice& g) {
    return Reply::Answer("@!" + Raw(g.configuration));
}

Reply WriteConfiguration(GannetDevice& g, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, 11, v)) return Reply::Error("01");
    // The device refuses pressures outside 4 to 20 cmH2O and a minimum above the maximum.
    for (std::size_t i : {kCons, kPatient, kMin, kMax})
        if (v[i] < 40 || v[i] > 200) return Reply::Error("02");
    if (v[kMin] > v[kMax]) return Reply::Error("02");
    for (std::size_t i = 0; i < 10; ++i) g.configuration[i] = v[i];
    // Online and the mode bits come from the command; compliance and ramp stay the device's.
    g.configuration[kFlags] = static_cast<std::uint8_t>((g.configuration[kFlags] & 0x42) | (v[10] & 0xBD));
    return Reply::Answer("@#");
}

Reply WriteUserConfig(GannetDevice& g, const Command& c) {
    const std::string& p = c.parameters;
    unsigned unit = 0, language = 0, defined = 0, reminders = 0;
    std::vector<std::uint8_t> rest;
    if (p.size() != 25 || !ParseHex(p, 0, 2, unit) || !ParseHex(p, 2, 2, language) || !ParseHex(p, 4, 8, defined) ||
        !ParseHex(p, 12, 1, reminders) || !HexBytes(p.substr(13), 0, 6, rest))
        return Reply::Error("01");
    if (unit != 0x00 && unit != 0xFF) return Reply::Error("02");
    auto& u = g.userSettings;
    u[0] = static_cast<std::uint8_t>(unit);
    u[1] = static_cast<std::uint8_t>(language);
    for (int i = 0; i < 4; ++i) u[6 + i] = static_cast<std::uint8_t>(defined >> (8 * i));
    g.reminderFlags = static_cast<std::uint8_t>(reminders);
    u[10] = rest[0];
    u[14] = rest[1];
    u[18] = rest[2];
    u[22] = rest[3];
    u[26] = rest[4];
    u[27] = rest[5];
    return Reply::Answer("@c");
}

template <std::size_t N>
Reply WriteGroup(std::array<std::uint8_t, N>& group, const char* echo, const Command& c, std::size_t count) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 0, count, v)) return Reply::Error("01");
    for (std::size_t i = 0; i < count && i < N; ++i) group[i] = v[i];
    return Reply::Answer(echo);
}

Reply FirstHalfOfSet(GannetDevice& g, const Command& c) {
    std::vector<std::uint8_t> v;
    if (!HexBytes(c.parameters, 1, 29, v) || c.parameters[0] != 'A') return Reply::Error("01");
    if (v[0] >= g.setCount || g.setSize < L::kSetSize) return Reply::Error("02");
    const unsigned slot = L::kProgrammedSets + v[0] * g.setSize;
    if (slot + L::kSetSize > g.memory.size()) return Reply::Error("02");
    for (std::size_t i = 1; i < 29; ++i) g.memory[slot + 4 + i] = v[i];
    g.pendingSet = v[0];
    return Reply::Answer("@]");
}

Reply SecondHalfOfSet(GannetDevice& g, const Command& c) {
    const std::string& p = c.parameters;
    if (p.size() != 59 || p[0] != 'B' || p[1] < '0' || p[1] > '9' || p[2] < '0' || p[2] > '9')
        return Reply::Error("01");
    const int number = (p[1] - '0') * 10 + (p[2] - '0');
    std::vector<std::uint8_t> v;
    if (!HexBytes(p.substr(0, 49), 3, 23, v)) return Reply::Error("01");
    if (number != g.pendingSet) return Reply::Error("03");
    int date[5];
    for (int i = 0; i < 5; ++i) {
        const char hi = p[49 + 2 * i], lo = p[50 + 2 * i];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return Reply::Error("01");
        date[i] = (hi - '0') * 10 + (lo - '0');
    }
    const unsigned slot = L::kProgrammedSets + static_cast<unsigned>(number) * g.setSize;
    if (slot + L::kSetSize > g.memory.size()) return Reply::Error("02");
    unsigned sum = 0;
    for (unsigned i = 5; i <= 32; ++i) sum += g.memory[slot + i];
    for (std::size_t i = 0; i < 22; ++i) sum += v[i];
    if ((sum & 0xFF) != v[22]) return Reply::Error("02");
    for (std::size_t i = 0; i < 23; ++i) g.memory[slot + 33 + i] = v[i];
    for (unsigned i = 0; i < 5; ++i) g.memory[slot + i] = Bcd(date[i]);
    g.pendingSet = -1;
    return Reply::Answer("@]");
}

Reply LiveVariables(GannetDevice& g) {
    const int target = (g.configuration[kFlags] & 0x01) ? g.configuration[kCons] * 10 : 0;
    // Half the way to the commanded pressure at each reading, the last step whole.
    const int gap = target - g.maskPressure;
    g.maskPressure = (gap >= -50 && gap <= 50) ? target : g.maskPressure + gap / 2;
    const int speed = 8000 + g.maskPressure * 10;
    const std::uint8_t bytes[14] = {static_cast<std::uint8_t>(g.maskPressure / 10),
                                    240,  // pressure, supply 24.0 V
                                    static_cast<std::uint8_t>(speed >> 8),
                                    static_cast<std::uint8_t>(speed),
                                    0x00,
                                    0x64,  // current 100
                                    0x01,
                                    0x90,
                                    55,  // linear flow 400, motor 55 degrees
                                    static_cast<std::uint8_t>(g.maskPressure >> 8),
                                    static_cast<std::uint8_t>(g.maskPressure),
                                    static_cast<std::uint8_t>(g.maskPressure >> 8),
                                    static_cast<std::uint8_t>(g.maskPressure),
                                    0};
    return Reply::Answer("@?" + Raw(bytes, sizeof bytes));
}

}  // namespace

void GannetDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int pressure) {
    std::vector<std::uint16_t> header(L::kHeaderWords, 0);
    const int values[] = {Bcd(day),
                          Bcd(month),
                          Bcd(year),
                          Bcd(hour),
                          Bcd(minute),
                          minutes / 60,
                          minutes % 60,
                          minutes / 60,
                          minutes % 60,
                          pressure,
                          12,
                          2,
                          1,
                          1,
                          0,
                          3,
                          1,
                          0};
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
    header[22] = static_cast<std::uint16_t>(minutes);
    const int tail[] = {pressure, pressure, 60, 15, 45, 0x09, 200, 40, 0x30, 0x3C, 100, 0x13};
    for (std::size_t i = 0; i < std::size(tail); ++i) header[25 + i] = static_cast<std::uint16_t>(tail[i]);
    std::vector<std::uint8_t> records;
    for (int m = 0; m < minutes; ++m) {
        const std::uint8_t r[6] = {
            static_cast<std::uint8_t>(pressure + m % 5),    static_cast<std::uint8_t>(10 + m % 7),
            static_cast<std::uint8_t>(m % 11 == 0 ? 1 : 0), 0,
            static_cast<std::uint8_t>(m % 13 == 0 ? 1 : 0), 0};
        records.insert(records.end(), r, r + 6);
    }
    WriteSession(std::move(header), records);
}

void GannetDevice::SessionCountChanged() {
    SetSessionCount(*this);
}

void GannetDevice::EraseOwn(unsigned code) {
    if (code & 0x04) {
        for (std::size_t i = 0; i < 7; ++i) configuration[i] = defaults[i == 4 ? 49 : i < 4 ? i : i - 1];
        configuration[kComfort] = defaults[49];
    }
    if (code & 0x10)
        for (std::size_t i : {11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24, 25}) userSettings[i] = 0;
}

std::uint8_t GannetDevice::RealTimeSeed() const {
    return configuration[kCons];
}

void GannetDevice::SetPatientNames(const std::u16string& last, const std::u16string& first) {
    patientInfoAddress = L::kFullPatientInfo;
    patientInfoSize = L::kFullPatientInfoSize;
    for (unsigned i = 0; i < patientInfoSize; ++i) memory[patientInfoAddress + i] = 0;
    auto put = [this](const std::u16string& text, unsigned at, std::size_t width) {
        for (std::size_t i = 0; i < text.size() && i < width; ++i) {
            memory[patientInfoAddress + at + 2 * i] = static_cast<std::uint16_t>(text[i] >> 8);
            memory[patientInfoAddress + at + 2 * i + 1] = static_cast<std::uint16_t>(text[i] & 0xFF);
        }
    };
    put(last, 0, 30);
    put(first, 60, 20);
}

std::shared_ptr<GannetDevice> Install(DeviceSimulator& sim, std::uint8_t model) {
    auto device = std::make_shared<GannetDevice>();
    GannetDevice* g = device.get();
    Initialise(*g);
    sim.Update([model](DeviceState& s) {
        s.deviceType = model;
        s.softwareVersion = "VER: S012345";
        s.flowAddress = L::kFlow;
        s.flowSize = L::kFlowSize;
        s.flowThird = 0;
        s.adcSamples = {80, 50, 80, 110, 40, 0, 102, 12};
    });
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter,
                     [device, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *device, c); });
    };
    using G = GannetDevice;
    tern::InstallWordMemory(sim, device);
    on('!', [](DeviceSimulator&, DeviceState& s, G& g, const Command&) { return Configuration(s, g); });
    on('#', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteConfiguration(g, c); });
    on('t', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@t" + Raw(g.defaults)); });
    on('d',
       [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@d" + Raw(g.userSettings)); });
    on('c', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteUserConfig(g, c); });
    on('O', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@O" + Raw(g.group1)); });
    on('r', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@r" + Raw(g.group2)); });
    on('u', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@u" + Raw(g.group3)); });
    on('P', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group1, "@P", c, 14); });
    on('s', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group2, "@s", c, 9); });
    on('v', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) { return WriteGroup(g.group3, "@v", c, 15); });
    on('H', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        unsigned boot = 0, bt = 0;
        if (c.parameters.size() != 4 || !ParseHex(c.parameters, 0, 2, boot) || !ParseHex(c.parameters, 2, 2, bt))
            return Reply::Error("01");
        g.firstBoot = static_cast<std::uint8_t>(boot);
        g.bluetooth = static_cast<std::uint8_t>(bt);
        return Reply::Answer("@H");
    });
    on('K', [](DeviceSimulator&, DeviceState&, G& g, const Command&) {
        return Reply::Answer(Format("@K%02X%02X", g.firstBoot, g.bluetooth));
    });
    on('R', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        if (c.parameters.size() != 10) return Reply::Error("01");
        g.inventory = c.parameters;
        for (std::size_t i = 0; i < 10; ++i)
            g.memory[L::kIdentity + L::kInventory + i] = static_cast<std::uint8_t>(g.inventory[i]);
        return Reply::Answer("@R");
    });
    on('Q', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@Q" + g.inventory); });
    on('T', [](DeviceSimulator&, DeviceState&, G& g, const Command&) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(L::kHeaderWords), g.cardType};
        return Reply::Answer("@T" + Raw(bytes, 2));
    });
    on('j', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        unsigned v = 0;
        if (c.parameters.size() != 2 || !ParseHex(c.parameters, 0, 2, v)) return Reply::Error("01");
        if (v > 5) return Reply::Error("02");
        g.complianceDelay = 5 - static_cast<int>(v);
        return Reply::Answer("@j");
    });
    on('D', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        if (c.parameters != "55AA") return Reply::Error("02");
        ++g.reboots;
        return Reply::Answer("@D");
    });
    on('B', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@B" + Raw(g.voltages)); });
    on('}', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return Reply::Answer("@}" + Raw(g.motor)); });
    on('{', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        const std::string& p = c.parameters;
        if (p.size() != 58) return Reply::Error("01");
        std::array<std::uint8_t, 29> motor{};
        std::size_t at = 0;
        for (std::size_t i = 0; i < 20; ++i, at += 2) {
            unsigned v = 0;
            if (!ParseHex(p, at, 2, v)) return Reply::Error("01");
            motor[i] = static_cast<std::uint8_t>(v);
        }
        for (std::size_t i = 0; i < 3; ++i, at += 4) {
            unsigned v = 0;
            if (!ParseHex(p, at, 4, v)) return Reply::Error("01");
            motor[20 + 2 * i] = static_cast<std::uint8_t>(v >> 8);
            motor[21 + 2 * i] = static_cast<std::uint8_t>(v);
        }
        for (std::size_t i = 0; i < 3; ++i, at += 2) {
            unsigned v = 0;
            if (!ParseHex(p, at, 2, v)) return Reply::Error("01");
            motor[26 + i] = static_cast<std::uint8_t>(v);
        }
        g.motor = motor;
        return Reply::Answer("@{");
    });
    on('?', [](DeviceSimulator&, DeviceState&, G& g, const Command&) { return LiveVariables(g); });
    // The offset calibration measures both sensors at rest and keeps the offsets in the motor block.
    const Handler calibrate = sim.HandlerFor('A');
    on('A', [calibrate](DeviceSimulator& d, DeviceState& s, G& g, const Command& c) {
        const std::uint8_t offsets[4] = {0x07, 0xDA, 0x0D, 0x70};  // pressure 2010, flow 3440
        g.motor[20] = offsets[0];
        g.motor[21] = offsets[1];
        g.motor[24] = offsets[2];
        g.motor[25] = offsets[3];
        return calibrate ? calibrate(d, s, c) : Reply::Answer("@A");
    });
    on(']', [](DeviceSimulator&, DeviceState&, G& g, const Command& c) {
        if (!c.parameters.empty() && c.parameters[0] == 'B') return SecondHalfOfSet(g, c);
        return FirstHalfOfSet(g, c);
    });
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The model byte the simulator was given ("--model" or "--type", '(' 2460 by default) stays.
    const std::shared_ptr<GannetDevice> device = Install(sim, sim.Snapshot().deviceType);
    // A patient's device as it comes to the clinic: the patient's names and five nights of use.
    struct Night {
        int day, hour, minute, minutes, pressure;
    };
    const Night nights[] = {{10, 22, 40, 385, 82},
                            {11, 23, 5, 412, 88},
                            {12, 22, 15, 298, 95},
                            {13, 22, 50, 431, 90},
                            {14, 23, 20, 366, 86}};
    sim.Update([&](DeviceState&) {
        device->EmptyRing(0);
        for (const Night& n : nights) device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
        device->SetPatientNames(u"Lindqvist", u"Maren");
    });
}

const PersonalityRegistration g_gannet("gannet", &InstallPersonality);

}  // namespace

}  // namespace devsim::gannet
