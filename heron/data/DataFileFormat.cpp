/*
 * Reads and writes the content of a device data file. The first value read through the scrambled
 * file decides the path: the current version continues in the same archive, the legacy marker
 * switches to a second file from openPlain, and anything else stops there.
 */
#include "heron/data/DataFileFormat.h"

#include "heron/data/PUIDListFormat.h"

namespace heron::data {
namespace {

// The 4096-byte buffer of the original's archives.
constexpr int kBufferSize = 4096;

// Locals take the values first, so an exception in either read leaves the caller's code and puid
// as they were.
void ReadFields(CArchive& ar, int& code, CString& puid, CPPCData* data) {
    int readCode = 0;
    CString readPuid;
    ar >> readCode >> readPuid;
    code = readCode;
    puid = readPuid;
    if (data) data->Serialize(ar);
}

}  // namespace

DataFileKind ReadDataFileContent(CFile& scrambled, const std::function<std::unique_ptr<CFile>()>& openPlain, int& code,
                                 CString& puid, CPPCData* data) {
    int version = 0;
    {
        CArchive ar(&scrambled, CArchive::load, kBufferSize);
        ar >> version;
        if (version == kDataFileVersion) {
            ReadFields(ar, code, puid, data);
            return DataFileKind::Current;
        }
        if (static_cast<DWORD>(version) != LegacyMarker()) return DataFileKind::Other;
    }
    std::unique_ptr<CFile> plain = openPlain ? openPlain() : nullptr;
    if (!plain) return DataFileKind::LegacyUnopened;
    CArchive ar(plain.get(), CArchive::load, kBufferSize);
    int first = 0;
    // Consumes the leading version value, so that the device code is next.
    ar >> first;
    ReadFields(ar, code, puid, data);
    return DataFileKind::Legacy;
}

void StoreDataFileContent(CArchive& ar, int code, const CString& puid, CPPCData& data) {
    ar << kDataFileVersion << code << puid;
    data.Serialize(ar);
}

}  // namespace heron::data
