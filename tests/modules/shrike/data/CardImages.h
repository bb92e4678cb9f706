#pragma once
// Memory-card images of the Tern fixed-pressure device for the tests: the fixed-pressure builder
// (tests/modules/kit/fixed/FixedCardImages.h) with its defaults, a 34816-byte card with a two-byte
// session count and the error area at 8192.

#include "tests/modules/kit/fixed/FixedCardImages.h"

namespace shrike_test {

using fixed_test::BuildCard;
using fixed_test::Bytes;
using fixed_test::CardSpec;
using fixed_test::kSessionAreaOffset;
using fixed_test::SessionBytes;
using fixed_test::ToBytes;

inline constexpr std::size_t kErrorAreaOffset = 8192;

}  // namespace shrike_test
