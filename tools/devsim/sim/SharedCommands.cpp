// The commands every simulated device answers.

#include <cstdio>

#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim {

// Each digit shifts the value by four bits: "1F" gives 1 * 16 + 15 = 31. Up to eight digits fit
// the 32 bits of an unsigned. The value means something only when the result is true, since a bad
// digit leaves it partly built.
bool ParseHex(const std::string& text, std::size_t from, std::size_t count, unsigned& value) {
    if (from + count > text.size()) return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + digit;
    }
    return true;
}

namespace {

// Cuts or pads with spaces to exactly the width, so the answer keeps its length even if the state
// was given a text of another size: "AB" at width 4 becomes "AB" and two spaces.
std::string Fixed(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Built from a range, so zero bytes are kept and do not end the string.
std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The parameters are one digit of bank, six of address and four of length: "10000100004" reads 4
// bytes at address 16 of bank 1. A malformed request gets "01", a range outside the bank "02".
Reply ReadMemory(DeviceState& state, const Command& command) {
    unsigned bank = 0;
    unsigned address = 0;
    unsigned length = 0;
    if (command.parameters.size() != 11 || !ParseHex(command.parameters, 0, 1, bank) ||
        !ParseHex(command.parameters, 1, 6, address) || !ParseHex(command.parameters, 7, 4, length))
        return Reply::Error("01");
    // Looking up an unknown bank creates it empty, so any read of one or more bytes from it fails
    // the range check below.
    const std::vector<std::uint8_t>& memory = state.banks[static_cast<int>(bank)];
    if (static_cast<std::size_t>(address) + length > memory.size()) return Reply::Error("02");
    std::string answer = "@U";
    if (bank == 0) {
        static constexpr char digits[] = "0123456789ABCDEF";
        answer.reserve(2 + 2 * length);
        for (unsigned i = 0; i < length; ++i) {
            const std::uint8_t b = memory[address + i];
            // High digit first: 0x3C goes out as "3C", so an answer from bank 0 is twice as long
            // as the range read.
            answer += digits[b >> 4];
            answer += digits[b & 0xF];
        }
    } else {
        // Raw bytes may include 13, so the reader has to go by the length it asked for rather than
        // by the first carriage return.
        answer.append(memory.begin() + address, memory.begin() + address + length);
    }
    return Reply::Answer(std::move(answer));
}

}  // namespace

// The handlers run under the simulator's lock and change the state through their reference; Update
// would lock the same mutex again. Those that take parameters check them before changing anything,
// so a refused command leaves the state as it was.
void RegisterSharedCommands(DeviceSimulator& sim) {
    sim.Register('Z', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer("@Z"); });
    sim.Register('g', [](DeviceSimulator&, DeviceState& s, const Command&) {
        return Reply::Answer(std::string("@g") + static_cast<char>(s.deviceType));
    });
    sim.Register('E', [](DeviceSimulator& device, DeviceState&, const Command& c) {
        // A missing, overlong or unknown code ends up as speed 0 and is refused. On an echoing
        // port "@E4" selects 9600.
        const unsigned speed = c.parameters.size() == 1 ? device.SpeedForCode(c.parameters[0]) : 0;
        if (speed == 0) return Reply::Error("02");
        // The device answers at its present speed, then switches.
        return Reply{"@E", [speed](DeviceSimulator& d) { d.SetSpeed(speed); }};
    });
    sim.Register('J', [](DeviceSimulator&, DeviceState& s, const Command&) {
        // Three values of six digits make 20 characters with the prefix. The width is a minimum,
        // but even eight digits each, 26 characters and the terminator, fit the buffer.
        char answer[32];
        std::snprintf(answer, sizeof answer, "@J%06X%06X%06X", s.flowAddress, s.flowSize, s.flowThird);
        return Reply::Answer(answer);
    });
    sim.Register('U', [](DeviceSimulator&, DeviceState& s, const Command& c) { return ReadMemory(s, c); });
    // The hour meter goes out in binary, high byte first: 300 hours and 30 minutes are the bytes
    // 0x01, 0x2C, 0x1E. Only the low 16 bits of the hours are sent.
    sim.Register('+', [](DeviceSimulator&, DeviceState& s, const Command&) {
        std::string answer = "@+";
        answer += static_cast<char>((s.hours >> 8) & 0xFF);
        answer += static_cast<char>(s.hours & 0xFF);
        answer += static_cast<char>(s.minutes & 0xFF);
        return Reply::Answer(answer);
    });
    // Setting the meter takes hexadecimal text, unlike the binary answer to '+': "012C1E" sets 300
    // hours and 30 minutes, while "012C3C" means 60 minutes and gets "02".
    sim.Register('-', [](DeviceSimulator&, DeviceState& s, const Command& c) {
        unsigned hours = 0;
        unsigned minutes = 0;
        if (c.parameters.size() != 6 || !ParseHex(c.parameters, 0, 4, hours) || !ParseHex(c.parameters, 4, 2, minutes))
            return Reply::Error("01");
        if (minutes > 59) return Reply::Error("02");
        s.hours = static_cast<int>(hours);
        s.minutes = static_cast<int>(minutes);
        return Reply::Answer("@-");
    });
    sim.Register('&', [](DeviceSimulator&, DeviceState& s, const Command&) {
        return Reply::Answer("@&" + Fixed(s.serialNumber, 20));
    });
    // The length must match exactly; the characters themselves are stored unchecked.
    sim.Register('*', [](DeviceSimulator&, DeviceState& s, const Command& c) {
        if (c.parameters.size() != 20) return Reply::Error("01");
        s.serialNumber = c.parameters;
        return Reply::Answer("@*");
    });
    sim.Register('%', [](DeviceSimulator&, DeviceState& s, const Command&) {
        return Reply::Answer("@%" + Fixed(s.patientReference, 8));
    });
    sim.Register('S', [](DeviceSimulator&, DeviceState& s, const Command& c) {
        if (c.parameters.size() != 8) return Reply::Error("01");
        s.patientReference = c.parameters;
        return Reply::Answer("@S");
    });
    sim.Register(
        'i', [](DeviceSimulator&, DeviceState& s, const Command&) { return Reply::Answer("@i" + s.softwareVersion); });
    sim.Register('b', [](DeviceSimulator&, DeviceState& s, const Command&) { return Reply::Answer("@b" + s.clock); });
    // Twenty characters is the length of the clock text, seven pairs of digits and six semicolons.
    // Only the length is checked, and 'b' gives the text back as stored.
    sim.Register('a', [](DeviceSimulator&, DeviceState& s, const Command& c) {
        if (c.parameters.size() != 20) return Reply::Error("01");
        s.clock = c.parameters;
        return Reply::Answer("@a");
    });
    sim.Register('e', [](DeviceSimulator&, DeviceState& s, const Command&) {
        return Reply::Answer("@e" + Bytes(s.humidifierStack));
    });
    sim.Register('F', [](DeviceSimulator&, DeviceState& s, const Command&) {
        return Reply::Answer("@F" + Bytes(s.adcSamples));
    });
    sim.Register('k',
                 [](DeviceSimulator&, DeviceState& s, const Command&) { return Reply::Answer("@k" + s.adcRealCurve); });
    // Changes no reading; it only counts the requests, which can be read through Snapshot.
    sim.Register('A', [](DeviceSimulator&, DeviceState& s, const Command&) {
        ++s.sensorOffsetRecomputations;
        return Reply::Answer("@A");
    });
}

}  // namespace devsim
