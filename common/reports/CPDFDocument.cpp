/*
 * Builds a PDF report page by page and writes it out at the end. NewDocument starts the kit's
 * document with page 1, AddPages and GotoPage move through the pages while callers draw through
 * GetPDFAPI, and Close goes back over each page with DrawMargins before the kit writes the file.
 * m_pages runs parallel to the kit's pages, entry 0 for page 1, and an empty m_pdf means that no
 * document is open. The options are copied at NewDocument, so Close works with the same settings
 * even if the shared ones change meanwhile.
 */
#include "common/reports/CPDFDocument.h"

#include <cstdio>
#include <random>
#include <string>

#include "common/base/CommonLibrary.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"

namespace {

constexpr UINT IDS_VERSION = 2485;             // "Version "
constexpr UINT IDS_CONFIDENTIAL = 2288;        // "Warning : This document contains medical information ..."
constexpr UINT IDS_SECURITY_NOT_FOUND = 2683;  // "Security settings cannot be found. ..."
constexpr UINT IDS_ILLEGAL_CHARACTER = 2772;   // "Illegal character"
constexpr UINT IDS_APPLICATION_TITLE = 57344;
constexpr const char16_t* kVersion = u"2.9.0";
constexpr const char16_t* kDefaultLogo = u"default.jpg";
constexpr UINT kErrorIcon = 0x10;  // the message box's error icon (MB_ICONERROR)
// The profile's buffers for [Provider] and [UI] values hold 98 characters.
constexpr DWORD kProfileBuffer = 99;

CString ApplicationAndVersion() {
    return LoadText(IDS_APPLICATION_TITLE) + u" " + LoadText(IDS_VERSION) + kVersion;
}

CString ProfileText(const char16_t* section, const char16_t* key, const char16_t* fallback) {
    const CString file = GetProfileFile();
    if (file.IsEmpty()) return fallback;
    char16_t buffer[kProfileBuffer];
    GetPrivateProfileString(section, key, fallback, buffer, kProfileBuffer, file);
    return buffer;
}

platform::pdf::OpenMode OpenMode(int zoom) {
    switch (zoom) {
        case 1:
            return platform::pdf::OpenMode::FitPage;
        case 2:
            return platform::pdf::OpenMode::FitWidth;
        // ZOOM comes from the options file without a range check, so 0 and each value other than 1
        // and 2 land here.
        default:
            return platform::pdf::OpenMode::ActualSize;
    }
}

// Nobody needs to lift the restrictions of a protected document, so each one gets an owner
// password of its own that is never kept.
std::string RandomOwnerPassword() {
    std::random_device random;
    std::string out;
    static const char kHex[] = "0123456789abcdef";
    // The mask keeps the low four bits, so the index stays within 0 to 15; 32 digits of four bits
    // give 128 random bits.
    for (int i = 0; i < 32; ++i) out += kHex[random() & 0xF];
    return out;
}

void ShowError(const CString& text) {
    CPDFException(text).ReportError(kErrorIcon);
}

}  // namespace

CPDFDocument::CPDFDocument() {
    if (ProfileText(u"UI", u"Units", u"") == u"US")
        m_default = CPDFPageSize(CPDFPageSize::kLetterWidth, CPDFPageSize::kLetterHeight);
}

CPDFDocument::~CPDFDocument() = default;

void CPDFDocument::SetBMarginInfos(const CString& text, const CString& font, double size, int hAlign, int vAlign,
                                   int style, const CColor& color) {
    // Only stored here; DrawMargins fills in the empty text and the default font and size during
    // Close, so the last call before Close decides the line of every page.
    m_bottom = MarginLine{text, font, size, hAlign, vAlign, style, color};
}

void CPDFDocument::SetHeaderString(const CString& left, const CString& middle, const CString& right) {
    m_headerLeft = left;
    m_headerMiddle = middle;
    m_headerRight = right;
}

void CPDFDocument::SetDefaultPageSize(double width, double height, double top, double left, double bottom,
                                      double right) {
    m_default = CPDFPageSize(width, height, top, left, bottom, right);
}

int CPDFDocument::NewDocument(const CString& path) {
    return NewDocument(path, m_default);
}

int CPDFDocument::NewDocument(const CString& path, double width, double height, double top, double left, double bottom,
                              double right) {
    return NewDocument(path, CPDFPageSize(width, height, top, left, bottom, right));
}

int CPDFDocument::NewDocument(const CString& path, const CPDFPageSize& size) {
    // The original's PDF library took "&" for a part of its option lists.
    if (path.Find(u'&') >= 0) {
        ShowError(LoadText(IDS_ILLEGAL_CHARACTER) + u"\n" + path);
        return 0;
    }
    m_options = GetPDFOptions();
    m_nightCalendarBW = m_options->NC_BW == 1;
    // Kept in a local until page 1 has begun: after a failure m_pdf and m_pages still describe
    // whatever was open before.
    auto pdf = std::make_unique<CPDF>();
    try {
        platform::pdf::DocumentInfo info;
        info.creator = ApplicationAndVersion().str();
        info.pdfVersion = m_options->COMPAT.ToUtf8();
        info.openMode = OpenMode(m_options->ZOOM);
        pdf->begin_document(platform::MapPath(path).ToUtf8(), info);
        pdf->begin_page(size.GetWidth(), size.GetHeight());
    } catch (CPDFException* e) {
        ShowError(e->GetErrMsg());
        e->Delete();
        return 0;
    }
    m_pdf = std::move(pdf);
    m_pages.assign(1, size);
    return 1;
}

int CPDFDocument::AddPages(const CPDFPageSize& size, int count) {
    if (!m_pdf) return 0;
    for (int i = 0; i < count; ++i) {
        // The kit's page comes first: if begin_page throws, m_pages has no entry for a page that
        // was not begun.
        m_pdf->begin_page(size.GetWidth(), size.GetHeight());
        m_pages.push_back(size);
    }
    return GetPageCount();
}

int CPDFDocument::AddPages(int count) {
    return AddPages(m_default, count);
}

int CPDFDocument::AddPages(double width, double height, int count, double top, double left, double bottom,
                           double right) {
    return AddPages(CPDFPageSize(width, height, top, left, bottom, right), count);
}

void CPDFDocument::GotoPage(int page) {
    if (!m_pdf || page == GetCurrentPage()) return;
    // An open path belongs to the page being left, so it is drawn before the switch. A call for
    // the current page returns above and leaves its path open.
    if (m_pdf->has_path()) m_pdf->stroke();
    // With 3 pages, GotoPage(5) appends two default-size pages and ends on page 5, since the last
    // page begun is the current one.
    if (page > GetPageCount())
        AddPages(page - GetPageCount());
    else
        m_pdf->resume_page(page);
}

int CPDFDocument::GetCurrentPage() const {
    return m_pdf ? m_pdf->current_page() : 0;
}

void CPDFDocument::GetPageSize(int page, CPDFPageSize& size) const {
    if (page == -1) page = GetCurrentPage();
    // Pages count from 1 and entries from 0. With no document open, -1 becomes page 0, which is
    // out of range and gives the default size.
    size = page >= 1 && page <= GetPageCount() ? m_pages[static_cast<std::size_t>(page - 1)] : m_default;
}

WORD CPDFDocument::GetLanguage() const {
    return m_language ? *m_language : GetGraphicsNTRLanguage();
}

CString CPDFDocument::TextFont() const {
    return GetLanguage() == kJapanese ? CString(u"MS Mincho") : CString(u"Arial");
}

// Needs an open document, the options from NewDocument and a page from 1 to the page count; none
// of this is checked, as the loop in Close supplies it.
void CPDFDocument::DrawMargins(int page) {
    CPDF& pdf = *m_pdf;
    const CPDFPageSize& size = m_pages[static_cast<std::size_t>(page - 1)];
    pdf.resume_page(page);
    const double w = size.GetWidth(), h = size.GetHeight();
    const double left = size.GetLMargin(), right = w - size.GetRMargin();
    const double top = h - size.GetBMargin();  // the bottom margin's top edge
    const CColor grey(BC_GRAY77, CS_RGB);
    const CString font = TextFont();

    // Header strings inside the top margin.
    CPDFTxtBox header(&pdf, font, 7, grey, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    header.Draw(m_headerLeft, left, 0, right, size.GetTMargin());
    header.SetHAlign(TXT_ALIGN_CENTER);
    header.Draw(m_headerMiddle, left, 0, right, size.GetTMargin());
    header.SetHAlign(TXT_ALIGN_RIGHT);
    header.Draw(m_headerRight, left, 0, right, size.GetTMargin());

    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    pdf.SetColor(u"stroke", grey);
    pdf.MoveTo(left, top);
    pdf.LineTo(right, top);
    pdf.stroke();

    // The bottom margin, from its foot up: the bottom-margin line, the footer and page numbers,
    // the confidentiality warning; the provider's logo at the left and its name and text above.
    // Rows that the margin has no room for are left out.
    const double lineTop = h - 16, footerTop = h - 28, warningTop = h - 40;
    // On a page 842 points high the rows start at 826, 814 and 802, and the lowest ends at 838.
    // textLeft moves right only once a logo is drawn, so without one the rows use the full width.
    double textLeft = left;
    const CString logo = ProfileText(u"Provider", u"LogoFile", kDefaultLogo);
    const CString logoPath = logo.Left(1) == u"/" ? logo : platform::ProgramFolder() + logo;
    if (!logo.IsEmpty() && top + 14 <= h - 4 && platform::Exists(logoPath)) {
        try {
            const int image = pdf.LoadImageW(u"auto", logoPath, u"");
            // The check above needs a bottom margin of at least 18 points, so the side is never
            // under 10: a margin of 30 gives 30 - 8 = 22, one of 48 or more gives the full 40.
            const double side = std::min(40.0, h - 4 - (top + 4));
            // The smaller ratio keeps the whole image in the square: 200 x 100 at side 40 scales
            // by 0.2 to 40 x 20, and the box's top is set so that the image rests 4 points above
            // the page's foot.
            const double scale = std::min(side / pdf.image_width(image), side / pdf.image_height(image));
            pdf.fit_image(image, {left, h - 4 - pdf.image_height(image) * scale, left + side, h - 4});
            pdf.close_image(image);
            textLeft = left + side + 8;
        } catch (CPDFException* e) {
            e->Delete();  // a logo that cannot be read is left out, not the document
        }
    }
    // Works out to a bottom margin of at least 54 points; the warning below needs 42, while the
    // footer and the last line are drawn whatever the margin.
    if (top + 14 <= warningTop) {
        CPDFTxtBox provider(&pdf, font, 8, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        provider.SetFontStyle(TXT_FONT_BOLD);  // the Japanese face draws it normal
        provider.Draw(ProfileText(u"Provider", u"Name", u""), textLeft, top + 4, right, top + 14);
        provider.SetFontStyle(TXT_FONT_NORMAL);
        provider.Draw(ProfileText(u"Provider", u"FreeText", u""), textLeft, top + 14, right, warningTop - 2);
    }
    if (top + 2 <= warningTop) {
        CPDFTxtBox warning(&pdf, font, 7, grey, TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
        warning.SetFontStyle(TXT_FONT_ITALIC);
        warning.Draw(LoadText(IDS_CONFIDENTIAL), textLeft, warningTop, right, footerTop, PDF_TXT_FIT_BOX);
    }
    CPDFTxtBox footer(&pdf, font, 7, grey, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    footer.Draw(m_footer, textLeft, footerTop, right, lineTop);
    char numbers[32];
    // The total is final here, because Close draws the margins after the last page was added; page
    // 3 of 12 reads "3 / 12".
    std::snprintf(numbers, sizeof numbers, "%d / %d", page, GetPageCount());
    footer.SetHAlign(TXT_ALIGN_RIGHT);
    footer.Draw(CString(numbers), textLeft, footerTop, right, lineTop);

    MarginLine line = m_bottom;
    if (line.text.IsEmpty()) line.text = ApplicationAndVersion();
    if (line.font.CompareNoCase(u"Arial") == 0) line.font = m_options->MARGIN_FONT;
    if (line.size == 8) line.size = m_options->MARGIN_SIZE;
    CPDFTxtBox bottom(&pdf, line.font, line.size, line.color, line.hAlign, line.vAlign);
    bottom.SetFontStyle(line.style);
    bottom.Draw(line.text, textLeft, lineTop, right, h - 4, PDF_TXT_FIT_BOX);
}

void CPDFDocument::Close() {
    if (!m_pdf) return;
    // IsProtected is false in this case and the code below would write the file unprotected, so it
    // is caught first.
    if (m_protected && m_options->ENCRYPT == 1 && m_options->GetPassword().IsEmpty()) {
        // Protection was asked for and there is no password to give it: no report rather than
        // one that anybody can open. The file of that name, if any, stays as it was.
        m_pdf.reset();
        m_pages.clear();
        CString message = LoadText(IDS_SECURITY_NOT_FOUND);
        const int lineEnd = message.Find(u'\n');
        if (lineEnd >= 0) message = message.Left(lineEnd);
        throw new CPDFException(message);
    }
    try {
        for (int page = 1; page <= GetPageCount(); ++page) DrawMargins(page);
        std::optional<platform::pdf::Protection> protection;
        // With encryption off, a document marked as protected is written without protection: the
        // optional stays empty and end_document gets a null pointer.
        if (m_protected && m_options->IsProtected())
            protection =
                platform::pdf::Protection{m_options->GetPassword().ToUtf8(), RandomOwnerPassword(), true, false, false};
        m_pdf->end_document(protection ? &*protection : nullptr);
    } catch (...) {
        m_pdf.reset();  // and with it the unfinished file
        m_pages.clear();
        throw;
    }
    m_pdf.reset();
    m_pages.clear();
}
