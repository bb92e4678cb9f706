/*
 * Draws and measures text in a PDF by turning the inherited text box properties into the kit's
 * text style. Style() builds that style anew for each call, so a property changed between two
 * calls counts from the next one. Draw goes through ProcessText, which makes a text flow and fits
 * it into the box, and then deletes the flow.
 */
#include "common/reports/CPDFTxtBox.h"

#include "common/reports/CPDFPageSize.h"

namespace pdf = platform::pdf;

CPDFTxtBox::CPDFTxtBox(CPDF* pdf) : m_pdf(pdf) {}

CPDFTxtBox::CPDFTxtBox(CPDF* pdf, const CString& font, double size, const CColor& color, int hAlign, int vAlign)
    : CTextBox(font, size, color, hAlign, vAlign), m_pdf(pdf) {}

void CPDFTxtBox::Reinit() {
    // Assigns the CTextBox part alone, so m_pdf stays and the box can go on drawing.
    static_cast<CTextBox&>(*this) = CTextBox();
}

pdf::TextStyle CPDFTxtBox::Style() const {
    pdf::TextStyle s;
    s.font = m_font.str();
    s.size = m_size;
    s.bold = m_style == TXT_FONT_BOLD || m_style == TXT_FONT_BOLD_ITALIC;
    s.italic = m_style == TXT_FONT_ITALIC || m_style == TXT_FONT_BOLD_ITALIC;
    // A colour that KitColor cannot turn into a kit colour is drawn in CMYK black.
    if (!CPDF::KitColor(m_color, s.color)) s.color = pdf::Color::Cmyk(0, 0, 0, 1);
    switch (m_hAlign) {
        case TXT_ALIGN_CENTER:
            s.hAlign = pdf::HAlign::Center;
            break;
        case TXT_ALIGN_RIGHT:
            s.hAlign = pdf::HAlign::Right;
            break;
        case TXT_ALIGN_JUSTIFY:
            s.hAlign = pdf::HAlign::Justify;
            break;
        default:
            s.hAlign = pdf::HAlign::Left;
            break;
    }
    s.vAlign = m_vAlign == TXT_ALIGN_CENTER   ? pdf::VAlign::Center
               : m_vAlign == TXT_ALIGN_BOTTOM ? pdf::VAlign::Bottom
                                              : pdf::VAlign::Top;
    s.leading = m_leading;
    for (const TXT_TAB_STOP& t : m_tabs) {
        const pdf::TabKind kind = t.kind == TXT_ALIGN_CENTER  ? pdf::TabKind::Center
                                  : t.kind == TXT_ALIGN_RIGHT ? pdf::TabKind::Right
                                                              : pdf::TabKind::Left;
        s.tabs.push_back({static_cast<double>(t.position), kind});
    }
    // The cast needs both enums to number the orientations alike; a value outside the range
    // becomes Normal.
    s.orientation = m_orientation >= TXT_ORIENT_NORMAL && m_orientation <= TXT_ORIENT_UP
                        ? static_cast<pdf::Orientation>(m_orientation)
                        : pdf::Orientation::Normal;
    s.opaque = !m_transparent;
    return s;
}

int CPDFTxtBox::ProcessText(int, const CString& text, double left, double top, double right, double bottom, int fit) {
    if (!m_pdf || text.IsEmpty()) return -1;
    const int flow = m_pdf->create_textflow(text.str(), Style());
    try {
        m_pdf->fit_textflow(flow, {left, top, right, bottom},
                            fit == PDF_TXT_FIT_NONE ? pdf::Fit::None : pdf::Fit::ShrinkToBox);
    } catch (...) {
        // The caller gets no handle when fitting throws, so the flow has to be deleted here.
        m_pdf->delete_textflow(flow);
        throw;
    }
    return flow;
}

int CPDFTxtBox::Draw(const CString& text, double left, double top, double right, double bottom, int fit) {
    if (!m_pdf) return -1;
    if (text.IsEmpty()) return 1;
    // The checks above rule out ProcessText's -1, so a real flow handle is deleted.
    m_pdf->delete_textflow(ProcessText(0, text, left, top, right, bottom, fit));
    return 0;
}

double CPDFTxtBox::GetTextWidth(const CString& text) {
    return m_pdf ? m_pdf->text_width(text.str(), Style()) : 0;
}

double CPDFTxtBox::GetTextHeight(const CString& text, double width, double height) {
    if (!m_pdf) return 0;
    const int page = m_pdf->current_page();
    // Page 0 means that there is no current page; the default A4 size then stands in. Margins are
    // not taken off.
    if (width == 0) width = page ? m_pdf->page_width(page) : CPDFPageSize().GetWidth();
    if (height == 0) height = page ? m_pdf->page_height(page) : CPDFPageSize().GetHeight();
    return m_pdf->text_height(text.str(), Style(), width, height);
}
