/*
 * Sets the stream frame timeout in the link configuration and parses the memory layout answer.
 */
#include "modules/kit/morvane/link/MorvaneCommandSet.h"

namespace modkit::morvane {

CommonCommandSet::Config MorvaneCommandSet::MakeConfig(std::span<const AnswerLength> answerLengths,
                                                       std::span<const ModelByte> models, const char* rebootWord) {
    Config config{answerLengths, models, rebootWord};
    config.channelFrameTimeout = kChannelFrameTimeout;
    return config;
}

void MorvaneCommandSet::GetSRAMSizeAdr(UINT& size, UINT& a2, UINT& a3, UINT& a4) {
    SendText("@Y");
    // The fields adjoin, starting at 2, 5, 11 and 17, and go to locals first so that a failed one
    // leaves the caller's values alone.
    const UINT s = HexAt(2, 3) * 1024;
    const UINT v2 = HexAt(5, 6);
    const UINT v3 = HexAt(11, 6);
    const UINT v4 = HexAt(17, 6);
    size = s;
    a2 = v2;
    a3 = v3;
    a4 = v4;
}

}  // namespace modkit::morvane
