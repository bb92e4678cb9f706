// Parses a fuzzed auto-CPAP download image (its first byte forced to mark a device image):
// whatever the head's addresses, lengths, counts and ring pointers say, nothing may be read
// outside the image; the parsed object is then copied, measured and stored.

#include <cstddef>
#include <cstdint>

#include "modules/gannet/data/CTernAutoData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 22)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    image.GetData()[0] = 1;
    gannet::CTernAutoData parsed;
    parsed.SetDeviceType(SOMNIVALE_CEDAR);
    parsed.SetTotalSessionsCount(0xFFFF);
    parsed.SetRawData(image);
    (void)parsed.SortSessionFromDLD();
    (void)parsed.GetApparentSettingsCount();
    CArray<CMyOleDateTime> dates;
    bool guess = false;
    parsed.GetSettingsDatesArray(dates, guess);
    unsigned lo = 0, hi = 0;
    (void)parsed.GetSettingsMinMaxPressure(parsed.GetDownloadDateTime(), lo, hi, true);
    gannet::CTernAutoData copy(parsed);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    copy.Serialize(ar);
    ar.Close();
    return 0;
}
