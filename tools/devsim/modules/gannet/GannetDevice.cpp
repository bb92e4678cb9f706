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

void Initialise(GannetDevice& g) {
    g.configuration = {80, 80, 40, 200, 60, 15, 45, 100, 0x09, 0x13, 0x02 | 0x10, 0x3C, 0, 0, 0x00};
    const char lcd[] = "SOMNIVALE  READY";
    for (int i = 0; i < 16; ++i) g.configuration[kLcd + i] = static_cast<std::uint8_t>(lcd[i]);
    g.defaults = {80,   80, 40,  200, 15, 45, 0x09, 0x02, 10, 20, 30,  40,  50, 60, 70, 2,   20,
                  30,   4,  150, 7,   20, 10, 10,   20,   15, 50, 100, 10,  10, 10, 40, 200, 0x3C,
                  0x30, 3,  5,   100, 25, 50, 4,    3,    2,  6,  9,   120, 7,  3,  4,  60,  0x13};
    g.WriteIdentityStacks({10, 3, 24, 8, 15});
    g.FillPatientArea();
    // Compliance: 412 h 75 min (the device may count past 59), 27 sessions; first used 5 March
    // 2009 07:04.
    g.WriteCounters(412, 75, 27, "PAT00042", {5, 3, 9, 7, 4}, 250, 30);
    // The settings ring: three records, the newest at index 2.
    g.FillSettingsStack(3, 60);
    g.FillFlow(100, 50);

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
    WordMemory::SetPatientNames(last, first);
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
    sim.Update([&](DeviceState&) {
        device->EmptyRing(0);
        for (const autocpap::Night& n : autocpap::kClinicNights)
            device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
        device->SetPatientNames(u"Lindqvist", u"Maren");
    });
}

const PersonalityRegistration g_gannet("gannet", &InstallPersonality);

}  // namespace

}  // namespace devsim::gannet
