#pragma once
// The road every report takes to paper: the PDF document built item by item from a print list
// (the pages of each item, the period each item asks for, the report that prints it), the names proposed for the PDF
// and text files, printing through the spooler and opening a written document with the desktop's viewer.

#include <functional>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"

class CPDFDocument;
class CPDFOptions;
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
// "Last First.txt" trimmed, without < > : / \ |; "*.txt" without names.
CString SuggestedTextName(const CString& lastName, const CString& firstName);

// The written document handed to the desktop's viewer; false (and why) when it cannot start.
bool OpenPdfFile(const CString& path, CString& error);

}  // namespace modkit
