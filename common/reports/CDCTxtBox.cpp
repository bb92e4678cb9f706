/*
 * Lays text out as lines in the box's own, unturned frame and then maps each piece onto the device
 * context by orientation. Draw splits the text at line breaks, wraps or tabs each paragraph, keeps
 * the lines that fit the height and puts them out. The font has to be selected before anything is
 * measured, because widths and line heights come from the context's current font. The two
 * measuring methods use the same font, but they split only at line breaks and apply neither
 * wrapping nor tab stops.
 */
#include "common/reports/CDCTxtBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/CFont.h"
#include "platform/ui/GdiTypes.h"

namespace {

// A point is 1/72 inch: 8 points at 96 dpi are 10.67, rounded to 11 pixels.
int Pixels(double points, int dpi) {
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

// x counts from the start of the line in the box's frame, before the alignment shift and the turn
// are applied.
struct Piece {
    int x;
    CString text;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    // Pieces placed by tab stops keep their places: Draw leaves such a line out of centring and
    // right alignment.
    bool tabbed = false;
};

int Width(CDC& dc, const CString& s) {
    return s.IsEmpty() ? 0 : dc.GetTextExtent(s).cx;
}

// Greedy word wrap at `width` pixels (0: none); a word wider than the box stays whole.
void Wrap(CDC& dc, const CString& paragraph, int width, std::vector<Line>& out) {
    if (width <= 0) {
        out.push_back(Line{{{0, paragraph}}, Width(dc, paragraph)});
        return;
    }
    CString current;
    int start = 0;
    for (;;) {
        const int space = paragraph.Find(u' ', start);
        const CString word = space < 0 ? paragraph.Mid(start) : paragraph.Mid(start, space - start);
        const CString candidate = current.IsEmpty() ? word : current + u" " + word;
        // The test for an empty line lets a word that is too wide stand alone instead of pushing
        // out an empty line before it. Blanks at the start of a paragraph are dropped, because an
        // empty current line is simply replaced by the next word.
        if (!current.IsEmpty() && Width(dc, candidate) > width) {
            out.push_back(Line{{{0, current}}, Width(dc, current)});
            current = word;
        } else {
            current = candidate;
        }
        if (space < 0) break;
        start = space + 1;
    }
    // The rest is put out even when it is empty, so an empty paragraph still takes up one line.
    out.push_back(Line{{{0, current}}, Width(dc, current)});
}

}  // namespace

CDCTxtBox::CDCTxtBox(const CString& font, double size, const CColor& color, int hAlign, int vAlign)
    : CTextBox(font, size, color, hAlign, vAlign) {}

bool CDCTxtBox::MakeFont(CDC& dc, CFont& font) const {
    // A negative height asks GDI for the character height without internal leading. It is kept at
    // 1 pixel or more because a height of 0 would select a default size.
    LOGFONT lf =
        platform::ui::MakeLogFont(m_font.GetString(), -std::max(1, Pixels(m_size, dc.GetDeviceCaps(LOGPIXELSY))));
    const bool bold = m_style == TXT_FONT_BOLD || m_style == TXT_FONT_BOLD_ITALIC;
    // The Japanese face has no bold of its own.
    lf.lfWeight = bold && m_font.CompareNoCase(u"MS Mincho") != 0 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = m_style == TXT_FONT_ITALIC || m_style == TXT_FONT_BOLD_ITALIC;
    // Indexed by the orientation. 270 degrees counter-clockwise reads downwards and 90 reads
    // upwards, which the coordinates in Draw have to match.
    static const LONG kEscapement[] = {0, 2700, 1800, 900};  // tenths of a degree, counter-clockwise
    // An orientation outside the table leaves the text unturned, as does the default case in Draw.
    if (m_orientation >= TXT_ORIENT_NORMAL && m_orientation <= TXT_ORIENT_UP)
        lf.lfEscapement = lf.lfOrientation = kEscapement[m_orientation];
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    return font.CreateFontIndirect(&lf) != FALSE;
}

int CDCTxtBox::Draw(CDC* dc, const CString& text, double left, double top, double right, double bottom) {
    if (!dc || !dc->GetSafeHdc()) return 2;
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    // Each axis is converted with its own resolution, as the two can differ on a printer.
    return Draw(dc, text, CRect(Pixels(left, dpiX), Pixels(top, dpiY), Pixels(right, dpiX), Pixels(bottom, dpiY)));
}

int CDCTxtBox::Draw(CDC* dc, const CString& text, const CRect& box) {
    if (!dc || !dc->GetSafeHdc()) return 2;
    if (text.IsEmpty()) return 1;
    CFont font;
    // Nothing has been selected into the context yet, so this return has nothing to restore.
    if (!MakeFont(*dc, font)) return -1;
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColor = dc->SetTextColor(m_color.GetCOLORREF());
    const int oldMode = dc->SetBkMode(m_transparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
    const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);

    // The corners may come in either order; from here on left <= right and top <= bottom.
    CRect r(std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom));
    // With a quarter turn the lines run along the box's height, so wrapping and alignment use the
    // height as their width.
    const bool turned = m_orientation == TXT_ORIENT_DOWN || m_orientation == TXT_ORIENT_UP;
    const int width = turned ? r.Height() : r.Width();
    const int height = turned ? r.Width() : r.Height();
    const int lineHeight = dc->GetTextExtent(CString(u"X")).cy;
    // The leading is a percentage of the line height: 15 pixels at 120 give a pitch of 18. A pitch
    // of at least 1 keeps the lines advancing.
    const int pitch = std::max(1, static_cast<int>(std::lround(lineHeight * m_leading / 100.0)));

    // Lines in the box's own frame.
    std::vector<Line> lines;
    CString source = text;
    // With carriage returns gone, "\r\n" and "\n" both end a paragraph the same way.
    source.Remove(u'\r');
    int start = 0;
    for (;;) {
        const int end = source.Find(u'\n', start);
        const CString paragraph = end < 0 ? source.Mid(start) : source.Mid(start, end - start);
        if (paragraph.Find(u'\t') >= 0) {
            // Sorted in a copy, because the search below takes the first stop beyond the cursor;
            // the member keeps its own order.
            std::vector<TXT_TAB_STOP> stops = m_tabs;
            std::stable_sort(stops.begin(), stops.end(),
                             [](const TXT_TAB_STOP& a, const TXT_TAB_STOP& b) { return a.position < b.position; });
            const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
            Line line;
            line.tabbed = true;
            int cursor = 0, from = 0;
            for (int k = 0;; ++k) {
                const int tab = paragraph.Find(u'\t', from);
                const CString piece = tab < 0 ? paragraph.Mid(from) : paragraph.Mid(from, tab - from);
                const int w = Width(*dc, piece);
                int x = 0;
                if (k > 0) {
                    // The fallback when no stop lies beyond the cursor: one blank after the
                    // previous piece.
                    x = cursor + Width(*dc, u" ");
                    // In a box 200 wide, a first piece of 60 puts the second at 100; a piece that
                    // follows past the middle gets only the blank.
                    if (stops.empty() && cursor < width / 2) x = width / 2;
                    for (const TXT_TAB_STOP& s : stops) {
                        const int at = Pixels(s.position, dpi);
                        if (at <= cursor) continue;
                        // The stop marks the right end, the middle or the start of the piece. A
                        // piece of 40 with a right stop at 150 starts at 110, but with the cursor
                        // already at 120 it starts there, so pieces never overlap.
                        x = s.kind == TXT_ALIGN_RIGHT ? at - w : s.kind == TXT_ALIGN_CENTER ? at - w / 2 : at;
                        x = std::max(x, cursor);
                        break;
                    }
                }
                line.pieces.push_back({x, piece});
                cursor = x + w;
                if (tab < 0) break;
                from = tab + 1;
            }
            line.width = cursor;
            lines.push_back(line);
        } else {
            Wrap(*dc, paragraph, width, lines);
        }
        if (end < 0) break;
        start = end + 1;
    }

    // Each paragraph adds at least one line, so the first one exists and is drawn even when it is
    // too tall. With height 50, line height 15 and pitch 18, two lines need 33 and fit; three
    // would need 51 and do not.
    std::size_t count = 1;
    while (count < lines.size() && static_cast<int>(count) * pitch + lineHeight <= height) ++count;
    // The last line counts with its full height rather than the pitch, so bottom alignment puts
    // its lower edge on the box's edge.
    const int block = static_cast<int>(count - 1) * pitch + lineHeight;
    int y0 = 0;
    if (m_vAlign == TXT_ALIGN_CENTER) y0 = (height - block) / 2;
    if (m_vAlign == TXT_ALIGN_BOTTOM) y0 = height - block;

    for (std::size_t i = 0; i < count; ++i) {
        const Line& line = lines[i];
        int shift = 0;
        if (!line.tabbed && m_hAlign == TXT_ALIGN_CENTER) shift = (width - line.width) / 2;
        if (!line.tabbed && m_hAlign == TXT_ALIGN_RIGHT) shift = width - line.width;
        const int ly = y0 + static_cast<int>(i) * pitch;
        for (const Piece& p : line.pieces) {
            if (p.text.IsEmpty()) continue;
            const int lx = shift + p.x;
            // lx runs along the line and ly across the lines, each measured from the corner where
            // turned text begins. Reading downwards, the first line lies at the right edge and a
            // second one 18 pixels further left.
            switch (m_orientation) {
                case TXT_ORIENT_DOWN:
                    dc->TextOut(r.right - ly, r.top + lx, p.text);
                    break;
                case TXT_ORIENT_UPSIDE_DOWN:
                    dc->TextOut(r.right - lx, r.bottom - ly, p.text);
                    break;
                case TXT_ORIENT_UP:
                    dc->TextOut(r.left + ly, r.bottom - lx, p.text);
                    break;
                default:
                    dc->TextOut(r.left + lx, r.top + ly, p.text);
                    break;
            }
        }
    }

    // The context goes back to the caller as it came. The font must be deselected before the local
    // CFont is destroyed.
    dc->SetTextAlign(oldAlign);
    dc->SetBkColor(oldBack);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
    return 0;
}

// The width of the widest line as broken by "\n" alone, converted from pixels back to points.
double CDCTxtBox::GetTextWidth(CDC* dc, const CString& text) {
    if (!dc || !dc->GetSafeHdc()) return 0;
    CFont font;
    if (!MakeFont(*dc, font)) return 0;
    CFont* old = dc->SelectObject(&font);
    int widest = 0, start = 0;
    CString source = text;
    source.Remove(u'\r');
    for (;;) {
        const int end = source.Find(u'\n', start);
        widest = std::max(widest, Width(*dc, end < 0 ? source.Mid(start) : source.Mid(start, end - start)));
        if (end < 0) break;
        start = end + 1;
    }
    dc->SelectObject(old);
    return widest * 72.0 / dc->GetDeviceCaps(LOGPIXELSX);
}

double CDCTxtBox::GetTextHeight(CDC* dc, const CString& text) {
    if (!dc || !dc->GetSafeHdc()) return 0;
    CFont font;
    if (!MakeFont(*dc, font)) return 0;
    CFont* old = dc->SelectObject(&font);
    const int lineHeight = dc->GetTextExtent(CString(u"X")).cy;
    dc->SelectObject(old);
    const int pitch = std::max(1, static_cast<int>(std::lround(lineHeight * m_leading / 100.0)));
    CString source = text;
    source.Remove(u'\r');
    // Remove returns how many breaks it took out, so an empty text counts as one line. Three lines
    // at pitch 18 and line height 15 make 51 pixels, which is 38.25 points at 96 dpi.
    const int lines = 1 + source.Remove(u'\n');
    return ((lines - 1) * pitch + lineHeight) * 72.0 / dc->GetDeviceCaps(LOGPIXELSY);
}
