/*
 * Answers the Tern devices' commands on top of the word memory, which is installed first.
 * InstallTernDevice registers a handler for each command letter, and they all share one
 * TernDevice: what a write command stores, its read command gives back, as 'c' and 'd' or '{' and
 * '}' do. Write commands parse their whole parameter before they change anything, so a refused one
 * leaves the state as it was. The constructor supplies the values answered until something is
 * written.
 */
#include "tools/devsim/modules/tern/TernDevice.h"

namespace devsim::tern {

namespace {

Reply WriteUserConfig(TernDevice& t, const Command& c) {
    const std::string& p = c.parameters;
    unsigned unit = 0, language = 0, defined = 0, reminders = 0;
    std::vector<std::uint8_t> rest;
    // The 25 digits are 2 for the unit, 2 for the language, 8 for the languages defined, 1 for the
    // reminder flags and 12 for six more bytes. The length is tested first, so that the fixed
    // offsets after it stay inside the text.
    if (p.size() != 25 || !ParseHex(p, 0, 2, unit) || !ParseHex(p, 2, 2, language) || !ParseHex(p, 4, 8, defined) ||
        !ParseHex(p, 12, 1, reminders) || !HexBytes(p.substr(13), 0, 6, rest))
        return Reply::Error("01");
    if (unit != 0x00 && unit != 0xFF) return Reply::Error("02");
    auto& u = t.userSettings;
    u[0] = static_cast<std::uint8_t>(unit);
    u[1] = static_cast<std::uint8_t>(language);
    // Lowest byte first: 000003FF puts 0xFF in byte 6 and 0x03 in byte 7. Bytes 2 to 5, the
    // language selected, are not touched.
    for (int i = 0; i < 4; ++i) u[6 + i] = static_cast<std::uint8_t>(defined >> (8 * i));
    t.reminderFlags = static_cast<std::uint8_t>(reminders);
    // The first four of these bytes go to the head of each four-byte reminder group, its interval;
    // the date in the three bytes behind it stays.
    u[10] = rest[0];
    u[14] = rest[1];
    u[18] = rest[2];
    u[22] = rest[3];
    u[26] = rest[4];
    u[27] = rest[5];
    return Reply::Answer("@c");
}

Reply WriteMotor(TernDevice& t, const Command& c) {
    const std::string& p = c.parameters;
    // Twenty bytes, three words and three bytes make 40 + 12 + 6 = 58 digits. They are gathered in
    // a local block and copied to the device at the end, so that a bad digit halfway leaves the
    // old block whole.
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
    t.motor = motor;
    return Reply::Answer("@{");
}

Reply LiveVariables(TernDevice& t) {
    const int target = t.CommandedPressure();
    // Half the way to the commanded pressure at each reading, the last step whole.
    const int gap = target - t.maskPressure;
    // The pressure moves with each reading, not with time: from 0 towards 1000 the readings give
    // 500, 750, 875, 937, 968 and 1000. Without the whole last step, integer halving would stop
    // one short, since 1 / 2 is 0.
    t.maskPressure = (gap >= -50 && gap <= 50) ? target : t.maskPressure + gap / 2;
    const int speed = 8000 + t.maskPressure * 10;
    // The mask pressure is in hundredths of a cmH2O, hence the division by 100. At 1000 the speed
    // is 18000, sent as 0x46 and 0x50.
    const std::uint8_t bytes[14] = {static_cast<std::uint8_t>(t.maskPressure * t.pressureStepsPerCmH2O / 100),
                                    240,  // pressure, supply 24.0 V
                                    static_cast<std::uint8_t>(speed >> 8),
                                    static_cast<std::uint8_t>(speed),
                                    0x00,
                                    0x64,  // current 100
                                    0x01,
                                    0x90,
                                    55,  // linear flow 400, motor 55 degrees
                                    static_cast<std::uint8_t>(t.maskPressure >> 8),
                                    static_cast<std::uint8_t>(t.maskPressure),
                                    static_cast<std::uint8_t>(t.maskPressure >> 8),
                                    static_cast<std::uint8_t>(t.maskPressure),
                                    0};
    return Reply::Answer("@?" + Raw(bytes, sizeof bytes));
}

}  // namespace

TernDevice::TernDevice(const MemoryLayout& l) : WordMemory(l) {
    userSettings = {
        0x00, 1,            // unit cmH2O, language 1
        0x01, 0,    0, 0,   // language selected, little-endian
        0xFF, 0x03, 0, 0,   // languages defined: slots 0 to 9
        6,    1,    9, 24,  // filter reminder: every 6 months, next 1 September 2024
        12,   15,   3, 26,  // mask
        12,   9,    1, 27,  // service
        0,    0,    0, 0,   // memory card: none (day 0)
        5,    0x21,         // contrast 5, humidifier level 1, permanent
    };
    voltages = {'A', 'B', 0, 0x09, 0xC4, 0x0C, 0xE4, 0x13, 0x88, 0x2E, 0xE0, 0x05, 0xDC, 0x5D, 0xC0};
    for (std::size_t i = 0; i < 20; ++i) motor[i] = static_cast<std::uint8_t>(10 + i);
    const std::uint8_t words[] = {0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A};  // offset 2000, gain 527, offset 3450
    for (std::size_t i = 0; i < 6; ++i) motor[20 + i] = words[i];
    motor[26] = 100;
    motor[27] = 1;
    motor[28] = 2;
    SetInventory(inventory);
}

void TernDevice::SetInventory(const std::string& number) {
    inventory = number;
    // Memory takes ten characters at most, one a word. The 'R' command lets only numbers of
    // exactly ten through, so a new one covers the old one whole.
    for (std::size_t i = 0; i < 10 && i < inventory.size(); ++i)
        memory[layout.identity + layout.inventory + i] = static_cast<std::uint8_t>(inventory[i]);
}

void TernDevice::EraseOwn(unsigned code) {
    // Clears the three date bytes of each reminder group and keeps the intervals in bytes 10, 14,
    // 18 and 22.
    if (code & 0x10)
        for (std::size_t i : {11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24, 25}) userSettings[i] = 0;
}

void InstallTernDevice(DeviceSimulator& sim, const std::shared_ptr<TernDevice>& device) {
    InstallWordMemory(sim, device);
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter,
                     [device, f](DeviceSimulator& d, DeviceState& s, const Command& c) { return f(d, s, *device, c); });
    };
    using T = TernDevice;
    on('d',
       [](DeviceSimulator&, DeviceState&, T& t, const Command&) { return Reply::Answer("@d" + Raw(t.userSettings)); });
    on('c', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) { return WriteUserConfig(t, c); });
    on('H', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) {
        unsigned boot = 0, bt = 0;
        if (c.parameters.size() != 4 || !ParseHex(c.parameters, 0, 2, boot) || !ParseHex(c.parameters, 2, 2, bt))
            return Reply::Error("01");
        t.firstBoot = static_cast<std::uint8_t>(boot);
        t.bluetooth = static_cast<std::uint8_t>(bt);
        return Reply::Answer("@H");
    });
    on('K', [](DeviceSimulator&, DeviceState&, T& t, const Command&) {
        return Reply::Answer(Format("@K%02X%02X", t.firstBoot, t.bluetooth));
    });
    on('R', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) {
        if (c.parameters.size() != 10) return Reply::Error("01");
        t.SetInventory(c.parameters);
        return Reply::Answer("@R");
    });
    on('Q', [](DeviceSimulator&, DeviceState&, T& t, const Command&) { return Reply::Answer("@Q" + t.inventory); });
    on('T', [](DeviceSimulator&, DeviceState&, T& t, const Command&) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(t.layout.headerWords), t.cardType};
        return Reply::Answer("@T" + Raw(bytes, 2));
    });
    on('j', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) {
        unsigned v = 0;
        if (c.parameters.size() != 2 || !ParseHex(c.parameters, 0, 2, v)) return Reply::Error("01");
        if (v > 5) return Reply::Error("02");
        // The parameter counts down from 5: 0 gives a delay of 5, and 5 gives 0. The range test
        // above keeps the delay from going negative.
        t.complianceDelay = 5 - static_cast<int>(v);
        return Reply::Answer("@j");
    });
    on('D', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) {
        if (c.parameters != "55AA") return Reply::Error("02");
        // Nothing is reset here; the reboot is only counted.
        ++t.reboots;
        return Reply::Answer("@D");
    });
    on('B', [](DeviceSimulator&, DeviceState&, T& t, const Command&) { return Reply::Answer("@B" + Raw(t.voltages)); });
    on('}', [](DeviceSimulator&, DeviceState&, T& t, const Command&) { return Reply::Answer("@}" + Raw(t.motor)); });
    on('{', [](DeviceSimulator&, DeviceState&, T& t, const Command& c) { return WriteMotor(t, c); });
    on('?', [](DeviceSimulator&, DeviceState&, T& t, const Command&) { return LiveVariables(t); });
    // The offset calibration measures both sensors at rest and keeps the offsets in the motor block.
    const Handler calibrate = sim.HandlerFor('A');
    on('A', [calibrate](DeviceSimulator& d, DeviceState& s, T& t, const Command& c) {
        const std::uint8_t offsets[4] = {0x07, 0xDA, 0x0D, 0x70};  // pressure 2010, flow 3440
        // Bytes 22 and 23, the gain, lie between the two offsets and are left alone.
        t.motor[20] = offsets[0];
        t.motor[21] = offsets[1];
        t.motor[24] = offsets[2];
        t.motor[25] = offsets[3];
        return calibrate ? calibrate(d, s, c) : Reply::Answer("@A");
    });
}

}  // namespace devsim::tern
