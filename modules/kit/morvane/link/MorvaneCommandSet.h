#pragma once
// What the Morvane command sets (Osprey, Bilevel) add to the kit's: the memory layout of "@Y" in
// four fields, and a stream frame tried for 100 ms (the Tern devices take 1000). Memory reads
// ("@U") go through the base's receiver, which counts the units from the command's length field
// and refuses an answer of another length (105).

#include <span>

#include "modules/kit/link/TherapyCommandSet.h"

namespace modkit::morvane {

class MorvaneCommandSet : public TherapyCommandSet {
public:
    static constexpr DWORD kChannelFrameTimeout = 100;  // ms, one try of a stream frame

    // The kit's configuration with the Morvane stream frame.
    static Config MakeConfig(std::span<const AnswerLength> answerLengths, std::span<const ModelByte> models,
                             const char* rebootWord);

    // "@Y": the memory size (its three digits x 1024 units), the session ring's first address a2,
    // its length a3 (the ring ends at a2 + a3) and where the newest session begins, a4. Nothing is
    // stored unless all four fields are hexadecimal and in the answer (105).
    void GetSRAMSizeAdr(UINT& size, UINT& a2, UINT& a3, UINT& a4);

protected:
    explicit MorvaneCommandSet(const Config& config) : TherapyCommandSet(config) {}
};

}  // namespace modkit::morvane
