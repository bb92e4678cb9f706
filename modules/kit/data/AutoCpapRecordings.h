#pragma once
// The acquisition recordings of the auto-CPAP devices' real-time and sampling pages (Gannet's and
// Osprey's, which are the same code): their channel tables, how a ten-second buffer's frame
// reaches the eleven real-time files, and how a stream frame's mode words are read back into the
// settings' bit order.

#include <array>

#include "modules/kit/data/AcqRecording.h"
#include "platform/core/WinTypes.h"

namespace modkit::autocpap {

// The real-time record: [Aq], eleven files FL to CH6, 250 one-byte samples a buffer.
constexpr int kRealTimeFiles = 11;
AcqLayout RealTimeRecordLayout();
// The eleven files' bytes of one frame (flow, pressure, leak, event byte, command byte, sixth
// channel), in the files' order.
std::array<BYTE, kRealTimeFiles> RealTimeFileBytes(const BYTE (&frame)[6]);

// The sampling record: [Aq], twenty files PR to CH19, 25 samples a second, the flow's 16-bit.
constexpr int kSamplingFiles = 20;
AcqLayout SamplingRecordLayout();

// The auto-mode and memory bits of a stream frame in the settings' order: the frame exchanges
// apnoea (0x10) and hypopnoea (0x04); bits the settings do not know are dropped.
int RemapModeBits(int frameBits);

}  // namespace modkit::autocpap
