/*
 * Plays a fixed-pressure device by registering one handler per command letter, all working on the
 * same FixedDevice. The writing handlers check the length and digits of a command before they
 * store anything, answering 01 for a malformed one and 02 for a refused value, so a failed write
 * changes nothing. What the writes store is what the reading commands and the live sample answer
 * from. A copy taken at installation supplies the values that a full erase restores.
 */
#include "tools/devsim/modules/fixed/FixedDevice.h"

#include <vector>

#include "tools/devsim/modules/tern/TernMemory.h"

namespace devsim::fixed {

namespace {

using tern::Format;
using tern::HexBytes;

constexpr std::uint8_t kEraseErrors = 0x08;
constexpr std::uint8_t kEraseAll = 0xFF;
constexpr unsigned kPageBytes = 20;

template <std::size_t N>
std::string Raw(const std::array<std::uint8_t, N>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Only the set and patient pressures are checked; the other five bytes are stored as sent.
Reply WritePrescription(FixedDevice& d, const Command& c) {
    std::vector<std::uint8_t> fields;
    if (c.parameters.size() != 14 || !HexBytes(c.parameters, 0, 7, fields)) return Reply::Error("01");
    // Pressures from 4 to 20 cmH2O; a patient pressure above the set pressure is refused.
    if (fields[0] < 40 || fields[0] > 200 || fields[4] > fields[0]) return Reply::Error("02");
    for (std::size_t i = 0; i < 7; ++i) d.prescription[i] = fields[i];
    return Reply::Answer("@#");
}

// The 18 characters are six hexadecimal bytes, two decimal digits, then the set mask and the
// contrast in hexadecimal. They fill bytes 0 to 6 and 19 of the user settings; the dates in bytes
// 7 to 18 stay as they were.
Reply WriteUserSettings(FixedDevice& d, const Command& c) {
    const std::string& p = c.parameters;
    if (p.size() != 18) return Reply::Error("01");
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> tail;
    if (!HexBytes(p.substr(0, 12), 0, 6, head) || !HexBytes(p.substr(14), 0, 2, tail)) return Reply::Error("01");
    // The memory-card reminder comes in decimal.
    if (p[12] < '0' || p[12] > '9' || p[13] < '0' || p[13] > '9') return Reply::Error("01");
    if (head[0] != 0x00 && head[0] != 0xFF) return Reply::Error("02");
    for (std::size_t i = 0; i < 6; ++i) d.userSettings[i] = head[i];
    // Decimal digits "12" are stored as 12, where a hexadecimal reading would give 18.
    d.userSettings[6] = static_cast<std::uint8_t>((p[12] - '0') * 10 + (p[13] - '0'));
    d.reminderSetMask = tail[0];
    d.userSettings[19] = tail[1];
    return Reply::Answer("@c");
}

Reply Sample(const FixedDevice& d) {
    std::string answer = "@F";
    // On line the blower holds the set pressure; off line it rests.
    answer += static_cast<char>(d.Online() ? d.prescription[0] : 0);
    answer += Raw(d.blower);
    // Built by count, since a literal of zero characters would end at the first one.
    answer += std::string(3, '\0');
    return Reply::Answer(answer);
}

Reply ErrorPage(const FixedDevice& d, const Command& c) {
    unsigned page = 0;
    if (c.parameters.size() != 1 || !ParseHex(c.parameters, 0, 1, page)) return Reply::Error("01");
    // Page 2 covers bytes 40 to 59, the end of the error area, so a higher page would read past
    // it.
    if (page > 2) return Reply::Error("02");
    std::string answer = "@n";
    answer += static_cast<char>(page);
    answer.append(d.errorArea.begin() + page * kPageBytes, d.errorArea.begin() + (page + 1) * kPageBytes);
    return Reply::Answer(answer);
}

// Codes are compared whole, not bit by bit, so only 0x08 and 0xFF are accepted. Both clear the
// error area; 0xFF also restores the prescription, user settings and set mask, but not the sensor
// offset.
Reply Erase(FixedDevice& d, const FixedDevice& delivered, const Command& c) {
    unsigned code = 0;
    if (c.parameters.size() != 2 || !ParseHex(c.parameters, 0, 2, code)) return Reply::Error("01");
    if (code != kEraseErrors && code != kEraseAll) return Reply::Error("02");
    d.errorArea.fill(0);
    if (code == kEraseAll) {
        d.prescription = delivered.prescription;
        d.userSettings = delivered.userSettings;
        d.reminderSetMask = delivered.reminderSetMask;
    }
    ++d.erasures;
    return Reply::Answer("@o");
}

}  // namespace

Reply OneByte(std::uint8_t& target, const char* answer, const Command& c) {
    unsigned value = 0;
    if (c.parameters.size() != 2 || !ParseHex(c.parameters, 0, 2, value)) return Reply::Error("01");
    target = static_cast<std::uint8_t>(value);
    return Reply::Answer(answer);
}

void Install(DeviceSimulator& sim, const std::shared_ptr<FixedDevice>& device, const Identity& identity) {
    sim.Update([&identity](DeviceState& s) {
        s.deviceType = identity.model;
        s.softwareVersion = identity.softwareVersion;
    });
    auto on = [&sim, device](char letter, auto f) {
        sim.Register(letter, [device, f](DeviceSimulator&, DeviceState&, const Command& c) { return f(*device, c); });
    };
    using D = FixedDevice;
    // A copy, not another pointer to the device, so later writes do not reach it; values set on
    // the device before this call become the ones restored.
    auto delivered = std::make_shared<const FixedDevice>(*device);
    on('!', [](D& d, const Command&) { return Reply::Answer("@!" + Raw(d.prescription) + Raw(d.status)); });
    on('#', [](D& d, const Command& c) { return WritePrescription(d, c); });
    on('d', [](D& d, const Command&) { return Reply::Answer("@d" + Raw(d.userSettings)); });
    on('c', [](D& d, const Command& c) { return WriteUserSettings(d, c); });
    on('F', [](D& d, const Command&) { return Sample(d); });
    on('n', [](D& d, const Command& c) { return ErrorPage(d, c); });
    on('o', [delivered](D& d, const Command& c) { return Erase(d, *delivered, c); });
    on('B', [](D& d, const Command&) {
        // One decimal digit and two hexadecimal ones: type 2 with offset 0x3C answers "@B23C".
        return Reply::Answer("@B" + std::string(1, static_cast<char>('0' + d.sensorType % 10)) +
                             Format("%02X", d.sensorOffset));
    });
    on('C', [](D& d, const Command& c) { return OneByte(d.sensorOffset, "@C", c); });
}

}  // namespace devsim::fixed
