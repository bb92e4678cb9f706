/*
 * Builds PDF documents from lists of report items, proposes file names, opens a finished document
 * and keeps the caddy's choices in the profile. Two loops write the pages: WritePdfItems takes its
 * items from a PrintList and picks periods and page sizes, while WriteCaddyPdf takes flagged items
 * from an array and switches the view's reports. Both reach the view through optional callbacks
 * and pass one vertical position y from item to item, set back to 0 on a new page. WriteCaddyPdf
 * closes its document and handles PDF errors itself; WritePdfItems leaves both to its caller.
 */
#include "modules/kit/analysis/ReportOutput.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/base/CColor.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/PrintList.h"
#include "modules/kit/data/TextExport.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace modkit {

bool PrintItemStartsPage(int type, const CPDFOptions& options) {
    // The range test relies on the order of the enumeration, so a type inserted between
    // PRINT_CALENDAR and PRINT_FLOW_HR takes a page of its own too.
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
        // A skipped item leaves the loop before the document is begun, so a list with nothing else
        // begins no document and returns 0.
        if (type == PRINT_FLOW_HR && steps.skip && steps.skip(type)) continue;
        const bool rangeDiffers = from != lastFrom || to != lastTo;
        // Under the screen rule, modes 1, 2, 2 with one range, then 1 call selectPeriod twice: at
        // the first 2 and at the last 1. The opening mode 1 equals the starting lastMode, and the
        // flow item never changes the period.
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
        // The size takes effect only when this item opens the document or begins a page; otherwise
        // the item goes on at y on the current page.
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
        // The star is not in this set, so the "*.pdf" pattern comes through unchanged.
        for (const char16_t c : {u'<', u'>', u':', u'/', u'\\', u'|'}) name.Remove(c);
        return name;
    }
    const int cut = name.FindOneOf(u"\\/:*?\"<>|");
    return cut < 0 ? name : name.Left(cut);
}

CString SuggestedTextName(const CString& lastName, const CString& firstName, const char16_t* separator,
                          TextNameBlanks blanks) {
    if (lastName.IsEmpty() && firstName.IsEmpty()) return u"*.txt";
    CString name = lastName + separator + firstName;
    // With one name missing, the blank separator would be left at an end: " Ann" becomes "Ann".
    if (blanks == TextNameBlanks::kTrim) name.Trim();
    return ProposedExportFileName(name);
}

bool OpenPdfFile(const CString& path, CString& error) {
    int status = 0;
    // A failure to start is explained from errno, a viewer that ran and failed from its exit
    // status.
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

namespace {
constexpr const char16_t* kCaddieSection = u"Caddie";
}  // namespace

CArray<STRUCT_PRINT_ITEM> ReadCaddyItems(const std::vector<CaddyItemKey>& keys) {
    const CWinAppProfile profile;
    CArray<STRUCT_PRINT_ITEM> items;
    for (const CaddyItemKey& key : keys)
        items.Add({key.type, profile.GetProfileInt(kCaddieSection, key.key, 1) != 0 ? 1 : 0, CString()});
    return items;
}

void WriteCaddyFlags(const CArray<STRUCT_PRINT_ITEM>& items, const std::vector<CaddyItemKey>& keys) {
    // One replacement of the file: a crash leaves the list as it was or as chosen, never mixed.
    platform::EditProfileFile(GetProfileFile(), [&](platform::ProfileDocument& file) {
        // Items are matched to keys by type, not by position, so the two lists may differ in
        // order.
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            for (const CaddyItemKey& key : keys)
                if (key.type == items[i].type) file.Write(kCaddieSection, key.key, items[i].flag ? u"1" : u"0");
    });
}

bool CaddyItemStartsPage(int previousType, int type) {
    const auto ownPage = [](int t) { return t == PRINT_INFO || t == PRINT_NOTES; };
    // Info then notes gives false and the two share a page; info then info gives true, since the
    // types are the same.
    return !(ownPage(previousType) && ownPage(type) && previousType != type);
}

void SetCaddyDocumentLook(CPDFDocument& doc, int protect, LANGID language, const CString& font,
                          const CQLDataPatient* patient) {
    doc.SetProtected(protect);
    doc.SetLanguage(language);
    doc.SetBMarginInfos(CString(), font, 8, 2, 3, 2, CColor(BC_GRAY77, CS_RGB));
    if (patient)
        doc.SetFooterString(patient->m_PatientInfo.m_sLastName + u" " + patient->m_PatientInfo.m_sFirstName + u" ");
}

int WriteCaddyPdf(CPDFDocument& doc, const CString& path, const CArray<STRUCT_PRINT_ITEM>& items, bool waveFormsOnly,
                  const CaddySteps& steps) {
    const int shown = steps.currentReport ? steps.currentReport() : 0;
    // Without currentReport the report shown cannot be known, so switchReport is called with 0;
    // with it, the switch is left out when that report is already back.
    const auto restore = [&] {
        if (steps.switchReport && (!steps.currentReport || steps.currentReport() != shown)) steps.switchReport(shown);
    };
    bool closing = false;
    try {
        if (!doc.NewDocument(path)) {
            restore();
            return 0;
        }
        double y = 0;
        if (waveFormsOnly) {
            if (steps.switchReport) steps.switchReport(steps.waveFormsReport);
            if (steps.exportDisplayedWaveForms) steps.exportDisplayedWaveForms(doc, y);
        } else {
            int previous = 0;
            for (INT_PTR i = 0; i < items.GetSize(); ++i) {
                const STRUCT_PRINT_ITEM& item = items[i];
                if (!item.flag) continue;
                // previous stays 0 until an item is written, and unflagged items do not change it,
                // so info and notes still share a page when an unselected item lies between them.
                if (previous == 0) {
                    doc.FirstPage();
                } else if (CaddyItemStartsPage(previous, item.type)) {
                    doc.AddPages(1);
                    y = 0;
                }
                const int report = steps.reportOfItem ? steps.reportOfItem(item.type) : 0;
                if (report != 0 && steps.switchReport) steps.switchReport(report);
                if (steps.exportItem) steps.exportItem(doc, y, item.type);
                // The gap matters when the next item stays on the page: info ending at 200 puts
                // notes at 230 with the default 30.
                y += steps.itemGap;
                previous = item.type;
            }
        }
        // Set before Close, so that a failure inside it counts as one that may have left a partial
        // file.
        closing = true;
        doc.Close();
    } catch (CPDFException* e) {
        // A document that failed before it was closed never reached the disk; one that failed
        // while being written must not stay half written.
        if (closing) platform::RemoveFile(path);
        restore();
        // The message is read before Delete gives up the exception.
        AfxMessageBox(e->GetErrMsg(), MB_ICONERROR);
        e->Delete();
        return 0;
    }
    restore();
    return 1;
}

}  // namespace modkit
