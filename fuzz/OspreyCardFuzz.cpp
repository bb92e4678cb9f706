// Parses a fuzzed Morvane auto-CPAP memory-card image (MorvaneImageFuzz.h): the summed blocks, the
// prescription ring, block 7, the patient area and the session records must stay inside the
// image, and a card that fails leaves the data object as it was.

#include <cstddef>
#include <cstdint>

#include "fuzz/MorvaneImageFuzz.h"
#include "heron/resources/ProgramResources.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/data/COspreyData.h"

// The export's texts come from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzCardImage<osprey::COspreyData, osprey::COspreySCard>(data, size);
}
