// Parses a fuzzed fixed-pressure memory-card image: the summed blocks, the session records and
// the error area must stay inside the image, and a card that fails leaves the data object as it
// was (CardParse.h).

#include "fuzz/CardParse.h"
#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"

// The export's date cells read their formats from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ParseCardOnce(data, size, &shrike::CTernStdSCard::ParseData);
}
