// Parses a fuzzed Morvane bilevel memory-card image (MorvaneImageFuzz.h): the summed sections, the
// settings history, section 7, the patient block and the session records must stay inside the
// image, and a card that fails leaves the data object as it was.

#include <cstddef>
#include <cstdint>

#include "fuzz/MorvaneImageFuzz.h"
#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/bilevel/data/CBilevelData.h"

// The export's texts come from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzCardImage<bilevel::CBilevelData, bilevel::CBilevelSCard>(data, size);
}
