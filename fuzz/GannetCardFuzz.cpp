// Parses a fuzzed auto-CPAP memory-card image: header, summed sections, settings ring, patient
// block and the backward session search must stay inside the image, and a card that fails
// leaves the data object as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    gannet::CTernAutoData parsed;
    parsed.SetSerialNumber(u"BEFORE");
    if (gannet::CTernAutoSCard::ParseData(parsed, image) != 0 && parsed.GetSerialNumber() != CString(u"BEFORE"))
        std::abort();  // a failed card changed the object
    // Through the data object, as the analysis view parses a card.
    if (size > 0 && data[0] != 1) {
        gannet::CTernAutoData viaData;
        viaData.SetRawData(image);
        (void)viaData.SortSessionFromDLD();
        (void)viaData.GetApparentSettingsCount();
    }
    return 0;
}
