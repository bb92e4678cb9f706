#pragma once
// Memory-card images of the Morvane fixed-pressure device (2400) for the tests: the fixed-pressure
// builder (tests/modules/kit/fixed/FixedCardImages.h) with this device's card, 4096 bytes, a
// one-byte session count and the error area at 2048, which its "S" software of version 1.06
// writes.

#include "tests/modules/kit/fixed/FixedCardImages.h"

namespace finch_test {

using fixed_test::BuildCard;
using fixed_test::Bytes;
using fixed_test::kSessionAreaOffset;
using fixed_test::SessionBytes;
using fixed_test::ToBytes;

inline constexpr std::size_t kCardSize = 4096;
inline constexpr std::size_t kErrorAreaOffset = 2048;

struct CardSpec : fixed_test::CardSpec {
    CardSpec() {
        size = kCardSize;
        deviceType = 34;
        softVersion = "VER:1S010600";
        serial = "FN2400-000456";
        reference = "PAT00042";
        countWidth = 1;
        errorAreaOffset = kErrorAreaOffset;
    }
};

}  // namespace finch_test
