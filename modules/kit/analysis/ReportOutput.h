#pragma once
// The road every report takes to paper: the PDF document built item by item from a print list
// (the pages of each item, the period each item asks for, the report that prints it), the names proposed for the PDF
// and text files, printing through the spooler and opening a written document with the desktop's viewer.

#include <functional>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/reports/PrintItem.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CPDFDocument;
class CPDFOptions;
class CQLDataPatient;
class PrintList;

namespace modkit {
// How an item's period is told from the one before. kScreenSelection: only modes 1 and 2 select,
// the first item compared with mode 1. kSavedSelection: the document starts from the nights
// selected before it (mode 0), an item of mode 0 after another period brings them back, and two
// items of mode 1 or of mode 2 differ by their range.
enum class PdfPeriodRule { kScreenSelection, kSavedSelection };

// What a view does for the item loop.
struct PdfItemSteps {
    PdfPeriodRule periodRule = PdfPeriodRule::kScreenSelection;
    // True for an item that cannot print now (the flow item without its buffer).
    std::function<bool(int type)> skip;
    // Mode 1: the nights selected on screen; mode 2: the nights from `from` to `to` (with
    // kSavedSelection also mode 0: the nights saved, and mode 1 from `from` to `to`).
    std::function<void(int mode, const CMyOleDateTime& from, const CMyOleDateTime& to)> selectPeriod;
    // The report of the item brought forward; its part written from y.
    std::function<void(int type)> bringForward;
    std::function<void(CPDFDocument& doc, double& y, int type, const CMyOleDateTime& from, const CMyOleDateTime& to,
                       int mode)>
        exportItem;
};

// Whether an item begins a page of its own: items 3 to 12 always, all with "PageBreak" on.
bool PrintItemStartsPage(int type, const CPDFOptions& options);
// Portrait A4, landscape for the flow item, and for the waveform overview when "WF_ORIENT" is 1;
// in points.
void PrintItemPageSize(int type, const CPDFOptions& options, double& width, double& height);

// The document at `path` from a print list (the template dialog's or the print caddy's). 0 when
// the document could not be begun; PDF failures are thrown (CPDFException*) as by the document.
int WritePdfItems(CPDFDocument& doc, const CString& path, const PrintList& list, const CPDFOptions& options,
                  const PdfItemSteps& steps);

// What becomes of the characters a file name cannot hold.
enum class PdfNameCut { kCutThere, kRemove };
// "Last, First[ - kind - selection].pdf", cut before the first character a file name cannot
// hold (or with < > : / \ | removed); "*.pdf" without a last name.
CString SuggestedPdfName(const CString& lastName, const CString& firstName, const CString& selectionName,
                         const CString& kindText, PdfNameCut cut = PdfNameCut::kCutThere);
// Whether the blanks around a missing name stay in the text file's name.
enum class TextNameBlanks { kTrim, kKeep };
// "Last First.txt" (or with the separator given), trimmed unless told, without < > : / \ |;
// "*.txt" without names.
CString SuggestedTextName(const CString& lastName, const CString& firstName, const char16_t* separator = u" ",
                          TextNameBlanks blanks = TextNameBlanks::kTrim);

// The written document handed to the desktop's viewer; false (and why) when it cannot start.
bool OpenPdfFile(const CString& path, CString& error);

// --- the print caddy's road (the Morvane views) ---

// An item of the caddy and its key in the [Caddie] section of the main settings file.
struct CaddyItemKey {
    PRINT_ITEM_TYPE type;
    const char16_t* key;
};
// The items in the keys' order, each selected unless its key holds 0 (a missing key selects).
CArray<STRUCT_PRINT_ITEM> ReadCaddyItems(const std::vector<CaddyItemKey>& keys);
// Each item's flag, 1 or 0, under its key; an item without a key is not written.
void WriteCaddyFlags(const CArray<STRUCT_PRINT_ITEM>& items, const std::vector<CaddyItemKey>& keys);
// Whether a printed item begins a page after the item printed before it: every one does, but the
// patient page and the notes page share one when one directly follows the other.
bool CaddyItemStartsPage(int previousType, int type);

// The caddy documents' settings: the protection asked (1 saved, 0 printed), the interface
// language, an empty grey bottom margin in the language font, and "last first " in the footer
// (nothing without a patient).
void SetCaddyDocumentLook(CPDFDocument& doc, int protect, LANGID language, const CString& font,
                          const CQLDataPatient* patient);

// What a view does for the caddy's document.
struct CaddySteps {
    // The report shown, brought back once the document is done (whatever happened), and the
    // switch to another.
    std::function<int()> currentReport;
    std::function<void(int report)> switchReport;
    // The report that prints an item; 0 for an item the view draws itself.
    std::function<int(int type)> reportOfItem;
    // The item written from y: the view's own pages, or the report brought forward.
    std::function<void(CPDFDocument& doc, double& y, int type)> exportItem;
    // The waveforms document: its report and the stretch it displays.
    int waveFormsReport = 0;
    std::function<void(CPDFDocument& doc, double& y)> exportDisplayedWaveForms;
    // How far the position moves after each item.
    double itemGap = 30;
};

// The document at `path`: the selected items in their order (or the displayed waveforms alone).
// 1 when it was written. 0 when it could not be begun (the document has said why) or a PDF error
// occurred: its message is shown and no file of it is left. Nothing is printed, opened or kept
// from a document that returned 0.
int WriteCaddyPdf(CPDFDocument& doc, const CString& path, const CArray<STRUCT_PRINT_ITEM>& items, bool waveFormsOnly,
                  const CaddySteps& steps);

}  // namespace modkit
