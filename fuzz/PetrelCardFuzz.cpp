// Parses a fuzzed bilevel memory-card image: header, summed blocks, settings stack, current
// settings, patient bytes and the backward session search must stay inside the image, and a card
// that fails leaves the data object as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"

// The export's date cells read their formats from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    petrel::CTernBilData parsed;
    parsed.SetSerialNumber(u"BEFORE");
    if (petrel::CTernBilSCard::ParseData(parsed, image) != 0 && parsed.GetSerialNumber() != CString(u"BEFORE"))
        std::abort();  // a failed card changed the object
    // Through the data object, as the analysis view parses a card.
    if (size > 0 && data[0] != 1) {
        petrel::CTernBilData viaData;
        viaData.SetRawData(image);
        (void)viaData.SortSessionFromDLD();
        (void)viaData.GetApparentSettingsCount();
        CString text;
        viaData.ASCIIExport(text);
    }
    return 0;
}
