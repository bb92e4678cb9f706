// Parses a fuzzed Morvane auto-CPAP memory-card image: the summed blocks, the prescription ring,
// block 7, the patient area and the session records must stay inside the image, and a card that
// fails leaves the data object as it was. A parsed card is then exported as text and archived.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/data/COspreyData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

// The export's texts come from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    osprey::COspreyData parsed;
    parsed.SetInventoryNumber(u"BEFORE");
    if (osprey::COspreySCard::ParseData(parsed, image) != 0) {
        if (parsed.GetInventoryNumber() != CString(u"BEFORE") || parsed.GetSessionCount() != 0) std::abort();
        return 0;
    }
    CString text;
    parsed.ASCIIExport(text);
    (void)parsed.GetApparentSettingsCount();
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    parsed.Serialize(ar);
    ar.Close();
    return 0;
}
