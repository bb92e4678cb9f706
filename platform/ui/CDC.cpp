#include "platform/ui/CDC.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "platform/ui/CWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/FontMetrics.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace platform::ui::detail {

using Handle = GdiHandle;

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFill = ALTERNATE;
    int mapMode = MM_TEXT;
    QPoint viewportOrg;
    QPoint windowOrg;
    QPoint pos;
    bool hasClip = false;
    QRegion clip;  // device coordinates
    HBITMAP bitmap = nullptr;

    void RetainAll() const {
        Handle::Retain(pen);
        Handle::Retain(brush);
        Handle::Retain(font);
        Handle::Retain(bitmap);
    }
    void ReleaseAll() const {
        Handle::Release(pen);
        Handle::Release(brush);
        Handle::Release(font);
        Handle::Release(bitmap);
    }
};

namespace {
std::mutex g_paintersLock;
std::unordered_map<QPaintDevice*, DcImpl*> g_painters;
}  // namespace

struct DcImpl {
    enum class Kind { None, Window, Memory, Device, Screen };
    explicit DcImpl(CDC* owner) : dc(owner) {}
    ~DcImpl() {
        Close();
        state.ReleaseAll();
        for (const DcState& s : saved) s.ReleaseAll();
        if (defaultBitmap) Handle::Release(defaultBitmap);
    }

    CDC* dc;
    Kind kind = Kind::None;
    WindowBase* window = nullptr;
    QPointer<QWidget> widget;
    bool paintCycle = false;
    QRegion baseClip;  // device coordinates; empty = the whole target
    QPaintDevice* device = nullptr;
    QImage screen;
    HBITMAP defaultBitmap = nullptr;
    DcState state;
    std::vector<DcState> saved;
    std::unique_ptr<QPainter> painter;
    QPaintDevice* painterDevice = nullptr;

    void Init() {
        state.pen = static_cast<HPEN>(Stock(BLACK_PEN));
        state.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
        // The font stays unset (the system font) until one is selected: no Qt font before the
        // application exists.
        state.font = nullptr;
    }
    FontHandle* FontH() const { return static_cast<FontHandle*>(state.font ? state.font : Stock(SYSTEM_FONT)); }

    QPaintDevice* Target() {
        switch (kind) {
            case Kind::Window:
                if (!window || !WindowBase::IsLive(window) || !widget) return nullptr;
                return &window->Surface();
            case Kind::Memory:
                return state.bitmap ? &static_cast<BitmapHandle*>(state.bitmap)->image : nullptr;
            case Kind::Device:
                return device;
            case Kind::Screen:
                return &screen;
            case Kind::None:
                return nullptr;
        }
        return nullptr;
    }
    QImage* TargetImage() {
        QPaintDevice* t = Target();
        return t && t->devType() == QInternal::Image ? static_cast<QImage*>(t) : nullptr;
    }
    bool TargetMono() const {
        return kind == Kind::Memory && state.bitmap && static_cast<BitmapHandle*>(state.bitmap)->mono;
    }
    QRect Bounds() {
        QPaintDevice* t = Target();
        return t ? QRect(0, 0, t->width(), t->height()) : QRect();
    }
    QPoint Offset() const { return state.viewportOrg - state.windowOrg; }
    QRegion EffectiveClip() {
        QRegion r = baseClip.isEmpty() ? QRegion(Bounds()) : baseClip.intersected(Bounds());
        if (state.hasClip) r &= state.clip;
        return r;
    }

    void Close() {
        if (!painter) return;
        painter->end();
        painter.reset();
        std::lock_guard g(g_paintersLock);
        if (auto it = g_painters.find(painterDevice); it != g_painters.end() && it->second == this)
            g_painters.erase(it);
        painterDevice = nullptr;
    }

    // The painter on the target, set to this context's origin and clip.
    QPainter* P() {
        QPaintDevice* t = Target();
        if (!t) return nullptr;
        if (painter && painterDevice != t) Close();
        if (!painter) {
            DcImpl* other = nullptr;
            {
                std::lock_guard g(g_paintersLock);
                if (auto it = g_painters.find(t); it != g_painters.end()) other = it->second;
            }
            if (other && other != this) other->Close();
            painter = std::make_unique<QPainter>();
            if (!painter->begin(t)) {
                painter.reset();
                return nullptr;
            }
            painterDevice = t;
            std::lock_guard g(g_paintersLock);
            g_painters[t] = this;
        }
        QPainter* p = painter.get();
        p->resetTransform();
        p->setClipRegion(EffectiveClip());
        p->translate(Offset());
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::TextAntialiasing, FontH()->log.lfQuality != NONANTIALIASED_QUALITY);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setBackgroundMode(Qt::TransparentMode);
        p->setOpacity(1.0);
        return p;
    }

    bool RasterCapable() {
        QImage* img = TargetImage();
        return img != nullptr;
    }

    // Sets the composition for a binary raster operation; false when nothing is to be drawn.
    bool SetRop(QPainter* p, int rop, QColor& colour) {
        const bool raster = RasterCapable();
        switch (rop) {
            case R2_COPYPEN:
                p->setCompositionMode(QPainter::CompositionMode_SourceOver);
                return true;
            case R2_BLACK:
                colour = Qt::black;
                return true;
            case R2_WHITE:
                colour = Qt::white;
                return true;
            case R2_NOP:
                return false;
            case R2_NOTCOPYPEN:
                colour = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
                return true;
            default:
                break;
        }
        if (!raster) return true;  // raster operations exist on images only
        using M = QPainter::CompositionMode;
        M m = M::CompositionMode_SourceOver;
        switch (rop) {
            case R2_NOTXORPEN:
                m = M::RasterOp_NotSourceXorDestination;
                break;
            case R2_XORPEN:
                m = M::RasterOp_SourceXorDestination;
                break;
            case R2_MASKPEN:
                m = M::RasterOp_SourceAndDestination;
                break;
            case R2_MERGEPEN:
                m = M::RasterOp_SourceOrDestination;
                break;
            case R2_NOT:
                m = M::RasterOp_NotDestination;
                break;
            case R2_NOTMASKPEN:
                m = M::RasterOp_NotSourceOrNotDestination;
                break;
            case R2_NOTMERGEPEN:
                m = M::RasterOp_NotSourceAndNotDestination;
                break;
            case R2_MASKNOTPEN:
                m = M::RasterOp_NotSourceAndDestination;
                break;
            case R2_MASKPENNOT:
                m = M::RasterOp_SourceAndNotDestination;
                break;
            case R2_MERGENOTPEN:
                m = M::RasterOp_NotSourceOrDestination;
                break;
            case R2_MERGEPENNOT:
                m = M::RasterOp_SourceOrNotDestination;
                break;
            default:
                break;
        }
        p->setCompositionMode(m);
        return true;
    }

    void Drew() {
        if (kind == Kind::Window && window && WindowBase::IsLive(window)) {
            window->surfaceUsed = true;
            if (!paintCycle) window->SurfaceChanged(QRect(QPoint(0, 0), window->widget->size()));
        }
    }

    PenHandle* Pen() const { return static_cast<PenHandle*>(state.pen); }
    BrushHandle* Brush() const { return static_cast<BrushHandle*>(state.brush); }
    QFont Font() const { return FontH()->font; }

    // The source colour a raster operation leaves the screen unchanged with, if there is one.
    static std::optional<QColor> NeutralOf(int rop) {
        switch (rop) {
            case R2_MASKPEN:
            case R2_NOTXORPEN:
            case R2_MERGENOTPEN:
                return QColor(Qt::white);
            case R2_MERGEPEN:
            case R2_XORPEN:
            case R2_MASKNOTPEN:
                return QColor(Qt::black);
            default:
                return std::nullopt;
        }
    }

    bool SetBrush(QPainter* p, const BrushHandle* b) {
        if (!b || b->IsNull()) {
            p->setBrush(Qt::NoBrush);
            return false;
        }
        switch (b->style) {
            case BS_HATCHED: {
                const QBrush hatch = BrushOf(b);
                // Under a raster operation Qt takes the pattern's gaps for black source pixels;
                // the gaps must leave the screen as it is (or show the background colour), so the
                // pattern goes in as an opaque tile whose gaps are the operation's neutral colour.
                const std::optional<QColor> gap =
                    state.bkMode == OPAQUE ? std::optional<QColor>(ToQColor(state.bkColor)) : NeutralOf(state.rop2);
                if (RasterCapable() && state.rop2 != R2_COPYPEN && gap) {
                    QImage tile(8, 8, QImage::Format_RGB32);
                    tile.fill(*gap);
                    QPainter(&tile).fillRect(tile.rect(), hatch);
                    p->setBrush(QBrush(tile));
                    break;
                }
                p->setBrush(hatch);
                if (state.bkMode == OPAQUE) {
                    p->setBackgroundMode(Qt::OpaqueMode);
                    p->setBackground(ToQColor(state.bkColor));
                }
                break;
            }
            case BS_PATTERN:
            case BS_DIBPATTERN:
                p->setBrush(QBrush(b->pattern));
                p->setBrushOrigin(-Offset());
                break;
            default:
                p->setBrush(ToQColor(b->color));
                break;
        }
        return true;
    }

    // A one-pixel line from a to b without b, continuing the dash pattern in `phase`.
    void ThinLine(std::vector<QPoint>& on, std::vector<QPoint>& off, QPoint a, QPoint b,
                  const std::vector<int>& pattern, int& phase) {
        // A segment far longer than any device (a value far outside a graph's range) is first cut
        // to what can show: walking it pixel by pixel would cost its whole length.
        if (IsLong(a, b) && !ClipToVisible(a, b)) return;
        int x = a.x(), y = a.y();
        const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
        int err = dx + dy;
        int period = 0;
        for (int v : pattern) period += v;
        while (x != b.x() || y != b.y()) {
            bool lit = true;
            if (period > 0) {
                int k = phase % period, i = 0;
                while (k >= pattern[static_cast<std::size_t>(i)]) k -= pattern[static_cast<std::size_t>(i++)];
                lit = (i % 2) == 0;
                ++phase;
            }
            (lit ? on : off).emplace_back(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    static bool IsLong(QPoint a, QPoint b) {
        constexpr long long kLongLine = 8192;
        return std::llabs(static_cast<long long>(b.x()) - a.x()) > kLongLine ||
               std::llabs(static_cast<long long>(b.y()) - a.y()) > kLongLine;
    }

    // Cuts the segment to the device's area in logical units (with a margin), false when nothing
    // of it lies there.
    bool ClipToVisible(QPoint& a, QPoint& b) {
        QPainter* p = P();
        if (!p || !p->device()) return true;
        const QRectF area = p->deviceTransform()
                                .inverted()
                                .mapRect(QRectF(0, 0, p->device()->width(), p->device()->height()))
                                .adjusted(-2, -2, 2, 2);
        const double x0 = a.x(), y0 = a.y(), dx = b.x() - x0, dy = b.y() - y0;
        double t0 = 0, t1 = 1;
        const auto edge = [&](double q, double r) {  // Liang-Barsky: q t <= r
            if (q == 0) return r >= 0;
            const double t = r / q;
            if (q < 0) {
                if (t > t1) return false;
                t0 = std::max(t0, t);
            } else {
                if (t < t0) return false;
                t1 = std::min(t1, t);
            }
            return true;
        };
        if (!edge(-dx, x0 - area.left()) || !edge(dx, area.right() - x0) || !edge(-dy, y0 - area.top()) ||
            !edge(dy, area.bottom() - y0))
            return false;
        const QPoint na(static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy)));
        const QPoint nb(static_cast<int>(std::lround(x0 + t1 * dx)), static_cast<int>(std::lround(y0 + t1 * dy)));
        a = na;
        b = nb;
        return true;
    }

    std::vector<int> ThinPattern(const PenHandle* pen) const {
        switch (pen->style) {
            case PS_DASH:
                return {18, 6};
            case PS_DOT:
                return {3, 3};
            case PS_DASHDOT:
                return {9, 6, 3, 6};
            case PS_DASHDOTDOT:
                return {9, 3, 3, 3, 3, 3};
            case PS_ALTERNATE:
                return {1, 1};
            case PS_USERSTYLE: {
                std::vector<int> v;
                for (DWORD d : pen->userStyle) v.push_back(static_cast<int>(std::max<DWORD>(d, 1)));
                if (v.size() % 2) v.push_back(v.back());
                return v;
            }
            default:
                return {};
        }
    }

    // Strokes the path through `points` with the current pen; `closed` joins the last point to the
    // first. One-pixel pens leave out the final end point, as the platform's lines do.
    void Stroke(const std::vector<QPoint>& points, bool closed) {
        const PenHandle* pen = Pen();
        if (!pen || pen->IsNull() || points.size() < 2) return;
        QPainter* p = P();
        if (!p) return;
        QColor colour = ToQColor(pen->color);
        if (!SetRop(p, state.rop2, colour)) return;
        if (pen->IsThin()) {
            const std::vector<int> pattern = ThinPattern(pen);
            // Solid one-pixel pens: straight runs are filled as spans, the cheap way to draw the
            // long vertical strokes of waveform columns; slanted segments go point by point.
            std::vector<QPoint> on, off;
            if (pattern.empty() && p->worldTransform().type() <= QTransform::TxTranslate &&
                p->deviceTransform().type() <= QTransform::TxTranslate) {
                const auto segment = [&](QPoint a, QPoint b) {
                    if (IsLong(a, b) && !ClipToVisible(a, b)) return;
                    if (a.y() == b.y() && a.x() != b.x())
                        p->fillRect(a.x() < b.x() ? QRect(a.x(), a.y(), b.x() - a.x(), 1)
                                                  : QRect(b.x() + 1, a.y(), a.x() - b.x(), 1),
                                    colour);
                    else if (a.x() == b.x() && a.y() != b.y())
                        p->fillRect(a.y() < b.y() ? QRect(a.x(), a.y(), 1, b.y() - a.y())
                                                  : QRect(a.x(), b.y() + 1, 1, a.y() - b.y()),
                                    colour);
                    else {
                        int unused = 0;
                        ThinLine(on, off, a, b, pattern, unused);
                    }
                };
                for (std::size_t i = 0; i + 1 < points.size(); ++i) segment(points[i], points[i + 1]);
                if (closed) segment(points.back(), points.front());
                if (!on.empty()) {
                    QPen qp(colour, 0);
                    qp.setCosmetic(true);
                    p->setPen(qp);
                    p->drawPoints(on.data(), static_cast<int>(on.size()));
                }
                Drew();
                return;
            }
            int phase = 0;
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                ThinLine(on, off, points[i], points[i + 1], pattern, phase);
            if (closed) ThinLine(on, off, points.back(), points.front(), pattern, phase);
            QPen qp(colour, 0);
            qp.setCosmetic(true);
            p->setPen(qp);
            if (!on.empty()) p->drawPoints(on.data(), static_cast<int>(on.size()));
            if (!off.empty() && state.bkMode == OPAQUE) {
                QColor gap = ToQColor(state.bkColor);
                SetRop(p, state.rop2, gap);
                p->setPen(QPen(gap, 0));
                p->drawPoints(off.data(), static_cast<int>(off.size()));
            }
        } else {
            QPen qp(colour, pen->width);
            qp.setCapStyle(pen->endCap == PS_ENDCAP_FLAT     ? Qt::FlatCap
                           : pen->endCap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                                             : Qt::RoundCap);
            qp.setJoinStyle(pen->join == PS_JOIN_MITER   ? Qt::MiterJoin
                            : pen->join == PS_JOIN_BEVEL ? Qt::BevelJoin
                                                         : Qt::RoundJoin);
            switch (pen->style) {
                case PS_DASH:
                    qp.setStyle(Qt::DashLine);
                    break;
                case PS_DOT:
                    qp.setStyle(Qt::DotLine);
                    break;
                case PS_DASHDOT:
                    qp.setStyle(Qt::DashDotLine);
                    break;
                case PS_DASHDOTDOT:
                    qp.setStyle(Qt::DashDotDotLine);
                    break;
                case PS_USERSTYLE: {
                    QList<qreal> dashes;
                    for (DWORD d : pen->userStyle) dashes << std::max<qreal>(0.01, static_cast<qreal>(d) / pen->width);
                    if (dashes.size() % 2) dashes << dashes.back();
                    if (!dashes.isEmpty()) qp.setDashPattern(dashes);
                    break;
                }
                default:
                    break;
            }
            p->setPen(qp);
            p->setBrush(Qt::NoBrush);
            QPolygon poly;
            for (const QPoint& pt : points) poly << pt;
            if (closed)
                p->drawPolygon(poly);
            else
                p->drawPolyline(poly);
        }
        Drew();
    }

    // Fills a shape with the current brush (under the binary raster operation).
    template <class Draw>
    void FillShape(Draw draw) {
        QPainter* p = P();
        if (!p) return;
        const BrushHandle* b = Brush();
        if (!b || b->IsNull()) return;
        QColor colour = ToQColor(b->color);
        if (!SetRop(p, state.rop2, colour)) return;
        if (b->style == BS_SOLID || state.rop2 == R2_BLACK || state.rop2 == R2_WHITE || state.rop2 == R2_NOTCOPYPEN)
            p->setBrush(colour);
        else
            SetBrush(p, b);
        p->setPen(Qt::NoPen);
        draw(p);
        Drew();
    }

    void Fill(const QRect& r, const QBrush& brush,
              QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
        if (r.isEmpty()) return;
        QPainter* p = P();
        if (!p) return;
        if (mode != QPainter::CompositionMode_SourceOver && !RasterCapable())
            mode = QPainter::CompositionMode_SourceOver;
        p->setCompositionMode(mode);
        p->fillRect(r, brush);
        Drew();
    }

    QBrush BrushOf(const BrushHandle* b) {
        if (!b || b->IsNull()) return Qt::NoBrush;
        if (b->style == BS_HATCHED) {
            static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(ToQColor(b->color), styles[std::clamp(b->hatch, 0, 5)]);
        }
        if (b->style == BS_PATTERN || b->style == BS_DIBPATTERN) return QBrush(b->pattern);
        return QBrush(ToQColor(b->color));
    }

    void FillWithBrush(const QRect& r, const BrushHandle* b) {
        if (!b || b->IsNull() || r.isEmpty()) return;
        QPainter* p = P();
        if (!p) return;
        if (b->style == BS_HATCHED && state.bkMode == OPAQUE) p->fillRect(r, ToQColor(state.bkColor));
        if (b->style == BS_PATTERN || b->style == BS_DIBPATTERN) p->setBrushOrigin(-Offset());
        p->fillRect(r, BrushOf(b));
        Drew();
    }

    template <class H>
    static void Select(H*& slot, GdiHandle* h) {
        Handle::Retain(h);
        Handle::Release(slot);
        slot = static_cast<H*>(h);
    }
    static DcImpl* Of(const CDC* dc) { return dc ? dc->m_impl.get() : nullptr; }
};

void EndPaintersOn(QPaintDevice* device) {
    DcImpl* holder = nullptr;
    {
        std::lock_guard g(g_paintersLock);
        if (auto it = g_painters.find(device); it != g_painters.end()) holder = it->second;
    }
    if (holder) holder->Close();
}

void AttachWindowSurface(CDC& dc, WindowBase* window, const QRegion& clip, bool paintCycle) {
    DcImpl* d = DcImpl::Of(&dc);
    d->Close();
    d->kind = DcImpl::Kind::Window;
    d->window = window;
    d->widget = window->widget;
    d->paintCycle = paintCycle;
    d->baseClip = clip.isEmpty() ? QRegion(window->ClientRect()) : clip;
    dc.m_hDC = &dc;
    dc.m_hAttribDC = &dc;
}

}  // namespace platform::ui::detail

using platform::ui::detail::BitmapHandle;
using platform::ui::detail::BrushHandle;
using platform::ui::detail::DcImpl;
using platform::ui::detail::FontHandle;
using platform::ui::detail::GdiHandle;
using platform::ui::detail::PenHandle;
using platform::ui::detail::RgnHandle;
using platform::ui::detail::ToQColor;

namespace {

QString Q(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}
QString Q(LPCTSTR s, int count) {
    if (!s) return QString();
    if (count < 0) return QString::fromUtf16(s);
    return QString::fromUtf16(s, count);
}

QRect RectOf(LPCRECT r) {
    return QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
}

QRect Normalized(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Contexts

CDC::CDC() : m_impl(std::make_unique<DcImpl>(this)) {
    m_impl->Init();
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::Memory;
    if (!m_impl->defaultBitmap) {
        auto* b = new BitmapHandle;
        b->image = QImage(1, 1, QImage::Format_RGB32);
        b->image.fill(Qt::black);
        b->mono = true;
        m_impl->defaultBitmap = b;
    }
    m_impl->Select(m_impl->state.bitmap, m_impl->defaultBitmap);
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::None;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return TRUE;
}

BOOL CDC::AttachDevice(QPaintDevice* device) {
    if (!device) return FALSE;
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::Device;
    m_impl->device = device;
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreateScreenDC() {
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::Screen;
    m_impl->screen = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

QImage* CDC::GetImage() const {
    QImage* img = m_impl->TargetImage();
    if (img) m_impl->Close();
    return img;
}

QPaintDevice* CDC::GetDevice() const {
    return m_impl->Target();
}

// ---------------------------------------------------------------------------------------------
// Selection

CPen* CDC::SelectObject(CPen* pen) {
    if (!pen || !pen->m_hObject) return nullptr;
    CPen* old = CPen::FromHandle(m_impl->state.pen);
    m_impl->Select(m_impl->state.pen, pen->m_hObject);
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->m_hObject) return nullptr;
    CBrush* old = CBrush::FromHandle(m_impl->state.brush);
    m_impl->Select(m_impl->state.brush, brush->m_hObject);
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->m_hObject) return nullptr;
    CFont* old = CFont::FromHandle(m_impl->FontH());
    m_impl->Select(m_impl->state.font, font->m_hObject);
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap || !bitmap->m_hObject || m_impl->kind != DcImpl::Kind::Memory) return nullptr;
    auto* h = static_cast<BitmapHandle*>(bitmap->m_hObject);
    if (h->selectedIn && h->selectedIn != this) return nullptr;  // one context at a time, as on the platform
    CBitmap* old = CBitmap::FromHandle(m_impl->state.bitmap);
    m_impl->Close();
    if (m_impl->state.bitmap) static_cast<BitmapHandle*>(m_impl->state.bitmap)->selectedIn = nullptr;
    m_impl->Select(m_impl->state.bitmap, h);
    h->selectedIn = this;
    return old;
}

int CDC::SelectObject(CRgn* region) {
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object || !object->m_hObject) return nullptr;
    switch (object->m_hObject->kind) {
        case GdiHandle::Kind::Pen:
            return SelectObject(static_cast<CPen*>(object));
        case GdiHandle::Kind::Brush:
            return SelectObject(static_cast<CBrush*>(object));
        case GdiHandle::Kind::Font:
            return SelectObject(static_cast<CFont*>(object));
        case GdiHandle::Kind::Bitmap:
            return SelectObject(static_cast<CBitmap*>(object));
        case GdiHandle::Kind::Region:
            SelectClipRgn(static_cast<CRgn*>(object));
            return nullptr;
    }
    return nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    CGdiObject* old = SelectObject(CGdiObject::FromHandle(object));
    return old ? old->m_hObject : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    return SelectObject(CGdiObject::FromHandle(GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(m_impl->state.pen);
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(m_impl->state.brush);
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(m_impl->FontH());
}
CBitmap* CDC::GetCurrentBitmap() const {
    return m_impl->state.bitmap ? CBitmap::FromHandle(m_impl->state.bitmap) : nullptr;
}

int CDC::SaveDC() {
    m_impl->state.RetainAll();
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    auto& stack = m_impl->saved;
    const int n = static_cast<int>(stack.size());
    const int target = saved < 0 ? n + saved + 1 : saved;  // -1: the last one saved
    if (target < 1 || target > n) return FALSE;
    m_impl->Close();
    if (m_impl->state.bitmap != stack[static_cast<std::size_t>(target - 1)].bitmap && m_impl->state.bitmap)
        static_cast<BitmapHandle*>(m_impl->state.bitmap)->selectedIn = nullptr;
    m_impl->state.ReleaseAll();
    m_impl->state = stack[static_cast<std::size_t>(target - 1)];
    for (int i = n - 1; i >= target; --i) stack[static_cast<std::size_t>(i)].ReleaseAll();
    stack.resize(static_cast<std::size_t>(target - 1));
    if (m_impl->state.bitmap) static_cast<BitmapHandle*>(m_impl->state.bitmap)->selectedIn = this;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Attributes

COLORREF CDC::SetTextColor(COLORREF c) {
    return std::exchange(m_impl->state.textColor, c);
}
COLORREF CDC::GetTextColor() const {
    return m_impl->state.textColor;
}
COLORREF CDC::SetBkColor(COLORREF c) {
    return std::exchange(m_impl->state.bkColor, c);
}
COLORREF CDC::GetBkColor() const {
    return m_impl->state.bkColor;
}
int CDC::SetBkMode(int mode) {
    return mode == TRANSPARENT || mode == OPAQUE ? std::exchange(m_impl->state.bkMode, mode) : 0;
}
int CDC::GetBkMode() const {
    return m_impl->state.bkMode;
}
UINT CDC::SetTextAlign(UINT flags) {
    return std::exchange(m_impl->state.textAlign, flags);
}
UINT CDC::GetTextAlign() const {
    return m_impl->state.textAlign;
}
int CDC::SetROP2(int mode) {
    return mode >= R2_BLACK && mode <= R2_WHITE ? std::exchange(m_impl->state.rop2, mode) : 0;
}
int CDC::GetROP2() const {
    return m_impl->state.rop2;
}
int CDC::SetStretchBltMode(int mode) {
    return std::exchange(m_impl->state.stretchMode, mode);
}
int CDC::GetStretchBltMode() const {
    return m_impl->state.stretchMode;
}
int CDC::SetPolyFillMode(int mode) {
    return std::exchange(m_impl->state.polyFill, mode);
}
int CDC::GetPolyFillMode() const {
    return m_impl->state.polyFill;
}
int CDC::SetMapMode(int mode) {
    return std::exchange(m_impl->state.mapMode, mode);
}
int CDC::GetMapMode() const {
    return m_impl->state.mapMode;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const QPoint old = std::exchange(m_impl->state.viewportOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}
CPoint CDC::GetViewportOrg() const {
    return CPoint(m_impl->state.viewportOrg.x(), m_impl->state.viewportOrg.y());
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const QPoint old = m_impl->state.viewportOrg;
    m_impl->state.viewportOrg += QPoint(dx, dy);
    return CPoint(old.x(), old.y());
}
CPoint CDC::SetWindowOrg(int x, int y) {
    const QPoint old = std::exchange(m_impl->state.windowOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}
CPoint CDC::GetWindowOrg() const {
    return CPoint(m_impl->state.windowOrg.x(), m_impl->state.windowOrg.y());
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    const QPoint o = m_impl->Offset();
    for (int i = 0; i < count; ++i) points[i].x += o.x(), points[i].y += o.y();
}
void CDC::LPtoDP(LPRECT r) const {
    const QPoint o = m_impl->Offset();
    r->left += o.x(), r->right += o.x(), r->top += o.y(), r->bottom += o.y();
}
void CDC::DPtoLP(LPPOINT points, int count) const {
    const QPoint o = m_impl->Offset();
    for (int i = 0; i < count; ++i) points[i].x -= o.x(), points[i].y -= o.y();
}
void CDC::DPtoLP(LPRECT r) const {
    const QPoint o = m_impl->Offset();
    r->left -= o.x(), r->right -= o.x(), r->top -= o.y(), r->bottom -= o.y();
}

int CDC::GetDeviceCaps(int index) const {
    QPaintDevice* device = m_impl->kind == DcImpl::Kind::Device ? m_impl->device : nullptr;
    QScreen* screen = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    const int width = device ? device->width() : screen ? screen->geometry().width() : 1024;
    const int height = device ? device->height() : screen ? screen->geometry().height() : 768;
    switch (index) {
        case LOGPIXELSX:
            return dpiX;
        case LOGPIXELSY:
            return dpiY;
        case HORZRES:
        case PHYSICALWIDTH:
            return width;
        case VERTRES:
        case PHYSICALHEIGHT:
            return height;
        case HORZSIZE:
            return static_cast<int>(std::lround(width * 25.4 / dpiX));
        case VERTSIZE:
            return static_cast<int>(std::lround(height * 25.4 / dpiY));
        case BITSPIXEL:
            return m_impl->TargetMono() ? 1 : 32;
        case PLANES:
            return 1;
        case RASTERCAPS:
            return 0x7E99;
        default:
            return 0;
    }
}

BOOL CDC::IsPrinting() const {
    return m_impl->kind == DcImpl::Kind::Device && m_impl->device->devType() != QInternal::Image;
}

// ---------------------------------------------------------------------------------------------
// Clipping

int CDC::SelectClipRgn(CRgn* region) {
    m_impl->Close();
    if (!region || !region->m_hObject) {
        m_impl->state.hasClip = false;
        m_impl->state.clip = QRegion();
        return SIMPLEREGION;
    }
    m_impl->state.hasClip = true;
    m_impl->state.clip = static_cast<RgnHandle*>(region->m_hObject)->region;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::SelectClipRgn(CRgn* region, int mode) {
    if (mode == RGN_COPY) return SelectClipRgn(region);
    if (!region || !region->m_hObject) return RGN_ERROR;
    const QRegion r = static_cast<RgnHandle*>(region->m_hObject)->region;
    QRegion current = m_impl->state.hasClip ? m_impl->state.clip : QRegion(m_impl->Bounds());
    switch (mode) {
        case RGN_AND:
            current &= r;
            break;
        case RGN_OR:
            current |= r;
            break;
        case RGN_XOR:
            current ^= r;
            break;
        case RGN_DIFF:
            current -= r;
            break;
        default:
            return RGN_ERROR;
    }
    m_impl->state.hasClip = true;
    m_impl->state.clip = current;
    return platform::ui::detail::RegionKind(current);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    const QRect rect = Normalized(l, t, r, b).translated(m_impl->Offset());
    QRegion current = m_impl->state.hasClip ? m_impl->state.clip : QRegion(m_impl->Bounds());
    m_impl->state.clip = current & QRegion(rect);
    m_impl->state.hasClip = true;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::IntersectClipRect(LPCRECT r) {
    return IntersectClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    const QRect rect = Normalized(l, t, r, b).translated(m_impl->Offset());
    QRegion current = m_impl->state.hasClip ? m_impl->state.clip : QRegion(m_impl->Bounds());
    m_impl->state.clip = current - QRegion(rect);
    m_impl->state.hasClip = true;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::ExcludeClipRect(LPCRECT r) {
    return ExcludeClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::GetClipBox(LPRECT rect) const {
    const QRegion clip = m_impl->EffectiveClip();
    if (rect) {
        if (clip.isEmpty()) {
            *rect = RECT{0, 0, 0, 0};
        } else {
            const QRect b = clip.boundingRect().translated(-m_impl->Offset());
            *rect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
        }
    }
    return platform::ui::detail::RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const {
    return m_impl->EffectiveClip().contains(QPoint(x, y) + m_impl->Offset());
}

BOOL CDC::RectVisible(LPCRECT rect) const {
    return rect && m_impl->EffectiveClip().intersects(RectOf(rect).translated(m_impl->Offset()));
}

// ---------------------------------------------------------------------------------------------
// Lines and shapes

CPoint CDC::MoveTo(int x, int y) {
    const QPoint old = std::exchange(m_impl->state.pos, QPoint(x, y));
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y) {
    m_impl->Stroke({m_impl->state.pos, QPoint(x, y)}, false);
    m_impl->state.pos = QPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const {
    return CPoint(m_impl->state.pos.x(), m_impl->state.pos.y());
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    m_impl->Stroke(pts, false);
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
    if (!points || count < 1) return FALSE;
    std::vector<QPoint> pts{m_impl->state.pos};
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    m_impl->Stroke(pts, false);
    m_impl->state.pos = pts.back();
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    QPolygon poly;
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) {
        poly << QPoint(points[i].x, points[i].y);
        pts.emplace_back(points[i].x, points[i].y);
    }
    const Qt::FillRule rule = m_impl->state.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    m_impl->FillShape([&](QPainter* p) { p->drawPolygon(poly, rule); });
    m_impl->Stroke(pts, true);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const PenHandle* pen = m_impl->Pen();
    if (!pen || pen->IsNull()) {
        // Without a pen the figure is one pixel smaller, as on the platform.
        m_impl->FillShape([&](QPainter* p) { p->drawRect(QRect(l, t, r - l - 1, b - t - 1)); });
        return TRUE;
    }
    if (pen->IsThin()) {
        m_impl->FillShape([&](QPainter* p) { p->drawRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2)); });
        if (r - l >= 1 && b - t >= 1) m_impl->Stroke({{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}}, true);
        return TRUE;
    }
    const int inset = pen->style == PS_INSIDEFRAME ? pen->width / 2 : 0;
    m_impl->FillShape([&](QPainter* p) { p->drawRect(QRect(l, t, r - l, b - t)); });
    m_impl->Stroke({{l + inset, t + inset},
                    {r - 1 - inset, t + inset},
                    {r - 1 - inset, b - 1 - inset},
                    {l + inset, b - 1 - inset}},
                   true);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT r) {
    return Rectangle(r->left, r->top, r->right, r->bottom);
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const QRectF box(l, t, r - l - 1, b - t - 1);
    m_impl->FillShape([&](QPainter* p) { p->drawRoundedRect(box, w / 2.0, h / 2.0); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        QPen qp(colour, pen->IsThin() ? 0 : pen->width);
        if (pen->IsThin()) qp.setCosmetic(true);
        p->setPen(qp);
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(box, w / 2.0, h / 2.0);
        m_impl->Drew();
    }
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT r, POINT e) {
    return RoundRect(r->left, r->top, r->right, r->bottom, e.x, e.y);
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const QRect box(l, t, r - l - 1, b - t - 1);
    m_impl->FillShape([&](QPainter* p) { p->drawEllipse(box); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(box);
        m_impl->Drew();
    }
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT r) {
    return Ellipse(r->left, r->top, r->right, r->bottom);
}

namespace {
// The angle (degrees, counter-clockwise, y up) of a point seen from the box's centre.
double AngleOf(const QRectF& box, int x, int y) {
    const QPointF c = box.center();
    return std::atan2(-(y - c.y()), x - c.x()) * 180.0 / std::numbers::pi;
}
}  // namespace

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QRectF box(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1);
    const double a1 = AngleOf(box, x1, y1);
    double span = AngleOf(box, x2, y2) - a1;
    if (span <= 0) span += 360;
    const PenHandle* pen = m_impl->Pen();
    if (!pen || pen->IsNull()) return TRUE;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    QColor colour = ToQColor(pen->color);
    if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
    p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
    p->drawArc(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QRectF box(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1);
    const double a1 = AngleOf(box, x1, y1);
    double span = AngleOf(box, x2, y2) - a1;
    if (span <= 0) span += 360;
    m_impl->FillShape([&](QPainter* p) { p->drawPie(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16)); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
        p->setBrush(Qt::NoBrush);
        p->drawPie(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
        m_impl->Drew();
    }
    return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush || !brush->m_hObject) return;
    m_impl->FillWithBrush(Normalized(rect->left, rect->top, rect->right, rect->bottom),
                          static_cast<BrushHandle*>(brush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!rect) return;
    // As the platform's: through the background colour, which keeps the new value.
    SetBkColor(color);
    m_impl->Fill(Normalized(rect->left, rect->top, rect->right, rect->bottom), ToQColor(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush || !brush->m_hObject) return;
    const QRect r = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return;
    const auto* b = static_cast<BrushHandle*>(brush->m_hObject);
    m_impl->FillWithBrush(QRect(r.left(), r.top(), r.width(), 1), b);
    m_impl->FillWithBrush(QRect(r.left(), r.bottom(), r.width(), 1), b);
    m_impl->FillWithBrush(QRect(r.left(), r.top(), 1, r.height()), b);
    m_impl->FillWithBrush(QRect(r.right(), r.top(), 1, r.height()), b);
}

void CDC::InvertRect(LPCRECT rect) {
    if (!rect) return;
    m_impl->Fill(Normalized(rect->left, rect->top, rect->right, rect->bottom), Qt::white,
                 QPainter::RasterOp_NotDestination);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!rect) return;
    const QRect r = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    QPainter* p = m_impl->P();
    if (!p) return;
    std::vector<QPoint> dots;
    for (int x = r.left(); x <= r.right(); x += 2) dots.emplace_back(x, r.top()), dots.emplace_back(x, r.bottom());
    for (int y = r.top(); y <= r.bottom(); y += 2) dots.emplace_back(r.left(), y), dots.emplace_back(r.right(), y);
    if (m_impl->RasterCapable()) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 0));
    p->drawPoints(dots.data(), static_cast<int>(dots.size()));
    m_impl->Drew();
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    const bool raised = edge & (BDR_RAISEDOUTER | BDR_RAISEDINNER);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF tl = raised ? light : dark, br = raised ? dark : light;
    const COLORREF bk = GetBkColor();
    CRect r(rect);
    if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    SetBkColor(bk);
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    if (!region || !region->m_hObject || !brush || !brush->m_hObject) return FALSE;
    for (const QRect& r : static_cast<RgnHandle*>(region->m_hObject)->region)
        m_impl->FillWithBrush(r, static_cast<BrushHandle*>(brush->m_hObject));
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
    if (!region || !region->m_hObject || !brush || !brush->m_hObject) return FALSE;
    const QRegion& rgn = static_cast<RgnHandle*>(region->m_hObject)->region;
    const QRegion inner =
        rgn.translated(width, 0) & rgn.translated(-width, 0) & rgn.translated(0, height) & rgn.translated(0, -height);
    for (const QRect& r : rgn - inner) m_impl->FillWithBrush(r, static_cast<BrushHandle*>(brush->m_hObject));
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region) {
    return FillRgn(region, GetCurrentBrush());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    QPainter* p = m_impl->P();
    if (!p) return CLR_INVALID;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    m_impl->Drew();
    return color;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
    return SetPixel(x, y, color) != CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
    QImage* img = m_impl->TargetImage();
    if (!img) return CLR_INVALID;
    m_impl->Close();
    const QPoint d = QPoint(x, y) + m_impl->Offset();
    if (!img->rect().contains(d) || !m_impl->EffectiveClip().contains(d)) return CLR_INVALID;
    const QRgb px = img->pixel(d);
    return RGB(qRed(px), qGreen(px), qBlue(px));
}

BOOL CDC::GradientFill(TRIVERTEX* v, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    if (!v || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
        const TRIVERTEX& a = v[rects[i].UpperLeft];
        const TRIVERTEX& b = v[rects[i].LowerRight];
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        const int steps = horizontal ? x1 - x0 : y1 - y0;
        // Left to right (top to bottom) from the first vertex's colour to the second's.
        const TRIVERTEX& from = (horizontal ? a.x <= b.x : a.y <= b.y) ? a : b;
        const TRIVERTEX& to = &from == &a ? b : a;
        for (int s = 0; s < steps; ++s) {
            const auto lerp = [&](COLOR16 c0, COLOR16 c1) {
                return static_cast<int>((c0 + (static_cast<long long>(c1) - c0) * s / std::max(1, steps)) >> 8);
            };
            const QColor c(lerp(from.Red, to.Red), lerp(from.Green, to.Green), lerp(from.Blue, to.Blue));
            if (horizontal)
                p->fillRect(QRect(x0 + s, y0, 1, y1 - y0), c);
            else
                p->fillRect(QRect(x0, y0 + s, x1 - x0, 1), c);
        }
    }
    m_impl->Drew();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

// "&x" draws x (the platform underlines it), "&&" draws "&".
QString StripPrefix(const QString& s) {
    QString out;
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
    const QFontMetrics fm(font);
    const platform::ui::detail::Metrics mt = platform::ui::detail::MetricsOf(font);
    const UINT align = m_impl->state.textAlign;
    QPoint ref(x, y);
    if (align & TA_UPDATECP) ref = m_impl->state.pos;
    const int width = fm.horizontalAdvance(s);
    int left = 0;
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
    p->translate(ref);
    if (escapement) p->rotate(-escapement / 10.0);
    if (m_impl->state.bkMode == OPAQUE)
        p->fillRect(QRect(left, baseline - mt.ascent, width, mt.height), ToQColor(m_impl->state.bkColor));
    p->setFont(font);
    p->setPen(ToQColor(m_impl->state.textColor));
    p->drawText(QPoint(left, baseline), s);
    if ((align & TA_UPDATECP) && (align & TA_CENTER) == TA_LEFT) m_impl->state.pos = ref + QPoint(width, 0);
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT) {
    if (rect && (options & ETO_OPAQUE)) m_impl->Fill(RectOf(rect), ToQColor(m_impl->state.bkColor));
    if (!text || count == 0) return TRUE;
    if (rect && (options & ETO_CLIPPED)) {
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
    if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    const platform::ui::detail::Metrics mt = platform::ui::detail::MetricsOf(font);
    const int lineHeight = mt.height + ((format & DT_EXTERNALLEADING) ? mt.externalLeading : 0);
    const int tab = fm.averageCharWidth() * 8;
    const int boxWidth = rect->right - rect->left;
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
        const QStringList raw = s.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (const QString& para : raw) {
            if (!(format & DT_WORDBREAK)) {
                lines << para;
                continue;
            }
            QString current;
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
    if (!(format & DT_NOCLIP)) p->setClipRect(RectOf(rect), Qt::IntersectClip);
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
    if (count <= 0 || !stops) return origin + (rel / (8 * average) + 1) * 8 * average;
    if (count == 1) return origin + (rel / std::max(1, std::abs(stops[0])) + 1) * std::abs(stops[0]);
    for (int i = 0; i < count; ++i)
        if (std::abs(stops[i]) > rel) return origin + std::abs(stops[i]);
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
    const QFontMetrics fm(font);
    return CSize(fm.horizontalAdvance(Q(text, count)), platform::ui::detail::MetricsOf(font).height);
}

CSize CDC::GetTabbedTextExtent(const CString& text, int tabCount, LPINT tabStops) const {
    const QFontMetrics fm(m_impl->Font());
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
    tm->tmPitchAndFamily = m_impl->FontH()->log.lfPitchAndFamily;
    tm->tmCharSet = m_impl->FontH()->log.lfCharSet;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Blits

namespace {

// The source pixels of a blit, in the destination's colour model.
bool SourcePixels(DcImpl& dst, CDC* source, const QRect& logical, QImage& out) {
    if (!source) return false;
    DcImpl& src = *DcImpl::Of(source);
    QImage* img = src.TargetImage();
    if (!img) return false;
    src.Close();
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
            for (int x = 0; x < out.width(); ++x)
                if (qAlpha(row[x]) != 255) row[x] = qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
        }
    }
    return true;
}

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

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop) {
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, width, height, rop);
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    QImage part;
    if (!SourcePixels(*m_impl, source, Normalized(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight), part)) return FALSE;
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    const QRect dest = Normalized(x, y, x + width, y + height);
    if (part.size() != dest.size())
        part = part.scaled(dest.size(), Qt::IgnoreAspectRatio,
                           m_impl->state.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (rop == MERGECOPY) {
        // Source AND brush colour.
        const QRgb b = m_impl->Brush() ? ToQColor(m_impl->Brush()->color).rgb() : 0xFFFFFFFF;
        for (int yy = 0; yy < part.height(); ++yy) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(yy));
            for (int xx = 0; xx < part.width(); ++xx) row[xx] = (row[xx] & b) | 0xFF000000;
        }
        rop = SRCCOPY;
    }
    QPainter::CompositionMode mode;
    if (!ModeOfRop(rop, mode)) return FALSE;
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
    if (part.size() != QSize(width, height))
        part = part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int yy = 0; yy < part.height(); ++yy) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(yy));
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
    m_impl->Close();
    const QPoint o = m_impl->Offset();
    const QRect all = img->rect();
    const QRect area = scrollRect ? RectOf(scrollRect).translated(o).intersected(all) : all;
    const QRect clip = (clipRect ? RectOf(clipRect).translated(o).intersected(all) : all).intersected(area);
    const QImage moved = img->copy(area);
    {
        QPainter p(img);
        p.setClipRect(clip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area.topLeft() + QPoint(dx, dy), moved);
    }
    const QRegion uncovered = QRegion(clip) - QRegion(area.translated(dx, dy));
    if (updateRegion && updateRegion->m_hObject)
        static_cast<RgnHandle*>(updateRegion->m_hObject)->region = uncovered.translated(-o);
    if (updateRect) {
        const QRect b = uncovered.boundingRect().translated(-o);
        *updateRect = uncovered.isEmpty() ? RECT{0, 0, 0, 0}
                                          : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    m_impl->Drew();
    return TRUE;
}

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    return dc ? dc->GradientFill(vertices, vertexCount, mesh, meshCount, mode) : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Window contexts

CPaintDC::CPaintDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) return;
    m_hWnd = wnd->m_hWnd;
    QRegion region = w->invalid;
    if (region.isEmpty() || w->paintKind == platform::ui::detail::PaintKind::Control) region = QRegion(w->ClientRect());
    const bool erase = w->eraseNeeded;
    // Beginning to paint validates the region.
    w->invalid = QRegion();
    w->eraseNeeded = false;
    platform::ui::detail::AttachWindowSurface(*this, w, region, true);
    m_ps.hdc = this;
    const QRect b = region.boundingRect();
    m_ps.rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    m_ps.fErase = FALSE;
    w->surfaceUsed = true;
    if (erase) m_ps.fErase = wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(this)) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() {
    m_impl->Close();
}

CClientDC::CClientDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) {
        CreateScreenDC();
        return;
    }
    m_hWnd = wnd->m_hWnd;
    platform::ui::detail::AttachWindowSurface(*this, w, QRegion(w->ClientRect()), false);
}

CClientDC::~CClientDC() {
    m_impl->Close();
}

CWindowDC::CWindowDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) {
        CreateScreenDC();
        return;
    }
    m_hWnd = wnd->m_hWnd;
    platform::ui::detail::AttachWindowSurface(*this, w, QRegion(QRect(QPoint(0, 0), w->widget->size())), false);
}

CWindowDC::~CWindowDC() {
    m_impl->Close();
}
