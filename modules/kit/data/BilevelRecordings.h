#pragma once
// The acquisition recordings of the bilevel devices' real-time and sampling pages (Petrel's, and
// the Morvane bilevel module's, which are the same code): their channel tables and how a
// ten-second buffer's frame or a stream frame's value rows reach the channel files.

#include <array>

#include "modules/kit/data/AcqRecording.h"
#include "platform/core/WinTypes.h"

namespace modkit::bilevel {

// The real-time record: [Acq Channel], eleven files FL to FLO, 250 one-byte samples a buffer.
constexpr int kRealTimeFiles = 11;
AcqLayout RealTimeRecordLayout();
// The eleven files' bytes of one frame of the six channels, in the files' order.
std::array<BYTE, kRealTimeFiles> RealTimeFileBytes(const BYTE (&channel)[6]);

// The sampling record: [Aq], twenty files PR to CH19, 25 samples a second.
constexpr int kSamplingFiles = 20;
AcqLayout SamplingRecordLayout();
// The value row each sampling file takes, in the files' order; the flow file's samples are 16-bit.
struct SampledFile {
    int row;
    bool wide;
};
const std::array<SampledFile, kSamplingFiles>& SamplingFileRows();

}  // namespace modkit::bilevel
