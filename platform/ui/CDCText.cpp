/*
 * Draws and measures text for a device context through Qt, by the GDI rules for alignment, tabs,
 * wrapping and clipping. Text becomes a QString, is measured in the context's font and painted at
 * a baseline worked out from the font metrics, since QPainter places text by baseline. ExtTextOut
 * and TabbedTextOut draw through TextOut, while DrawText lays out its own lines in a rectangle.
 * Colours, background mode and current position come from m_impl->state. Touched() goes before a
 * change to the painter's transform or clip, Drew() after the drawing.
 */
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/ui/CDC.h"
#include "platform/ui/detail/DcImpl.h"
#include "platform/ui/detail/FontMetrics.h"

using platform::ui::detail::Q;
using platform::ui::detail::RectOf;
using platform::ui::detail::ToQColor;

// ---------------------------------------------------------------------------------------------
// Text

namespace {

// "&x" draws x (the platform underlines it), "&&" draws "&".
QString StripPrefix(const QString& s) {
    QString out;
    // The character after an ampersand is copied unexamined, so the second of a pair survives; a
    // lone ampersand at the end is dropped. "a&&b&" gives "a&b".
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size())
            ++i;
        else if (s[i] == u'&')
            continue;
        out += s[i];
    }
    return out;
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text.GetString(), text.GetLength());
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    const QString s = Q(text, count);
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    const QFont font = m_impl->Font();
    const platform::ui::detail::Metrics mt = platform::ui::detail::MetricsOf(font);
    const UINT align = m_impl->state.textAlign;
    QPoint ref(x, y);
    if (align & TA_UPDATECP) ref = m_impl->state.pos;
    const int width = platform::ui::detail::AdvanceOf(font, s);
    int left = 0;
    // TA_CENTER contains TA_RIGHT's bit, and TA_BASELINE contains TA_BOTTOM's, so the whole masked
    // field is compared; a single-bit test would take centred text for right-aligned.
    switch (align & TA_CENTER) {
        case TA_RIGHT:
            left = -width;
            break;
        case TA_CENTER:
            left = -width / 2;
            break;
        default:
            break;
    }
    // Offset from the reference point to the baseline. With ascent 12, descent 4 and height 16,
    // the default 12 hangs the text below the point; TA_BOTTOM gives -4, and the background box
    // runs from -16 to 0.
    int baseline = mt.ascent;
    switch (align & TA_BASELINE) {
        case TA_BOTTOM:
            baseline = -mt.descent;
            break;
        case TA_BASELINE:
            baseline = 0;
            break;
        default:
            break;
    }
    const int escapement = m_impl->FontH()->log.lfEscapement;
    // Upright text is placed by its point: a transform of the painter's own would have the
    // next drawing set the clip and origin again, which costs more than the text.
    QPoint at;
    // lfEscapement counts tenths of a degree counter-clockwise, but QPainter turns clockwise for
    // positive angles: 900 becomes -90 and the text runs upwards. The origin moves to ref, so at
    // stays 0,0.
    if (escapement) {
        m_impl->Touched();
        p->translate(ref);
        p->rotate(-escapement / 10.0);
    } else {
        at = ref;
    }
    if (m_impl->state.bkMode == OPAQUE)
        p->fillRect(QRect(at.x() + left, at.y() + baseline - mt.ascent, width, mt.height),
                    ToQColor(m_impl->state.bkColor));
    p->setFont(font);
    p->setPen(ToQColor(m_impl->state.textColor));
    p->drawText(at + QPoint(left, baseline), s);
    if ((align & TA_UPDATECP) && (align & TA_CENTER) == TA_LEFT) m_impl->state.pos = ref + QPoint(width, 0);
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT) {
    // Filling comes before the test for empty text, so ETO_OPAQUE paints the rectangle even with
    // nothing to write.
    if (rect && (options & ETO_OPAQUE)) m_impl->Fill(RectOf(rect), ToQColor(m_impl->state.bkColor));
    if (!text || count == 0) return TRUE;
    if (rect && (options & ETO_CLIPPED)) {
        // The clip is narrowed for this text alone; RestoreDC(-1) returns to the state saved here,
        // so the two calls must stay paired.
        SaveDC();
        IntersectClipRect(rect);
        TextOut(x, y, text, static_cast<int>(count));
        RestoreDC(-1);
        return TRUE;
    }
    return TextOut(x, y, text, static_cast<int>(count));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    if (!rect) return 0;
    QString s = Q(text, count);
    // Stripped before measuring, so that wrapping and alignment work on the characters actually
    // drawn.
    if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    const platform::ui::detail::Metrics mt = platform::ui::detail::MetricsOf(font);
    const int lineHeight = mt.height + ((format & DT_EXTERNALLEADING) ? mt.externalLeading : 0);
    const int tab = fm.averageCharWidth() * 8;
    const int boxWidth = rect->right - rect->left;
    // A tab moves to the next multiple of tab strictly beyond the current width: at tab 40, a
    // piece 14 wide is followed at 40, one exactly 40 wide at 80. The drawing loop below repeats
    // this arithmetic and must stay in step, or alignment and background boxes would not fit the
    // text.
    const auto widthOf = [&](const QString& line) {
        if (!(format & DT_EXPANDTABS)) return fm.horizontalAdvance(line);
        int w = 0;
        const QStringList pieces = line.split(u'\t');
        for (int k = 0; k < pieces.size(); ++k) {
            if (k > 0 && tab > 0) w = (w / tab + 1) * tab;
            w += fm.horizontalAdvance(pieces[k]);
        }
        return w;
    };
    // Lines: one in single-line mode, else split at line ends and, with DT_WORDBREAK, at blanks.
    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = s;
        one.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        lines << one;
    } else {
        // The pair stands first in the pattern so that CR LF counts as one line end. Empty text
        // still yields one empty line, and so one line of height.
        const QStringList raw = s.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (const QString& para : raw) {
            if (!(format & DT_WORDBREAK)) {
                lines << para;
                continue;
            }
            QString current;
            // Words are added while the line fits the box. A word wider than the box stays whole
            // on its own line, because an empty current is never closed off here.
            for (const QString& word : para.split(u' ')) {
                const QString candidate = current.isEmpty() ? word : current + u' ' + word;
                if (!current.isEmpty() && widthOf(candidate) > boxWidth) {
                    lines << current;
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines << current;
        }
    }
    if ((format & DT_END_ELLIPSIS) && lines.size() == 1 && widthOf(lines[0]) > boxWidth)
        lines[0] = fm.elidedText(lines[0], Qt::ElideRight, boxWidth);
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, widthOf(l));
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring resizes the rectangle and returns before a painter is needed. Wrapped text never
    // widens the box: at width 100, a widest line of 80 shrinks it to 80, and a single word of 130
    // leaves it at 100.
    if (format & DT_CALCRECT) {
        rect->right =
            rect->left + ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK) ? widest : std::max(widest, 0));
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) rect->right = rect->left + std::min(boxWidth, widest);
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    QPainter* p = m_impl->P();
    if (!p) return 0;
    // Intersecting keeps the clip already in force; the rectangle can only narrow it.
    if (!(format & DT_NOCLIP)) {
        m_impl->Touched();
        p->setClipRect(RectOf(rect), Qt::IntersectClip);
    }
    p->setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int w = widthOf(line);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        const int y = top + i * lineHeight;
        if (m_impl->state.bkMode == OPAQUE) p->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_impl->state.bkColor));
        p->setPen(ToQColor(m_impl->state.textColor));
        if (format & DT_EXPANDTABS) {
            int cx = 0;
            const QStringList pieces = line.split(u'\t');
            for (int k = 0; k < pieces.size(); ++k) {
                if (k > 0 && tab > 0) cx = (cx / tab + 1) * tab;
                p->drawText(QPoint(x + cx, y + mt.ascent), pieces[k]);
                cx += fm.horizontalAdvance(pieces[k]);
            }
        } else {
            p->drawText(QPoint(x, y + mt.ascent), line);
        }
    }
    m_impl->Drew();
    if (format & (DT_VCENTER | DT_BOTTOM)) return top - rect->top + height;
    return height;
}

namespace {

// x of the tab stop after `x`: the list's stops (negative ones right-align), then repeats of the
// last interval; none given: every eight average widths.
int NextTab(int x, int count, const int* stops, int origin, int average) {
    const int rel = x - origin;
    // Adding one after the truncating division moves a position already on a stop to the following
    // one: with average 6, stops lie 48 apart and 48 leads to 96. The average must be positive, as
    // it is a divisor.
    if (count <= 0 || !stops) return origin + (rel / (8 * average) + 1) * 8 * average;
    if (count == 1) return origin + (rel / std::max(1, std::abs(stops[0])) + 1) * std::abs(stops[0]);
    // The first stop beyond rel wins, so the list must ascend by absolute value.
    for (int i = 0; i < count; ++i)
        if (std::abs(stops[i]) > rel) return origin + std::abs(stops[i]);
    // For stops 30 and 70, a position of 75 gives 70 + (5 / 40 + 1) * 40 = 110.
    const int last = std::abs(stops[count - 1]);
    const int step = std::max(1, last - std::abs(stops[count - 2]));
    return origin + last + ((rel - last) / step + 1) * step;
}

}  // namespace

CSize CDC::TabbedTextOut(int x, int y, const CString& text, int tabCount, LPINT tabStops, int tabOrigin) {
    const QFontMetrics fm(m_impl->Font());
    int cx = x;
    const QStringList pieces = Q(text).split(u'\t');
    for (int k = 0; k < pieces.size(); ++k) {
        if (k > 0) cx = NextTab(cx, tabCount, tabStops, tabOrigin, std::max(1, fm.averageCharWidth()));
        TextOut(cx, y, CString(std::u16string(reinterpret_cast<const char16_t*>(pieces[k].utf16()), pieces[k].size())));
        cx += fm.horizontalAdvance(pieces[k]);
    }
    return CSize(cx - x, platform::ui::detail::MetricsOf(m_impl->Font()).height);
}

CSize CDC::GetTextExtent(const CString& text) const {
    return GetTextExtent(text.GetString(), text.GetLength());
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    const QFont font = m_impl->Font();
    return CSize(platform::ui::detail::AdvanceOf(font, Q(text, count)), platform::ui::detail::MetricsOf(font).height);
}

CSize CDC::GetTabbedTextExtent(const CString& text, int tabCount, LPINT tabStops) const {
    const QFontMetrics fm(m_impl->Font());
    // Position and origin both start at 0, so the width matches TabbedTextOut when its x equals
    // tabOrigin; otherwise the stops can fall differently.
    int cx = 0;
    const QStringList pieces = Q(text).split(u'\t');
    for (int k = 0; k < pieces.size(); ++k) {
        if (k > 0) cx = NextTab(cx, tabCount, tabStops, 0, std::max(1, fm.averageCharWidth()));
        cx += fm.horizontalAdvance(pieces[k]);
    }
    return CSize(cx, platform::ui::detail::MetricsOf(m_impl->Font()).height);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
    if (!tm) return FALSE;
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    const platform::ui::detail::Metrics mt = platform::ui::detail::MetricsOf(font);
    *tm = TEXTMETRIC{};
    tm->tmAscent = mt.ascent;
    tm->tmDescent = mt.descent;
    tm->tmHeight = mt.height;
    tm->tmInternalLeading = mt.internalLeading;
    tm->tmExternalLeading = mt.externalLeading;
    tm->tmAveCharWidth = mt.averageWidth;
    tm->tmMaxCharWidth = mt.maxWidth;
    tm->tmWeight = font.weight();
    tm->tmItalic = font.italic() ? 1 : 0;
    tm->tmUnderlined = font.underline() ? 1 : 0;
    tm->tmStruckOut = font.strikeOut() ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = u'?';
    tm->tmBreakChar = u' ';
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    // These two are read from the logical font, not from the QFont used for the fields above.
    tm->tmPitchAndFamily = m_impl->FontH()->log.lfPitchAndFamily;
    tm->tmCharSet = m_impl->FontH()->log.lfCharSet;
    return TRUE;
}
