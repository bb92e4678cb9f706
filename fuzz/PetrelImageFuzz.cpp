// Parses a fuzzed bilevel download image (its first byte forced to mark a device image): whatever
// the head's addresses, lengths, counts and ring pointers say, nothing may be read outside the
// image; the parsed object is then parsed again, copied, exported and stored.

#include <cstddef>
#include <cstdint>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

// The export's date cells read their formats from the string table, as the program has it loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 22)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    image.GetData()[0] = 1;
    petrel::CTernBilData parsed;
    parsed.SetDeviceType(SOMNIVALE_MAPLEST);
    parsed.SetTotalSessionsCount(0xFFFF);
    parsed.SetRawData(image);
    (void)parsed.SortSessionFromDLD();
    (void)parsed.SortSessionFromDLD();
    (void)parsed.GetApparentSettingsCount();
    CArray<CMyOleDateTime> dates;
    bool guess = false;
    parsed.GetSettingsDatesArray(dates, guess);
    petrel::CTernBilData copy(parsed);
    CString text;
    copy.ASCIIExport(text);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    copy.Serialize(ar);
    ar.Close();
    return 0;
}
