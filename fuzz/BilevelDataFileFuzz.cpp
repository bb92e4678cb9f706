// Arbitrary bytes as the whole plain stream of a Morvane bilevel data file (".pat2"), read into the
// module's own data object (DataFileRoundTrip.h).

#include "fuzz/DataFileRoundTrip.h"
#include "modules/bilevel/data/CBilevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::DataFileRoundTrip<bilevel::CBilevelData>(data, size);
}
