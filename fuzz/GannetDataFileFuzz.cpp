// Arbitrary bytes as the whole plain stream of an auto-CPAP data file (".pat2"): the header, then
// the body into the module's own data object, as the program reads a download of that device.
// A damaged stream is refused with an archive exception; what is read is sorted as after a
// load, stored again, and the stored stream must read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "heron/data/DataFileFormat.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

namespace {

bool Read(CMemFile& stream, int& code, CString& puid, gannet::CTernAutoData& data) {
    try {
        const auto kind = heron::data::ReadDataFileContent(
            stream, []() -> std::unique_ptr<CFile> { return nullptr; }, code, puid, &data);
        return kind != heron::data::DataFileKind::Other && kind != heron::data::DataFileKind::LegacyUnopened;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Real files are tens of KiB; the program refuses anything near this.
    if (size > (1u << 22)) return 0;
    CMemFile stream(data, size);
    int code = -1;
    CString puid;
    gannet::CTernAutoData read;
    if (!Read(stream, code, puid, read)) return 0;
    (void)read.SortSessionFromDLD();
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        heron::data::StoreDataFileContent(ar, code, puid, read);
    }
    CMemFile again(stored.Data());
    int codeAgain = -1;
    CString puidAgain;
    gannet::CTernAutoData reread;
    if (!Read(again, codeAgain, puidAgain, reread)) std::abort();
    if (codeAgain != code || puidAgain != puid) std::abort();
    return 0;
}
