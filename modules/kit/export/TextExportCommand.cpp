/*
 * Turns the data object's table into a text file: the save dialog supplies the path, the writer
 * builds the text and reports a failure itself, and the done message follows a full write.
 */
#include "modules/kit/export/TextExportCommand.h"

#include "modules/kit/data/TextExport.h"
#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/CPPCData.h"

namespace modkit {

namespace {
constexpr UINT kTextTextFile = 2048;
constexpr UINT kTextOperationDone = 2348;
}  // namespace

bool SaveTextExport(CPPCData& data, const CString& patientReference, CWnd* parent) {
    CString filter;
    filter.LoadString(kTextTextFile);
    filter += u" (*.txt)|*.txt||";
    const CString name = ProposedExportFileName(patientReference);
    CFileDialog dialog(FALSE, u"txt", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, parent);
    if (dialog.DoModal() != IDOK) return false;

    if (!WriteTextExport(data, dialog.GetPathName())) return false;
    AfxMessageBox(kTextOperationDone);
    return true;
}

bool WriteTextExport(CPPCData& data, const CString& path) {
    CWaitCursor wait;
    CString text;
    // The whole text is built in memory before the file is written.
    data.ASCIIExport(text);
    CFileException error;
    try {
        if (!WriteUtf16TextFile(path, text, &error)) {
            error.ReportError();
            return false;
        }
    } catch (CFileException* e) {
        // The framework throws this exception by pointer, so the handler must release it with
        // Delete, after the report.
        e->ReportError();
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace modkit
