/*
 * Holds the parts of the technician tools that need no template: the check a settings-stack
 * descriptor must pass before its entries are read, and the memory copy, which reads a chosen
 * file, asks the device for its memory size and shows both figures.
 */
#include "modules/kit/device/TechnicianTools.h"

#include <vector>

#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace modkit {

namespace {

constexpr const char16_t* kMemoryFileExtension = u"RAM";
constexpr const char16_t* kMemoryFileName = u"RAWdata.RAM";
constexpr const char16_t* kMemoryFileFilter = u"RAM files (*.RAM)|*.RAM||";
constexpr const char16_t* kMemoryCopyDone =
    u"%s: %llu bytes read.\nThe device's memory: %u words.\nNothing was written to the device.";
constexpr UINT kReadChunk = 65536;

}  // namespace

// Sizes are compared in bytes, two a word: for 26-byte entries, 13 words fit exactly, while 16
// words (32 bytes) fit only with `longerEntries`. `newest` is an index, so 20 entries allow 0 to
// 19.
bool StackDescriptorFits(int address, int entryCount, int entryWords, int newest, int entryBytes, bool longerEntries) {
    const bool size = longerEntries ? entryWords * 2 >= entryBytes && entryWords <= 0xFF : entryWords * 2 == entryBytes;
    return entryCount > 0 && entryCount <= 0xFF && size && newest >= 0 && newest < entryCount && address >= 0;
}

void CopyMemoryFile(const ToolHost& host, const std::function<UINT()>& readMemorySize, const CString& caption) {
    CFileDialog dialog(TRUE, kMemoryFileExtension, kMemoryFileName,
                       OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kMemoryFileFilter, host.parent);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    // The file is read through to its end; its bytes are not kept, as nothing is done with them.
    ULONGLONG bytes = 0;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        // A file that cannot be opened does not end the copy: the device is still asked and the
        // box shows 0 bytes.
        error.ReportError();
    } else {
        try {
            std::vector<BYTE> chunk(kReadChunk);
            for (UINT got = 0; (got = file.Read(chunk.data(), kReadChunk)) > 0;) bytes += got;
        } catch (CFileException* e) {
            e->ReportError();
            e->Delete();
            bytes = 0;
        }
        // Abort closes the file without throwing, so it suits the path after a read error as well.
        file.Abort();
    }

    UINT size = 0;
    bool read = false;
    host.runPaused([&] {
        size = readMemorySize();
        read = true;
    });
    // Still false when the pause failed or the read broke off; no size is shown then.
    if (!read) return;
    CString text;
    text.Format(kMemoryCopyDone, dialog.GetFileName().GetString(), static_cast<unsigned long long>(bytes), size);
    host.parent->MessageBox(text, caption, MB_OK);
}

}  // namespace modkit
