#include "tools/devsim/modules/gannet/GannetDevice.h"

#include <algorithm>
#include <cstdio>

#include "tools/devsim/modules/Personality.h"

namespace devsim::gannet {

namespace {

using L = Layout;
using tern::Bcd;
using tern::HexBytes;
using tern::Raw;

using namespace autocpap;  // the configuration's byte positions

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
    g.defaults = {80,   80, 40,  200, 15, 45, 0x09, 0x02, 10, 20, 30,  40,  50, 60, 70, 2,   20,
                  30,   4,  150, 7,   20, 10, 10,   20,   15, 50, 100, 10,  10, 10, 40, 200, 0x3C,
                  0x30, 3,  5,   100, 25, 50, 4,    3,    2,  6,  9,   120, 7,  3,  4,  60,  0x13};
    g.group1 = {30, 20, 10, 10, 10, 20, 10, 15, 4, 150, 7, 10, 50, 100};
    g.group2 = {10, 20, 30, 40, 50, 60, 70, 2, 3};
    g.group3 = {3, 5, 0, 25, 50, 4, 3, 2, 6, 9, 120, 7, 3, 4, 0};
    // Identity block: the three stacks.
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
    autocpap::InstallAutoCpapDevice(sim, device);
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
