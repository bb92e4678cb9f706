#pragma once
// A PDF document being written: its pages and their sizes, the default page size, the
// language of its own texts, the night-calendar option, protection, and the margin texts that
// every page carries (header strings, provider block, confidentiality warning, footer, page
// numbers and the bottom-margin line).
//
// Pages are kept as drawings until Close, which adds the margin texts and page numbers to every
// page, writes the file and protects it; GotoPage can therefore return to any page. Every call
// may throw a CPDFException*.

#include <memory>
#include <optional>
#include <vector>

#include "common/base/CColor.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFPageSize.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CPDFDocument {
public:
    // The Japanese language, whose documents use "MS Mincho" instead of "Arial".
    static constexpr WORD kJapanese = 1041;

    // A document with the default page size (Letter when [UI] Units is "US", else A4); nothing
    // is open yet.
    CPDFDocument();
    // A document that was never closed leaves no file.
    ~CPDFDocument();
    CPDFDocument(const CPDFDocument&) = delete;
    CPDFDocument& operator=(const CPDFDocument&) = delete;

    // 1: written with the protection of the PDF options (when they protect at all); 0: without.
    void SetProtected(int on) { m_protected = on != 0; }
    // Until it is set, the language is the one the program last gave the library
    // (SetGraphicsNTRLanguage).
    void SetLanguage(WORD language) { m_language = language; }
    WORD GetLanguage() const;
    // The night-calendar option of the PDF options, as read by NewDocument.
    bool IsNightCalendarInBW() const { return m_nightCalendarBW; }

    // The bottom-margin line of every page. An empty text is the default footer (application
    // title and version); the font "Arial" and the size 8 stand for the PDF options' margin font
    // and size.
    void SetBMarginInfos(const CString& text, const CString& font, double size, int hAlign, int vAlign, int style,
                         const CColor& color);
    void SetHeaderString(const CString& left, const CString& middle, const CString& right);
    void SetFooterString(const CString& text) { m_footer = text; }
    void SetDefaultPageSize(double width, double height, double top = -1, double left = -1, double bottom = -1,
                            double right = -1);

    // Opens the file with the default (or the given) page size and begins page 1. 1 on success;
    // 0 after an error box of its own.
    int NewDocument(const CString& path);
    int NewDocument(const CString& path, const CPDFPageSize& size);
    int NewDocument(const CString& path, double width, double height, double top = -1, double left = -1,
                    double bottom = -1, double right = -1);

    // Page 1 exists from NewDocument on and every page gets its margin texts at Close: nothing
    // is left to do here.
    void FirstPage() {}
    // Append `count` pages and make the last one current; the page count.
    int AddPages(const CPDFPageSize& size, int count);
    int AddPages(int count);
    int AddPages(double width, double height, int count, double top = -1, double left = -1, double bottom = -1,
                 double right = -1);
    // Strokes an open path, then resumes the page, appending default-size pages up to it when it
    // lies beyond the last one.
    void GotoPage(int page);
    int GetCurrentPage() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // Page -1 is the current page; a page outside the document gives the default size.
    void GetPageSize(int page, CPDFPageSize& size) const;
    // Null when no document is open.
    CPDF* GetPDFAPI() const { return m_pdf.get(); }

    // Margin texts and page numbers on every page, then the file is written and protected.
    void Close();

private:
    struct MarginLine {
        CString text, font = u"Arial";
        double size = 8;
        int hAlign = 0, vAlign = 3, style = 2;
        CColor color{BC_GRAY77, CS_RGB};
    };

    void DrawMargins(int page);
    CString TextFont() const;

    std::unique_ptr<CPDF> m_pdf;
    std::vector<CPDFPageSize> m_pages;
    CPDFPageSize m_default;
    std::optional<WORD> m_language;
    bool m_nightCalendarBW = false;
    bool m_protected = false;
    std::optional<CPDFOptions> m_options;  // as read by NewDocument
    CString m_headerLeft, m_headerMiddle, m_headerRight, m_footer;
    MarginLine m_bottom;
};
