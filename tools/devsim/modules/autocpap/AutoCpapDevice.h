#pragma once
// What the auto-CPAP devices of both platforms (Gannet's 2460 and 2470, Osprey's 2410 and 2420)
// answer alike, as the simulator plays them on top of the word memory and the commands of
// tools/devsim/modules/tern: the configuration ("@!" read, "@#" written), the defaults ("@t"),
// the three algorithm groups ("@O", "@r", "@u" read, "@P", "@s", "@v" written) and the two halves
// of a programmed set ("@]A", "@]B") written into the memory's programmed-sets table. A
// personality sets the values and registers its own letters on top.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/devsim/modules/tern/TernDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::autocpap {

// Configuration byte positions within AutoCpapDevice::configuration ("@!" byte - 2).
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

// The settings in force, as "@!", a session header and the settings stack carry them: pressures
// in tenths of cmH2O, times in minutes, the auto-mode flags in the device's bit order (0 is fixed
// CPAP).
struct Therapy {
    // The set and patient pressure; 0 (a stack record left empty) records each session with its
    // own pressure.
    int pressure = 0;
    int comfort = 60, ramp = 15, maxRamp = 45, options = 0;
    int maxPressure = 200, minPressure = 40;
    int mode = 0x3C;
    int maxCommandPressure = 100;
    int calibration = 0;
};

// A settings stack record of `t`: prescribed and patient pressure, comfort, ramp, maximum ramp,
// options, maximum and minimum pressure, mode and mode memory, the apnoea command's maximum, the
// calibration.
std::vector<std::uint16_t> StackRecord(const Therapy& t);

// The events a session's minute records mark: an obstructive event every 11th minute (a third of
// them hypopnoeas), snoring every 13th; no central event, no flow-limitation run.
struct EventCounts {
    int obstructiveApnoeas = 0, obstructiveHypopnoeas = 0, snoring = 0;
};
EventCounts CountEvents(int minutes);
// The six bytes a minute of `minutes` at about `pressure`, the events above; the first minute
// carries the settings-change mark when `changed`.
std::vector<std::uint8_t> MinuteRecords(int minutes, int pressure, bool changed);

struct AutoCpapDevice : tern::TernDevice {
    explicit AutoCpapDevice(const tern::MemoryLayout& layout) : TernDevice(layout) {}

    // "@!" answer bytes 2-32: the configuration, flags, memory byte, session count, LEDs, LCD.
    std::array<std::uint8_t, 31> configuration{};
    // "@t" answer bytes 2-52.
    std::array<std::uint8_t, 51> defaults{};
    // "@O", "@r" and "@u" answer data, as both platforms' devices leave the factory.
    std::array<std::uint8_t, 14> group1{30, 20, 10, 10, 10, 20, 10, 15, 4, 150, 7, 10, 50, 100};
    std::array<std::uint8_t, 9> group2{10, 20, 30, 40, 50, 60, 70, 2, 3};
    std::array<std::uint8_t, 15> group3{3, 5, 0, 25, 50, 4, 3, 2, 6, 9, 120, 7, 3, 4, 0};
    // "@]A" waits for its "@]B": the slot it wrote, or -1.
    int pendingSet = -1;
    // The words of a programmed set the two halves fill (its date and 51 values).
    static constexpr unsigned kSetWords = 56;

    // The session count of "@!" follows the memory's.
    void SessionCountChanged() override;
    // The pressure it holds while online.
    int CommandedPressure() const override;
    // Code 0x04 also puts the defaults' pressures and times back into the configuration.
    void EraseOwn(unsigned code) override;
    std::uint8_t RealTimeSeed() const override { return configuration[kCons]; }

    // The settings stack holds `first` alone, the device runs it, and the next sessions are
    // recorded with it.
    void StartTherapy(const Therapy& first);
    // A change on the device: it runs `next`, which goes onto the settings stack as its newest
    // record, and the next session counts the change and carries its mark in its first minute.
    void ChangeTherapy(const Therapy& next);
    // The configuration "@!" answers holds `t`.
    void ShowOnDevice(const Therapy& t);

    Therapy therapy;
    bool markNextSession = false;
};

// A patient's device as it comes to the clinic: five nights of use in March 2024.
struct Night {
    int day, hour, minute, minutes, pressure;
};
inline constexpr Night kClinicNights[] = {
    {10, 22, 40, 385, 82}, {11, 23, 5, 412, 88}, {12, 22, 15, 298, 95}, {13, 22, 50, 431, 90}, {14, 23, 20, 366, 86}};

// The letters above, and those of tools/devsim/modules/tern, for `device`.
void InstallAutoCpapDevice(DeviceSimulator& sim, const std::shared_ptr<AutoCpapDevice>& device);

}  // namespace devsim::autocpap
