// Walks a fuzzed Morvane auto-CPAP download image: whatever its head, ring positions, pointers
// and lengths say, nothing is read outside the image and the walk ends. Images whose first byte
// is not 1 go to the card parser, as the data object hands them on. The sessions found are then
// exported, archived and loaded again.

#include <cstddef>
#include <cstdint>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/data/COspreyData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // The first byte is the total session count the download would have set; the rest the image.
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size - 1));
    for (size_t i = 1; i < size; ++i) image.GetData()[i - 1] = data[i];
    osprey::COspreyData parsed;
    parsed.SetRawData(image);
    parsed.SetTotalSessionsCount(data[0]);
    (void)parsed.SortSessionFromDLD();
    CString text;
    parsed.ASCIIExport(text);
    (void)parsed.GetApparentSettingsCount();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        parsed.Serialize(ar);
        ar.Close();
    }
    CMemFile back(file.Data());
    CArchive ar(&back, CArchive::load);
    osprey::COspreyData loaded;
    loaded.Serialize(ar);
    return 0;
}
