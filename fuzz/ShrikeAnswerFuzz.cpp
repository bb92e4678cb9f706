// The fixed-pressure command set's answer readers fed with arbitrary line bytes: the first byte
// picks one of the module's own commands (the service tools' among them) or a shared command on
// the module's answer lengths, the second whether the answer checksum is checked (off lets the
// input reach the parsers), the rest is what the line delivers. No input may crash, hang or
// overrun a buffer.

#include <cstddef>
#include <cstdint>

#include "fuzz/CommonCommands.h"
#include "fuzz/ScriptedLink.h"
#include "modules/shrike/link/CTernStdProtocol.h"

namespace {

using FuzzShrike = fuzz::Fuzzing<shrike::CTernStdProtocol>;

constexpr int kOwnCommands = 9;

void RunOwn(FuzzShrike& p, int command) {
    shrike::CTernStdSettings settings;
    shrike::CTernStdSample sample;
    CByteArray bytes;
    BYTE offset = 0;
    switch (command) {
        case 0:
            p.GetDeviceSettings(settings);
            break;
        case 1:
            p.GetDeviceUserSettings(settings);
            break;
        case 2:
            p.GetSample(sample);
            break;
        case 3:
            p.SetDeviceOnline(1);
            break;
        case 4:
            p.GetErrorStackAndCounters(bytes);
            break;
        case 5:
            (void)p.GetPressureSensorTypeAndOffset(offset);
            break;
        case 6:
            p.SetDeviceSettings(settings);
            break;
        case 7:
            p.SetFirstBootFlags(0x01);
            break;
        default:
            p.SetDeviceUserSettings(settings);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzShrike* protocol = new FuzzShrike;  // its buffers made once
    return fuzz::RunAnswerInput(*protocol, kOwnCommands + fuzz::kCommonCommands, data, size, [](int command) {
        if (command < kOwnCommands)
            RunOwn(*protocol, command);
        else
            fuzz::RunCommonCommand(*protocol, command - kOwnCommands);
    });
}
