#pragma once
// What the bilevel devices of both platforms (Petrel's 2480 and 2490, Bilevel's 2430 and 2440)
// answer alike, as the simulator plays them on top of the word memory and the commands of
// tools/devsim/modules/tern: the configuration kept as "@#" wrote it and answered back by "@!",
// the defaults ("@t"), the two detection groups ("@O", "@r" read, "@P", "@s" written), the two
// halves of a programmed set ("@]A", "@]B") written into the memory's programmed-sets table, the
// debug state ("@k"), the "@F" samples and the pressure-scale word at 0x17FFFF, which lies past
// the memory "@Y" describes. The configuration differs from one platform to the other only by the
// settings bytes before its status byte; a personality gives their count, sets the values and
// registers its own letters on top.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/devsim/modules/tern/TernDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::bilevelshared {

// Configuration byte positions within SharedBilevelDevice::configuration ("@!" byte - 2) that both
// platforms share; the status byte and what follows it come after the settings bytes.
enum : std::size_t {
    kCons = 0,
    kPatient = 1,
    kIPAP = 2,
    kEPAP = 3,
    kComfort = 4,
    kEnable = 12,
};
// The enable flags' bilevel mode.
constexpr std::uint8_t kBilevel = 0x08;
// Where the status bits report ramp, compliance and online.
constexpr std::uint8_t kStatusRamp = 0x04, kStatusCompliance = 0x02, kStatusOnline = 0x01;
// The address and length "@U" names for the pressure-scale word.
inline constexpr const char* kPressureScaleRead = "017FFFF0001";

struct SharedBilevelDevice : tern::TernDevice {
    // `settings`: the configuration's settings bytes, which "@#" writes before its flags byte;
    // `defaults`: the data bytes of "@t".
    SharedBilevelDevice(const tern::MemoryLayout& layout, std::size_t settings, std::size_t defaultBytes);

    // "@!" answer data: the settings bytes, the status bits, the session count (low byte first),
    // the keys and LEDs byte and the 16 characters of the display.
    std::vector<std::uint8_t> configuration;
    // "@t" answer data.
    std::vector<std::uint8_t> defaults;
    // "@O" and "@r" answer data, as "@P" and "@s" wrote them.
    std::array<std::uint8_t, 14> group1{};
    std::array<std::uint8_t, 9> group2{};
    // "@k" answer bytes 2-20.
    std::array<std::uint8_t, 19> debug{};
    // The set whose "@]A" waits for its "@]B", or -1.
    int pendingSet = -1;
    // The word at 0x17FFFF: its value byte is the pressure scale of the converter's samples.
    std::uint16_t pressureScale = 0x0001;

    std::size_t SettingsBytes() const { return m_settings; }
    std::size_t StatusAt() const { return m_settings; }
    std::size_t SessionsAt() const { return m_settings + 1; }
    std::size_t LedsAt() const { return m_settings + 3; }
    std::size_t LcdAt() const { return m_settings + 4; }
    // The display's 16 characters.
    void SetLcd(const char* text);

    // The settings the configuration holds, as a settings-stack record (and a session header)
    // keeps them: prescribed and patient pressure, comfort, ramp, maximum ramp, flags, IPAP, EPAP,
    // backup frequency, I:E code, the two sensitivities, rise time, then the settings bytes past
    // the flags as the configuration holds them (Petrel's calibration).
    std::vector<std::uint16_t> RunningSettings() const;
    // A night bilevel at `ipap` and `epap`, or CPAP at `ipap` when `epap` is 0, in that order: the
    // comfort pressure at 4.0 cmH2O, not above the EPAP nor below the lowest pressure.
    std::vector<std::uint16_t> NightSettings(int ipap, int epap) const;
    // A change on the device to bilevel at `ipap` and `epap`, or CPAP at `ipap` when `epap` is 0:
    // the configuration runs it, it goes onto the settings stack as its newest record, and the
    // next session counts the change and carries its mark in its first block.
    void ChangeTherapy(int ipap, int epap);
    bool markNextSession = false;

    // While online: the IPAP in bilevel mode, else the set pressure; hundredths of cmH2O.
    int CommandedPressure() const override;
    void SessionCountChanged() override;
    // Code 0x04 also puts the defaults' pressures and times back into the configuration.
    void EraseOwn(unsigned code) override;
    std::uint8_t RealTimeSeed() const override { return configuration[kIPAP]; }

private:
    std::size_t m_settings;
};

// A patient's device as it comes to the clinic: four nights of April 2024, each night's settings
// changed on the device before it (the settings stack holds every change, the first minute of the
// night after it carries its mark), the session in progress 12 minutes long.
template <class Device>
void PlayClinicNights(Device& d) {
    d.EmptyRing(0);
    d.StartSettingsStack(d.RunningSettings());
    d.AddSession(10, 4, 24, 22, 40, 395, 150, 50);
    d.ChangeTherapy(155, 55);
    d.AddSession(11, 4, 24, 23, 5, 402, 155, 55);
    d.ChangeTherapy(90, 0);
    d.AddSession(12, 4, 24, 22, 15, 318, 90, 0);
    d.ChangeTherapy(150, 50);
    d.AddSession(13, 4, 24, 22, 50, 421, 150, 50);
    d.SetCurrentSession(12);
}

// The letters above, and those of tools/devsim/modules/tern, for `device`.
void InstallSharedBilevelDevice(DeviceSimulator& sim, const std::shared_ptr<SharedBilevelDevice>& device);

}  // namespace devsim::bilevelshared
