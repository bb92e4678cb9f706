#include "modules/kit/analysis/ReportOutput.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/PrintList.h"
#include "modules/kit/data/TextExport.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"

namespace modkit {

bool PrintItemStartsPage(int type, const CPDFOptions& options) {
    return options.PageBreak == 1 || (type >= PRINT_CALENDAR && type <= PRINT_FLOW_HR);
}

void PrintItemPageSize(int type, const CPDFOptions& options, double& width, double& height) {
    const bool landscape = type == PRINT_FLOW_HR || (type == PRINT_WAVEFORMS_G && options.WF_ORIENT == 1);
    width = PDFMmToPoint(landscape ? 297 : 210);
    height = PDFMmToPoint(landscape ? 210 : 297);
}

int WritePdfItems(CPDFDocument& doc, const CString& path, const PrintList& list, const CPDFOptions& options,
                  const PdfItemSteps& steps) {
    const bool saved = steps.periodRule == PdfPeriodRule::kSavedSelection;
    int lastMode = saved ? PrintList::MODE_MEMORIZED : PrintList::MODE_WHOLE;
    CMyOleDateTime lastFrom, lastTo;
    double y = 0;
    bool open = false;
    PRINT_ITEM_TYPE type{};
    CMyOleDateTime from, to;
    int mode = PrintList::MODE_NONE;
    for (int i = 0; list.GetItemToPrint(i, type, from, to, mode); ++i) {
        if (type == PRINT_FLOW_HR && steps.skip && steps.skip(type)) continue;
        const bool rangeDiffers = from != lastFrom || to != lastTo;
        const bool changes = saved ? mode >= 0 && (mode != lastMode || (mode > 0 && rangeDiffers))
                                   : mode > 0 && type != PRINT_FLOW_HR &&
                                         (mode != lastMode || (mode == PrintList::MODE_PERIOD && rangeDiffers));
        if (changes) {
            if (steps.selectPeriod) steps.selectPeriod(mode, from, to);
            lastMode = mode;
            lastFrom = from;
            lastTo = to;
        }
        double width = 0, height = 0;
        PrintItemPageSize(type, options, width, height);
        if (!open) {
            if (!doc.NewDocument(path, width, height)) return 0;
            open = true;
            y = 0;
        } else if (PrintItemStartsPage(type, options)) {
            doc.AddPages(width, height, 1);
            y = 0;
        }
        if (steps.bringForward) steps.bringForward(type);
        if (steps.exportItem) steps.exportItem(doc, y, type, from, to, mode);
    }
    return open ? 1 : 0;
}

CString SuggestedPdfName(const CString& lastName, const CString& firstName, const CString& selectionName,
                         const CString& kindText, PdfNameCut cutRule) {
    CString name = u"*.pdf";
    if (!lastName.IsEmpty()) {
        name = lastName;
        if (!firstName.IsEmpty()) name += u", " + firstName;
        if (!selectionName.IsEmpty()) name += u" - " + kindText + u" - " + selectionName;
        name += u".pdf";
    }
    if (cutRule == PdfNameCut::kRemove) {
        for (const char16_t c : {u'<', u'>', u':', u'/', u'\\', u'|'}) name.Remove(c);
        return name;
    }
    const int cut = name.FindOneOf(u"\\/:*?\"<>|");
    return cut < 0 ? name : name.Left(cut);
}

CString SuggestedTextName(const CString& lastName, const CString& firstName) {
    if (lastName.IsEmpty() && firstName.IsEmpty()) return u"*.txt";
    CString name = CString::Formatted(u"%s %s", lastName, firstName);
    name.Trim();
    return ProposedExportFileName(name);
}

bool OpenPdfFile(const CString& path, CString& error) {
    int status = 0;
    if (!platform::RunProgram({"xdg-open", platform::MapPath(path).ToUtf8()}, true, &status)) {
        error =
            CString::FromUtf8(std::string("The document viewer (xdg-open) cannot be started: ") + std::strerror(errno));
        return false;
    }
    if (status != 0) {
        error = CString::FromUtf8("The document viewer (xdg-open) could not open the document (exit status " +
                                  std::to_string(status) + ").");
        return false;
    }
    return true;
}

}  // namespace modkit
