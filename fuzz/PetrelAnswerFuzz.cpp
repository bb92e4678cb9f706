// The bilevel command sets' answer readers, Petrel's and Bilevel's, fed with arbitrary line bytes:
// the first byte picks the command set and one of its own commands or a shared command on its
// answer lengths, the second whether the answer checksum is checked (off lets the input reach the
// parsers), the rest is what the line delivers. No input may crash, hang or overrun a buffer.

#include <cstddef>
#include <cstdint>

#include "fuzz/CommonCommands.h"
#include "fuzz/ScriptedLink.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace {

using FuzzPetrel = fuzz::Fuzzing<petrel::CTernBilProtocol>;
using FuzzBilevel = fuzz::Fuzzing<bilevel::CBilevelProtocol>;

constexpr int kOwnCommands = 9;
constexpr int kCommands = kOwnCommands + fuzz::kCommonCommands;

// Its configuration read twice, with and without a model known, then the therapy commands.
void RunPetrel(FuzzPetrel& p, int command) {
    static petrel::CTernBilData* data = new petrel::CTernBilData;
    data->SetDeviceType(command & 1 ? SOMNIVALE_MAPLEST : DEVICE_TYPE_NONE);
    fuzz::RunTherapyCommand<petrel::CTernBilSample>(p, *data, command == 0 ? 0 : command - 1);
}

// As Petrel's: its configuration read with and without a model known, then the therapy commands
// on its own records; the shared commands on its answer lengths.
void RunBilevel(FuzzBilevel& p, int command) {
    static bilevel::CBilevelData* data = new bilevel::CBilevelData;
    if (command < kOwnCommands) {
        data->SetDeviceType(command & 1 ? MORVANE_MAPLEST : DEVICE_TYPE_NONE);
        fuzz::RunTherapyCommand<bilevel::CBilevelSample>(p, *data, command == 0 ? 0 : command - 1);
    } else {
        fuzz::RunCommonCommand(p, command - kOwnCommands);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Their buffers made once.
    static FuzzPetrel* petrel = new FuzzPetrel;
    static FuzzBilevel* bilevel = new FuzzBilevel;
    if (size < 1) return 0;
    // The first picks are Petrel's, as they were before Bilevel came.
    if (data[0] % (2 * kCommands) < kCommands)
        return fuzz::RunAnswerInput(*petrel, kCommands, data, size, [](int command) {
            if (command < kOwnCommands)
                RunPetrel(*petrel, command);
            else
                fuzz::RunCommonCommand(*petrel, command - kOwnCommands);
        });
    return fuzz::RunAnswerInput(*bilevel, kCommands, data, size, [](int command) { RunBilevel(*bilevel, command); });
}
