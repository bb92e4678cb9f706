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

// The settings a device of the model runs as it leaves the clinic: auto-CPAP between 4 and 20
// cmH2O, or fixed CPAP on the 2460, which has no auto mode.
Therapy FirstTherapy(std::uint8_t model) {
    return {.pressure = 80, .options = 0x09, .mode = model == '(' ? 0 : 0x3C, .calibration = 0x13};
}

void Initialise(GannetDevice& g, std::uint8_t model) {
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
    g.StartTherapy(FirstTherapy(model));
    g.FillFlow(100, 50);

    g.AddSession(14, 3, 24, 22, 45, 30, 80);
    g.AddSession(15, 3, 24, 23, 5, 45, 90);
    g.AddSession(16, 3, 24, 22, 30, 20, 100);
}

}  // namespace

void GannetDevice::AddSession(int day, int month, int year, int hour, int minute, int minutes, int pressure) {
    std::vector<std::uint16_t> header(L::kHeaderWords, 0);
    // The counters are what the minutes hold.
    const EventCounts events = CountEvents(minutes);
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
                          events.obstructiveApnoeas,
                          0,
                          events.obstructiveHypopnoeas,
                          0,
                          events.snoring,
                          0,
                          markNextSession ? 1 : 0};
    for (std::size_t i = 0; i < std::size(values); ++i) header[i] = static_cast<std::uint16_t>(values[i]);
    header[22] = static_cast<std::uint16_t>(minutes);
    // The settings in force; a record left empty (pressure 0) records the session's own pressure.
    const std::vector<std::uint16_t> settings = StackRecord(therapy);
    for (std::size_t i = 0; i < settings.size(); ++i) header[25 + i] = settings[i];
    if (therapy.pressure == 0) header[25] = header[26] = static_cast<std::uint16_t>(pressure);
    WriteSession(std::move(header), MinuteRecords(minutes, pressure, markNextSession));
    markNextSession = false;
}

void GannetDevice::SetPatientNames(const std::u16string& last, const std::u16string& first) {
    patientInfoAddress = L::kFullPatientInfo;
    patientInfoSize = L::kFullPatientInfoSize;
    WordMemory::SetPatientNames(last, first);
}

std::shared_ptr<GannetDevice> Install(DeviceSimulator& sim, std::uint8_t model) {
    auto device = std::make_shared<GannetDevice>();
    GannetDevice* g = device.get();
    Initialise(*g, model);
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
