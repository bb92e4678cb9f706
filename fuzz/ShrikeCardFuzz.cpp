// Parses a fuzzed fixed-pressure memory-card image: the summed blocks, the session records and
// the error area must stay inside the image, and a card that fails leaves the data object as it
// was. A parsed card is then exported as text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"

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
    shrike::CTernStdData parsed;
    parsed.SetSerialNumber(u"BEFORE");
    if (shrike::CTernStdSCard::ParseData(parsed, image) != 0) {
        if (parsed.GetSerialNumber() != CString(u"BEFORE") || parsed.GetSessionCount() != 0) std::abort();
        return 0;
    }
    CString text;
    parsed.ASCIIExport(text);
    (void)parsed.GetApparentSettingsCount();
    return 0;
}
