/*
 * Converts the identifier registry between its plain bytes and a list of identities. Parsing
 * checks the sum first, then the list version and the count, and lets each CPUIDIdentity load
 * itself. Storing leaves out the sum byte, so its output parses only after the caller has added
 * it.
 */
#include "heron/data/PUIDListFormat.h"

#include "common/base/CEncodedFile.h"
#include "platform/core/CFile.h"

namespace heron::data {

DWORD LegacyMarker() {
    // Zero XOR the mask is the mask itself. With a mask of 0x5A the bytes read 5B 5A 5A 5A, lowest
    // first, which gives 0x5A5A5A5B.
    const BYTE mask = CEncodedFile::GetMask();
    // The plain bytes 1, 0, 0, 0 as the scrambled-file class reads them.
    return static_cast<DWORD>(static_cast<BYTE>(1 ^ mask)) | static_cast<DWORD>(mask) << 8 |
           static_cast<DWORD>(mask) << 16 | static_cast<DWORD>(mask) << 24;
}

bool PUIDListSumMatches(const std::vector<BYTE>& bytes) {
    if (bytes.empty()) return false;
    BYTE sum = 0;
    // The BYTE sum wraps: 200 and 100 make 300, kept as 44, so 200, 100, 44 passes. A single byte
    // passes only when it is 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    return sum == bytes.back();
}

PUIDListRead ParsePUIDList(const std::vector<BYTE>& bytes, std::vector<CPUIDIdentity>& list, int& version) {
    if (!PUIDListSumMatches(bytes)) return PUIDListRead::BadSum;
    std::vector<CPUIDIdentity> read;
    try {
        // The sum byte is left out, so the archive cannot read it as content. The sum test has
        // already refused an empty vector, so size() - 1 cannot wrap.
        CMemFile file(bytes.data(), bytes.size() - 1);
        CArchive ar(&file, CArchive::load);
        ar >> version;
        if (static_cast<DWORD>(version) == LegacyMarker()) return PUIDListRead::OldFormat;
        if (version != kPUIDListVersion) return PUIDListRead::OtherVersion;
        int count = 0;
        ar >> count;
        if (count < 0 || count > kMaxIdentities) AfxThrowArchiveException(CArchiveException::badIndex);
        for (int i = 0; i < count; ++i) {
            CPUIDIdentity identity;
            identity.Serialize(ar);
            // Tested before push_back, because the copy in the list does not carry the stored
            // version. The identities read so far are kept and the result is still Loaded.
            if (identity.GetStoredVersion() != 1 && identity.GetStoredVersion() != 2) break;
            read.push_back(identity);
        }
    } catch (CException* e) {
        e->Delete();
        return PUIDListRead::Damaged;
    }
    list = std::move(read);
    return PUIDListRead::Loaded;
}

void StorePUIDList(CArchive& ar, std::vector<CPUIDIdentity>& list) {
    ar << kPUIDListVersion << static_cast<int>(list.size());
    for (CPUIDIdentity& identity : list) identity.Serialize(ar);
}

}  // namespace heron::data
