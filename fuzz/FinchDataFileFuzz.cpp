// Arbitrary bytes as the whole plain stream of a Morvane fixed-pressure data file (".pat2"), read
// into the module's own data object (DataFileRoundTrip.h).

#include "fuzz/DataFileRoundTrip.h"
#include "modules/finch/data/CFinchData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::DataFileRoundTrip<finch::CFinchData>(data, size);
}
