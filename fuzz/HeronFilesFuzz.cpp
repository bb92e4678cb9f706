// The readers of the program's own files from fuzzed bytes: the identifier registry's list
// (first byte even) and the data file's header and body (first byte odd). A failure must be an
// archive exception or a refusal, never a crash, a huge allocation or a list half taken; a list
// that loads must store and load again unchanged.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "heron/data/DataFileFormat.h"
#include "heron/data/PUIDListFormat.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

namespace {

// A data object whose body is a text, a counted run of numbers and a date, read as the modules
// read theirs.
class FuzzData : public CPPCData {
public:
    void GetInfosPat(CByteArray&) override {}
    void SetRawData(const CByteArray&) override {}
    int GetRawData(CByteArray&) override { return 0; }
    CString GetSerialNumber() override { return m_serial; }
    void SetSerialNumber(CString s) override { m_serial = s; }
    DeviceType GetDeviceType() override { return DEVICE_TYPE_NONE; }
    void SetDeviceType(DeviceType) override {}
    CMyOleDateTime GetDownloadDateTime() override { return m_date; }
    void ASCIIExport(CString&) override {}
    int GetSessionCount() override { return 0; }
    int GetSettingsCount() override { return 0; }
    int GetApparentSettingsCount() override { return 0; }
    void SetComplianceDuration(const CMyOleDateTimeSpan&) override {}
    unsigned int GetTotalSessionsCount() override { return 0; }
    CPPCSession* GetSession(int) override { return nullptr; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        int count = 0;
        ar >> m_serial >> count;
        ar.RequireBytes(static_cast<ULONGLONG>(count), 4);
        m_values.resize(static_cast<std::size_t>(count));
        for (int& v : m_values) ar >> v;
        ar >> m_date;
    }
    int SortSessionFromDLD() override { return 0; }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }

private:
    CString m_serial;
    std::vector<int> m_values;
    CMyOleDateTime m_date;
};

void FuzzList(const std::vector<BYTE>& bytes) {
    std::vector<CPUIDIdentity> list;
    int version = 0;
    if (heron::data::ParsePUIDList(bytes, list, version) != heron::data::PUIDListRead::Loaded) {
        if (!list.empty()) std::abort();  // a refused file must leave the list alone
        return;
    }
    if (list.size() > static_cast<std::size_t>(heron::data::kMaxIdentities)) std::abort();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        heron::data::StorePUIDList(ar, list);
    }
    std::vector<BYTE> again = out.Data();
    BYTE sum = 0;
    for (BYTE b : again) sum = static_cast<BYTE>(sum + b);
    again.push_back(sum);
    std::vector<CPUIDIdentity> reread;
    if (heron::data::ParsePUIDList(again, reread, version) != heron::data::PUIDListRead::Loaded) std::abort();
    if (reread.size() != list.size()) std::abort();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (reread[i].GetPUID() != list[i].GetPUID() || reread[i].GetSerialNumber() != list[i].GetSerialNumber() ||
            reread[i].GetDeviceType() != list[i].GetDeviceType())
            std::abort();
}

void FuzzDataFile(const std::vector<BYTE>& bytes) {
    // The fuzzed bytes are the plain stream; the stored file, read unscrambled, is their
    // scrambled form.
    std::vector<BYTE> stored = bytes;
    for (BYTE& b : stored) b ^= CEncodedFile::GetMask();
    CMemFile plainStream(bytes);
    int code = -1;
    CString puid;
    FuzzData data;
    try {
        heron::data::ReadDataFileContent(
            plainStream, [&]() -> std::unique_ptr<CFile> { return std::make_unique<CMemFile>(stored); }, code, puid,
            &data);
    } catch (CException* e) {
        e->Delete();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<BYTE> bytes(data + 1, data + size);
    if (data[0] & 1)
        FuzzDataFile(bytes);
    else
        FuzzList(bytes);
    return 0;
}
