/*
 * Prints through a temporary file in three steps, each of which ends the job when it fails: make
 * the file, let the caller fill it, hand it to the spooler.
 */
#include "modules/kit/reports/TemporaryPdfPrint.h"

#include "common/reports/CPDFPrintFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"

namespace modkit {

bool TemporaryPdfPrint::Print(const CString& prefix, const std::function<bool(const CString& path)>& write,
                              bool pdfOffered) {
    CPDFPrintFile file(prefix);
    if (!file.IsValid()) {
        AfxMessageBox(file.GetErrMsg(), MB_ICONERROR);
        return false;
    }
    // The file goes with `file` when nothing is printed.
    if (!write(file.GetPath())) return false;
    if (!file.Print()) {
        CString text = file.GetErrMsg();
        // Added only when the missing printer is the cause; other spooler failures show their own
        // text alone.
        if (file.IsNoPrinter() && pdfOffered) text += u"\nThe PDF button writes the same document to a file.";
        AfxMessageBox(text, MB_ICONERROR);
        return false;
    }
    return true;
}

}  // namespace modkit
