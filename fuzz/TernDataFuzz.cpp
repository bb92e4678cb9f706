// Arbitrary bytes as a Tern-platform data file: the base part every module archives first (the
// download's dates, device, serial number, notes, counters, the raw image and the patient
// bytes). Refused with an archive exception or read; what is read must archive and read back
// the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "plover/tern/CTernBaseData.h"

namespace {

class FuzzData : public CTernBaseData {
public:
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
};

bool Same(FuzzData& a, FuzzData& b) {
    CByteArray rawA, rawB, patA, patB;
    a.GetRawData(rawA);
    b.GetRawData(rawB);
    a.GetInfosPat(patA);
    b.GetInfosPat(patB);
    return a.GetSerialNumber() == b.GetSerialNumber() && a.GetNotes() == b.GetNotes() &&
           a.GetSoftwareVersion() == b.GetSoftwareVersion() && a.GetDeviceType() == b.GetDeviceType() &&
           a.GetTotalSessionsCount() == b.GetTotalSessionsCount() && rawA.GetSize() == rawB.GetSize() &&
           patA.GetSize() == patB.GetSize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemFile file(data, size);
    FuzzData read;
    try {
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile copy;
    {
        CArchive out(&copy, CArchive::store);
        read.Serialize(out);
    }
    copy.SeekToBegin();
    FuzzData back;
    CArchive in(&copy, CArchive::load);
    back.Serialize(in);
    if (!Same(read, back)) std::abort();
    (void)read.IsSerializeVersionDeprecated();
    return 0;
}
