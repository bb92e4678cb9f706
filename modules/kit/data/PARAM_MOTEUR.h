#pragma once
// The blower regulation block that "@}" reads and "@{" writes: 20 byte parameters, three 16-bit
// parameters and three byte parameters, in the order of the wire (29 bytes there; the
// structure's own layout is not the wire's).

#include "platform/core/WinTypes.h"

namespace modkit {

struct PARAM_MOTEUR {
    static constexpr int kByteCount = 20;
    static constexpr int kWordCount = 3;
    static constexpr int kLastByteCount = 3;
    static constexpr int kWireSize = kByteCount + 2 * kWordCount + kLastByteCount;
    // Indices of the parameters the sensor dialogs read by meaning.
    static constexpr int kRegulationModeByte = 7;  // bit 0: 0 speed, 1 pressure
    static constexpr int kPressureSensorOffsetWord = 0;
    static constexpr int kPressureSensorGainWord = 1;
    static constexpr int kFlowSensorOffsetWord = 2;
    static constexpr int kFlowSensorGainLastByte = 0;

    BYTE bytes[kByteCount] = {};
    WORD words[kWordCount] = {};
    BYTE lastBytes[kLastByteCount] = {};

    bool operator==(const PARAM_MOTEUR&) const = default;
};

}  // namespace modkit
