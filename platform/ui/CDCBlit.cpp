/*
 * Copies and fills blocks of pixels on a device context: pattern fills, stretched and mirrored
 * blits, colour-keyed blits, icons and scrolling. A blit first reads its source into a separate
 * image in the destination's colour model, adjusts that image for direction, size and operation,
 * and then draws it with the destination's painter. Operations that need no source branch off to
 * the pattern fill. Blits, icons and scrolling return FALSE when the context yields no painter or
 * image, and report finished drawing through Drew.
 */
#include <QImage>
#include <QPainter>

#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/DcImpl.h"

using platform::ui::detail::DcImpl;
using platform::ui::detail::Normalized;
using platform::ui::detail::RectOf;
using platform::ui::detail::RgnHandle;
using platform::ui::detail::ToQColor;

// ---------------------------------------------------------------------------------------------
// Blits

namespace {

// The source pixels of a blit, in the destination's colour model.
bool SourcePixels(DcImpl& dst, CDC* source, const QRect& logical, QImage& out) {
    if (!source) return false;
    DcImpl& src = *DcImpl::Of(source);
    QImage* img = src.TargetImage();
    if (!img) return false;
    // Close comes before the pixels are read. Callers fetch the destination's painter after this
    // function returns, so source and destination may be the same context.
    src.Close();
    // Parts of the rectangle outside the image come back from QImage::copy as zero pixels instead
    // of failing. The fixed 32-bit format lets the loops below treat scan lines as QRgb values.
    out = img->copy(logical.translated(src.Offset())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool srcMono = src.TargetMono();
    const bool dstMono = dst.TargetMono();
    if (srcMono && !dstMono) {
        // Monochrome to colour: black takes the text colour, white the background colour.
        const QRgb fg = ToQColor(dst.state.textColor).rgb(), bg = ToQColor(dst.state.bkColor).rgb();
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) row[x] = (qRed(row[x]) > 127) ? bg : fg;
        }
    } else if (!srcMono && dstMono) {
        // Colour to monochrome: the source's background colour gives white, all else black.
        const COLORREF key = src.state.bkColor;
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                row[x] = RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) == key ? 0xFFFFFFFF : 0xFF000000;
        }
    } else {
        // Pixels never drawn on a window's surface read as black, as unpainted screen would.
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            // The format is premultiplied, so keeping the channels and forcing alpha to 255 equals
            // blending over black: half-transparent red 0x80800000 becomes 0xFF800000.
            for (int x = 0; x < out.width(); ++x)
                if (qAlpha(row[x]) != 255) row[x] = qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
        }
    }
    return true;
}

// Maps a raster operation to the matching Qt mode. SRCERASE, for instance, is source AND NOT
// destination: source 0xF0 over 0x3C gives 0xF0 & 0xC3 = 0xC0. On a false return `mode` stays
// unset, so callers must test the result first.
bool ModeOfRop(DWORD rop, QPainter::CompositionMode& mode) {
    using M = QPainter::CompositionMode;
    switch (rop) {
        case SRCCOPY:
            mode = M::CompositionMode_Source;
            return true;
        case SRCPAINT:
            mode = M::RasterOp_SourceOrDestination;
            return true;
        case SRCAND:
            mode = M::RasterOp_SourceAndDestination;
            return true;
        case SRCINVERT:
            mode = M::RasterOp_SourceXorDestination;
            return true;
        case SRCERASE:
            mode = M::RasterOp_SourceAndNotDestination;
            return true;
        case NOTSRCCOPY:
            mode = M::RasterOp_NotSource;
            return true;
        case NOTSRCERASE:
            mode = M::RasterOp_NotSourceAndNotDestination;
            return true;
        case MERGEPAINT:
            mode = M::RasterOp_NotSourceOrDestination;
            return true;
        default:
            return false;
    }
}

}  // namespace

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    const QRect r = Normalized(x, y, x + width, y + height);
    switch (rop) {
        case PATCOPY:
            m_impl->FillWithBrush(r, m_impl->Brush());
            return TRUE;
        case PATINVERT:
            // With no brush, or a null one, nothing is drawn and the call still succeeds.
            if (m_impl->Brush() && !m_impl->Brush()->IsNull())
                m_impl->Fill(r, m_impl->BrushOf(m_impl->Brush()), QPainter::RasterOp_SourceXorDestination);
            return TRUE;
        case DSTINVERT:
            m_impl->Fill(r, Qt::white, QPainter::RasterOp_NotDestination);
            return TRUE;
        case BLACKNESS:
            m_impl->Fill(r, Qt::black, QPainter::CompositionMode_Source);
            return TRUE;
        case WHITENESS:
            m_impl->Fill(r, Qt::white, QPainter::CompositionMode_Source);
            return TRUE;
        default:
            return FALSE;
    }
}

// Source and destination sizes are equal, so the shared path neither scales nor mirrors, even when
// they are negative.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop) {
    // These must branch off before the source is read: they may come with a null source, which
    // SourcePixels rejects.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, width, height, rop);
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    QImage part;
    if (!SourcePixels(*m_impl, source, Normalized(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight), part)) return FALSE;
    // A flip is needed when the signs differ: width -10 with srcWidth 10 mirrors, -10 with -10
    // does not.
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    const QRect dest = Normalized(x, y, x + width, y + height);
    if (part.size() != dest.size())
        part = part.scaled(dest.size(), Qt::IgnoreAspectRatio,
                           m_impl->state.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (rop == MERGECOPY) {
        // Source AND brush colour.
        const QRgb b = m_impl->Brush() ? ToQColor(m_impl->Brush()->color).rgb() : 0xFFFFFFFF;
        // Both values are QRgb, so the AND works channel by channel: pixel 0xFF8040C0 with brush
        // 0xFFFF00FF gives 0xFF8000C0. Without a brush the mask is all ones and changes nothing.
        for (int yy = 0; yy < part.height(); ++yy) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(yy));
            for (int xx = 0; xx < part.width(); ++xx) row[xx] = (row[xx] & b) | 0xFF000000;
        }
        // The brush is now merged into the pixels, which leaves a plain copy; ModeOfRop has no
        // entry for MERGECOPY.
        rop = SRCCOPY;
    }
    QPainter::CompositionMode mode;
    if (!ModeOfRop(rop, mode)) return FALSE;
    // The pixels from SourcePixels are opaque, so SourceOver replaces the destination as a copy
    // would.
    if (mode != QPainter::CompositionMode_Source && !m_impl->RasterCapable())
        mode = QPainter::CompositionMode_SourceOver;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    p->setCompositionMode(mode);
    p->drawImage(dest.topLeft(), part);
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT transparentColor) {
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    QImage part;
    if (!SourcePixels(*m_impl, source, QRect(xSrc, ySrc, srcWidth, srcHeight), part)) return FALSE;
    // Fast scaling does not mix pixels. Smooth scaling would blend the key colour into its
    // neighbours and leave a fringe that the exact comparison below misses.
    if (part.size() != QSize(width, height))
        part = part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int yy = 0; yy < part.height(); ++yy) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(yy));
        // QRgb and COLORREF order their channels differently (0xFF102030 is 0x00302010), so the
        // value is rebuilt before comparing. Zero is fully transparent in the premultiplied
        // format.
        for (int xx = 0; xx < part.width(); ++xx)
            if (RGB(qRed(row[xx]), qGreen(row[xx]), qBlue(row[xx])) == transparentColor) row[xx] = 0;
    }
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    p->drawImage(QPoint(x, y), part);
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    return DrawIconEx(x, y, icon, 0, 0);
}

// A width or height of zero or less falls back to the icon's own, separately: width 32 and height
// 0 on a 16 x 16 icon draw 32 x 16.
BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    const QImage image = platform::ui::IconImage(icon);
    if (image.isNull()) return FALSE;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    const QSize size(width > 0 ? width : image.width(), height > 0 ? height : image.height());
    p->drawImage(QRect(QPoint(x, y), size), image);
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT updateRect) {
    QImage* img = m_impl->TargetImage();
    if (!img) return FALSE;
    // Qt allows one active painter per image, so the context is closed before the local painter
    // below starts.
    m_impl->Close();
    const QPoint o = m_impl->Offset();
    const QRect all = img->rect();
    const QRect area = scrollRect ? RectOf(scrollRect).translated(o).intersected(all) : all;
    // Limiting the clip to the scrolled area drops pixels that move out of it, so its surroundings
    // stay untouched.
    const QRect clip = (clipRect ? RectOf(clipRect).translated(o).intersected(all) : all).intersected(area);
    // Copied first, because the old and new positions can overlap.
    const QImage moved = img->copy(area);
    {
        QPainter p(img);
        p.setClipRect(clip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area.topLeft() + QPoint(dx, dy), moved);
    }
    // The part of the clip that receives no moved pixels: a 100 x 50 area scrolled by dy = -10
    // leaves rows 40 to 49.
    const QRegion uncovered = QRegion(clip) - QRegion(area.translated(dx, dy));
    if (updateRegion && updateRegion->m_hObject)
        static_cast<RgnHandle*>(updateRegion->m_hObject)->region = uncovered.translated(-o);
    if (updateRect) {
        // QRect's right() is left + width - 1, so the excluded edges are built from width and
        // height instead.
        const QRect b = uncovered.boundingRect().translated(-o);
        *updateRect = uncovered.isEmpty() ? RECT{0, 0, 0, 0}
                                          : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    m_impl->Drew();
    return TRUE;
}
