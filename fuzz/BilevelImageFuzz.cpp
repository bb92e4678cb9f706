// Walks a fuzzed Morvane bilevel download image (MorvaneImageFuzz.h): whatever its head, ring
// positions, pointers and lengths say, nothing is read outside the image and the walk ends.

#include <cstddef>
#include <cstdint>

#include "fuzz/MorvaneImageFuzz.h"
#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/data/CBilevelData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzDeviceImage<bilevel::CBilevelData>(data, size);
}
