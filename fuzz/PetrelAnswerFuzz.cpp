// The bilevel command set's answer readers fed with arbitrary line bytes: the first byte picks
// one of the module's own commands or a shared command on the module's answer lengths, the
// second whether the answer checksum is checked (off lets the input reach the parsers), the rest
// is what the line delivers. No input may crash, hang or overrun a buffer.

#include <cstddef>
#include <cstdint>

#include "fuzz/CommonCommands.h"
#include "fuzz/ScriptedLink.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace {

using FuzzPetrel = fuzz::Fuzzing<petrel::CTernBilProtocol>;

constexpr int kOwnCommands = 9;

// Its configuration read twice, with and without a model known, then the therapy commands.
void RunOwn(FuzzPetrel& p, int command) {
    static petrel::CTernBilData* data = new petrel::CTernBilData;
    data->SetDeviceType(command & 1 ? SOMNIVALE_MAPLEST : DEVICE_TYPE_NONE);
    fuzz::RunTherapyCommand<petrel::CTernBilSample>(p, *data, command == 0 ? 0 : command - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzPetrel* protocol = new FuzzPetrel;  // its buffers made once
    return fuzz::RunAnswerInput(*protocol, kOwnCommands + fuzz::kCommonCommands, data, size, [](int command) {
        if (command < kOwnCommands)
            RunOwn(*protocol, command);
        else
            fuzz::RunCommonCommand(*protocol, command - kOwnCommands);
    });
}
