#pragma once
// Bilevel session records as the Morvane bilevel devices write them (84-byte header, then the
// minutes, 14 bytes each from the device, 7 on a memory card): the simulator's own layout, so that
// a test's record and the simulator's ring are the same bytes.

#include "tools/devsim/modules/bilevel/SessionRecords.h"

namespace bilevel::test {

using devsim::bilevel::kBlockCountByte;
using devsim::bilevel::kCardMinuteBytes;
using devsim::bilevel::kDeviceMinuteBytes;
using devsim::bilevel::kHeaderBytes;
using devsim::bilevel::Minute;
using devsim::bilevel::Minutes;
using devsim::bilevel::SessionHeader;
using devsim::bilevel::SessionRecord;

}  // namespace bilevel::test
