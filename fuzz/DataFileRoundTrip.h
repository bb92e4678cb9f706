#pragma once
// What the data-file targets share: arbitrary bytes as the whole plain stream of a patient data
// file (".pat2"), the header and then the body into a module's own data object, as the program
// reads a download of that device. A damaged stream is refused with an archive exception; what
// is read is sorted as after a load and stored again, and the stored stream must read back into
// the same header and store again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "heron/data/DataFileFormat.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"

namespace fuzz {

template <class Data>
bool ReadDataFile(CMemFile& stream, int& code, CString& puid, Data& data) {
    try {
        const auto kind = heron::data::ReadDataFileContent(
            stream, []() -> std::unique_ptr<CFile> { return nullptr; }, code, puid, &data);
        return kind != heron::data::DataFileKind::Other && kind != heron::data::DataFileKind::LegacyUnopened;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

template <class Data>
std::vector<BYTE> StoreDataFile(int code, const CString& puid, Data& data) {
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        heron::data::StoreDataFileContent(ar, code, puid, data);
    }
    return stored.Data();
}

template <class Data>
int DataFileRoundTrip(const std::uint8_t* bytes, std::size_t size) {
    // Real files are tens of KiB; the program refuses anything near this.
    if (size > (1u << 22)) return 0;
    CMemFile stream(bytes, size);
    int code = -1;
    CString puid;
    Data read;
    if (!ReadDataFile(stream, code, puid, read)) return 0;
    (void)read.SortSessionFromDLD();
    const std::vector<BYTE> stored = StoreDataFile(code, puid, read);
    CMemFile again(stored);
    int codeAgain = -1;
    CString puidAgain;
    Data reread;
    if (!ReadDataFile(again, codeAgain, puidAgain, reread)) std::abort();
    if (codeAgain != code || puidAgain != puid) std::abort();
    if (StoreDataFile(codeAgain, puidAgain, reread) != stored) std::abort();
    return 0;
}

}  // namespace fuzz
