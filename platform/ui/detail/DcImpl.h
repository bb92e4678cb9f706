#pragma once
// Inside the window layer: the state behind a device context and the painter it draws with,
// shared by the files of CDC.

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/ui/CDC.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/WindowBase.h"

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

// Row y of columns [x0, x1]: where the column's run [tops[x], bottoms[x]] holds y, the pixel is
// set to `operand` or, with `mask`, masked by it.
inline void RowOfRunsPlain(quint32* row, const int* tops, const int* bottoms, int x0, int x1, int y, quint32 operand,
                           bool mask) {
    if (!mask) {
        for (int x = x0; x <= x1; ++x) row[x] = tops[x] <= y && y <= bottoms[x] ? operand : row[x];
    } else {
        for (int x = x0; x <= x1; ++x) row[x] = tops[x] <= y && y <= bottoms[x] ? row[x] & operand : row[x];
    }
}

#if defined(__x86_64__)
// Eight columns a step where the processor has the vector unit for it.
__attribute__((target("avx2"))) inline void RowOfRunsAvx2(quint32* row, const int* tops, const int* bottoms, int x0,
                                                          int x1, int y, quint32 operand, bool mask) {
    const __m256i at = _mm256_set1_epi32(y), value = _mm256_set1_epi32(static_cast<int>(operand));
    int x = x0;
    for (; x1 - x >= 7; x += 8) {
        const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tops + x));
        const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottoms + x));
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(top, at), _mm256_cmpgt_epi32(at, bottom));
        __m256i* at8 = reinterpret_cast<__m256i*>(row + x);
        const __m256i pixels = _mm256_loadu_si256(at8);
        _mm256_storeu_si256(at8, mask ? _mm256_and_si256(pixels, _mm256_or_si256(value, outside))
                                      : _mm256_blendv_epi8(value, pixels, outside));
    }
    RowOfRunsPlain(row, tops, bottoms, x, x1, y, operand, mask);
}
#endif

inline void RowOfRuns(quint32* row, const int* tops, const int* bottoms, int x0, int x1, int y, quint32 operand,
                      bool mask) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return RowOfRunsAvx2(row, tops, bottoms, x0, x1, y, operand, mask);
#endif
    RowOfRunsPlain(row, tops, bottoms, x0, x1, y, operand, mask);
}

// Which context has a painter open on a device: one painter per device at a time.
extern std::mutex g_paintersLock;
extern std::unordered_map<QPaintDevice*, DcImpl*> g_painters;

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
    // What P() last gave the painter; false after begin or after a caller set the painter's
    // transform or clip itself (Touched).
    bool painterFresh = false;
    std::vector<QRect> m_spans;          // kept between strokes for its capacity
    std::vector<QPoint> m_strokePoints;  // a poly-polyline's points and groups, the same
    std::vector<std::size_t> m_strokeGroups;
    std::vector<QRect> m_rects;
    std::vector<QRect> m_pointSpans;
    std::vector<QPoint> m_dashOn, m_dashOff;  // a dashed line's pixels, kept for their capacity
    struct WideLine {                         // the pixels of a wide pen's line, from its start
        int width;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
        QPoint shape;
        std::vector<QRect> spans;
    };
    std::vector<WideLine> m_wideLines;
    std::vector<QRect> m_clipRects;  // the clip's rectangles while spans are written
    QRegion m_clipRectsOf;           // the clip and image they were made for: most calls share them
    QRect m_clipRectsImage;
    struct ColumnRun {
        int top = 0, bottom = -1;
    };
    std::vector<ColumnRun> m_columnRuns;       // a column's rows being joined while spans are written
    std::vector<int> m_runTops, m_runBottoms;  // the same, apart, while rows are written
    QRect appliedBounds;
    bool appliedHasClip = false;
    QRegion appliedBase;
    QRegion appliedClip;
    QPoint appliedOffset;
    QRect appliedClipBox;   // device coordinates
    QRegion appliedRegion;  // the clip the painter was given, device coordinates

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
        painterFresh = false;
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
            painterFresh = false;
            std::lock_guard g(g_paintersLock);
            g_painters[t] = this;
        }
        QPainter* p = painter.get();
        // Each setter costs the engine a state update on the next draw: only what changed is set.
        const QPoint offset = Offset();
        const QRect bounds = Bounds();
        bool placed = painterFresh && appliedOffset == offset;
        if (!painterFresh || appliedBounds != bounds || appliedHasClip != state.hasClip || !(appliedBase == baseClip) ||
            (state.hasClip && !(appliedClip == state.clip))) {
            // The clip is in device coordinates: it goes in under no transform.
            p->resetTransform();
            placed = false;
            const QRegion clip = EffectiveClip();
            p->setClipRegion(clip);
            appliedRegion = clip;
            appliedClipBox = clip.boundingRect();
            appliedBounds = bounds;
            appliedHasClip = state.hasClip;
            appliedBase = baseClip;
            appliedClip = state.hasClip ? state.clip : QRegion();
        }
        if (!placed) {
            p->setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
            appliedOffset = offset;
        }
        painterFresh = true;
        const bool textAa = FontH()->log.lfQuality != NONANTIALIASED_QUALITY;
        constexpr auto kHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
        if (p->renderHints() & kHints) p->setRenderHints(kHints, false);
        if (p->testRenderHint(QPainter::TextAntialiasing) != textAa)
            p->setRenderHint(QPainter::TextAntialiasing, textAa);
        if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (p->backgroundMode() != Qt::TransparentMode) p->setBackgroundMode(Qt::TransparentMode);
        if (p->opacity() != 1.0) p->setOpacity(1.0);
        return p;
    }

    // The painter's transform or clip was changed by hand: P() sets them again.
    void Touched() { painterFresh = false; }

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
        // The dash the phase falls in and how far into it, followed from pixel to pixel.
        std::size_t dash = 0;
        int into = 0;
        if (period > 0) {
            into = phase % period;
            while (into >= pattern[dash]) into -= pattern[dash++];
        }
        while (x != b.x() || y != b.y()) {
            bool lit = true;
            if (period > 0) {
                lit = dash % 2 == 0;
                ++phase;
                if (++into == pattern[dash]) {
                    into = 0;
                    dash = dash + 1 == pattern.size() ? 0 : dash + 1;
                }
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

    // A solid one-pixel slanted line from a to b without b, the pixels of the walk in ThinLine
    // that lie in `visible` added as the runs they form along the line's major axis.
    static void ThinSpans(std::vector<QRect>& spans, QPoint a, QPoint b, const QRect& visible) {
        int x = a.x(), y = a.y();
        const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
        if (dx == -dy) {  // a diagonal: its visible pixels are found, not walked to
            const auto range = [](int from, int step, int lo, int hi) {
                return step > 0 ? std::pair{lo - from, hi - from} : std::pair{from - hi, from - lo};
            };
            const auto [x0, x1] = range(x, sx, visible.left(), visible.right());
            const auto [y0, y1] = range(y, sy, visible.top(), visible.bottom());
            const int last = std::min({x1, y1, dx - 1});
            for (int i = std::max({x0, y0, 0}); i <= last; ++i) spans.emplace_back(x + i * sx, y + i * sy, 1, 1);
            return;
        }
        const bool steep = -dy > dx;
        int err = dx + dy;
        QPoint first, last;
        bool open = false;
        const auto flush = [&] {
            if (open)
                spans.emplace_back(QPoint(std::min(first.x(), last.x()), std::min(first.y(), last.y())),
                                   QPoint(std::max(first.x(), last.x()), std::max(first.y(), last.y())));
            open = false;
        };
        while (x != b.x() || y != b.y()) {
            if (!visible.contains(x, y)) {
                flush();
            } else if (open &&
                       (steep ? (x == last.x() && y == last.y() + sy) : (y == last.y() && x == last.x() + sx))) {
                last = QPoint(x, y);
            } else {
                flush();
                first = last = QPoint(x, y);
                open = true;
            }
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
        flush();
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
        const std::size_t count = points.size();
        Stroke(points, &count, 1, closed);
    }

    // Strokes `groups` paths, one after the other in `points`, `sizes` points each, as that many
    // strokes of one path would (paths of fewer than two points draw nothing): a one-pixel solid
    // pen fills all their pixels in one go.
    void Stroke(const std::vector<QPoint>& points, const std::size_t* sizes, std::size_t groups, bool closed) {
        const PenHandle* pen = Pen();
        if (!pen || pen->IsNull()) return;
        std::size_t total = 0;
        bool any = false;
        for (std::size_t g = 0; g < groups; ++g) {
            total += sizes[g];
            any = any || sizes[g] >= 2;
        }
        if (!any || total > points.size()) return;
        QPainter* p = P();
        if (!p) return;
        QColor colour = ToQColor(pen->color);
        if (!SetRop(p, state.rop2, colour)) return;
        if (pen->IsThin()) {
            const std::vector<int> pattern = ThinPattern(pen);
            // Solid one-pixel pens: lines are filled as spans, the cheap way to draw the long
            // vertical strokes of waveform columns and the steep slopes of curves.
            if (pattern.empty() && p->worldTransform().type() <= QTransform::TxTranslate &&
                p->deviceTransform().type() <= QTransform::TxTranslate) {
                // Filled in one call: a call per span costs more than the pixels.
                std::vector<QRect>& spans = m_spans;
                spans.clear();
                // Lines wholly outside the clip leave no pixel: a graph wider than the screen
                // strokes most of its lines there.
                const QRect visible = appliedClipBox.translated(-appliedOffset);
                // Where each pixel may be written more than once, the columns of the lines are
                // joined as they come: a dense waveform is thousands of short column lines, and
                // gathering them as spans first cost more than their pixels.
                DirectTarget d;
                const bool joined = PrepareDirect(p, colour, d) && d.op != DirectOp::Xor;
                int fromX = d.width, toX = -1;
                const auto segment = [&](QPoint a, QPoint b) {
                    ThinSegment(a, b, visible, joined ? &d : nullptr, spans, fromX, toX);
                };
                std::size_t from = 0;
                for (std::size_t g = 0; g < groups; ++g) {
                    const std::size_t n = sizes[g];
                    if (n >= 2) {
                        for (std::size_t i = from; i + 1 < from + n; ++i) segment(points[i], points[i + 1]);
                        if (closed) segment(points[from + n - 1], points[from]);
                    }
                    from += n;
                }
                if (joined) {
                    JoinSpans(d, spans, fromX, toX);
                    WriteColumns(d, fromX, toX);
                    Drew();
                    return;
                }
                if (!FillSpansDirect(p, spans, colour)) {
                    if (spans.size() == 1) {
                        p->fillRect(spans.front(), colour);
                    } else if (!spans.empty()) {
                        if (p->pen().style() != Qt::NoPen) p->setPen(Qt::NoPen);
                        if (p->brush().style() != Qt::SolidPattern || p->brush().color() != colour) p->setBrush(colour);
                        p->drawRects(spans.data(), static_cast<int>(spans.size()));
                    }
                }
                Drew();
                return;
            }
        }
        std::size_t from = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t n = sizes[g];
            if (n >= 2) StrokePattern(p, pen, points.data() + from, n, closed, colour);
            from += n;
        }
        Drew();
    }

    // An image of 32-bit pixels that one-colour spans are written into straight, and how.
    enum class DirectOp { Set, Xor, And };
    struct DirectTarget {
        uchar* bits = nullptr;
        qsizetype stride = 0, step = 0;
        DirectOp op = DirectOp::Set;
        quint32 operand = 0;
        QPoint shift;  // logical to device
        int width = 0;
    };

    // The target for spans of `colour` written straight into the image under the painter's clip,
    // by the painter's composition: plain or under the raster operations the drawings use. The
    // raster engine fills a rectangle a row at a time (a call for each pixel of the vertical
    // spans a curve is made of) and hands a raster operation over many rows to its threads, whose
    // waking costs more than the pixels on a loaded machine. False when the target, the colour or
    // the composition does not allow it: the painter then fills them.
    bool PrepareDirect(QPainter* p, const QColor& colour, DirectTarget& d) {
        QImage* img = TargetImage();
        if (!img) return false;
        const QImage::Format format = img->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
        // A shared image would be copied by the write, away from the buffer the painter draws in.
        if (img->devicePixelRatio() != 1.0 || !img->isDetached()) return false;
        const QTransform& t = p->deviceTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()))
            return false;
        // The colour bits of the source, and what each operation does with them; the alpha of
        // the destination stays as the painter's operations leave it.
        const quint32 c = colour.rgba();
        d.op = DirectOp::Set;
        d.operand = c;
        switch (p->compositionMode()) {
            case QPainter::CompositionMode_SourceOver:
            case QPainter::CompositionMode_Source:
                if (colour.alpha() != 255) return false;
                break;
            case QPainter::RasterOp_NotSourceXorDestination:
                d.op = DirectOp::Xor;
                d.operand = ~c & 0x00FFFFFFu;
                break;
            case QPainter::RasterOp_SourceXorDestination:
                d.op = DirectOp::Xor;
                d.operand = c & 0x00FFFFFFu;
                break;
            case QPainter::RasterOp_SourceAndDestination:
                d.op = DirectOp::And;
                d.operand = c | 0xFF000000u;
                break;
            default:
                return false;
        }
        if (d.op != DirectOp::Set && format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
            return false;
        d.shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        if (m_clipRectsImage != img->rect() || !(m_clipRectsOf == appliedRegion) || m_clipRectsOf.isNull()) {
            const QRegion clip = appliedRegion.intersected(img->rect());
            m_clipRects.assign(clip.begin(), clip.end());
            m_clipRectsOf = appliedRegion;
            m_clipRectsImage = img->rect();
        }
        d.bits = img->bits();
        d.stride = img->bytesPerLine();
        d.step = d.stride / static_cast<qsizetype>(sizeof(quint32));
        d.width = img->width();
        if (m_columnRuns.size() < static_cast<std::size_t>(d.width))
            m_columnRuns.resize(static_cast<std::size_t>(d.width));
        return true;
    }

    // Span `s`, in device coordinates, written under the clip.
    void WriteSpan(const DirectTarget& d, const QRect& s) {
        for (const QRect& r0 : m_clipRects) {
            const QRect r = s.intersected(r0);
            if (r.isEmpty()) continue;
            quint32* first = reinterpret_cast<quint32*>(d.bits + r.top() * d.stride) + r.left();
            if (r.width() == 1) {
                // A column of a curve is a run down the image, a pixel a row: written as one run,
                // not as a fill of one pixel for each row.
                quint32* px = first;
                int rows = r.height();
                switch (d.op) {
                    case DirectOp::Set:
                        for (; rows > 0; --rows, px += d.step) *px = d.operand;
                        break;
                    case DirectOp::Xor:
                        for (; rows > 0; --rows, px += d.step) *px ^= d.operand;
                        break;
                    case DirectOp::And:
                        for (; rows > 0; --rows, px += d.step) *px &= d.operand;
                        break;
                }
                continue;
            }
            for (int y = r.top(); y <= r.bottom(); ++y, first += d.step) {
                quint32* row = first;
                quint32* const end = row + r.width();
                switch (d.op) {
                    case DirectOp::Set:
                        std::fill(row, end, d.operand);
                        break;
                    case DirectOp::Xor:
                        for (; row != end; ++row) *row ^= d.operand;
                        break;
                    case DirectOp::And:
                        for (; row != end; ++row) *row &= d.operand;
                        break;
                }
            }
        }
    }

    // Rows [top, bottom] of column x (device coordinates) joined to the run the column holds, or
    // that run written and these kept instead. Written once is written for good (never under an
    // exclusive or): the spans of a column that overlap or touch are written once.
    void JoinColumn(const DirectTarget& d, int x, int top, int bottom, int& fromX, int& toX) {
        if (x < 0 || x >= d.width) {
            WriteSpan(d, QRect(x, top, 1, bottom - top + 1));
            return;
        }
        fromX = std::min(fromX, x);
        toX = std::max(toX, x);
        ColumnRun& run = m_columnRuns[static_cast<std::size_t>(x)];
        if (run.top <= run.bottom && top <= run.bottom + 1 && bottom + 1 >= run.top) {
            run.top = std::min(run.top, top);
            run.bottom = std::max(run.bottom, bottom);
            return;
        }
        if (run.top <= run.bottom) WriteSpan(d, QRect(x, run.top, 1, run.bottom - run.top + 1));
        run = {top, bottom};
    }

    // The runs columns fromX to toX hold, written, and the columns left empty.
    void WriteColumns(const DirectTarget& d, int fromX, int toX) {
        // Columns that fill much of the box they span are written a row at a time: down a column
        // each pixel is on another page of a wide image, and the walk costs more than the pixels.
        long long pixels = 0;
        int fromY = std::numeric_limits<int>::max(), toY = std::numeric_limits<int>::min();
        for (int x = fromX; x <= toX; ++x) {
            const ColumnRun& run = m_columnRuns[static_cast<std::size_t>(x)];
            if (run.top > run.bottom) continue;
            pixels += run.bottom - run.top + 1;
            fromY = std::min(fromY, run.top);
            toY = std::max(toY, run.bottom);
        }
        const long long box =
            toX < fromX || toY < fromY ? 0 : static_cast<long long>(toX - fromX + 1) * (toY - fromY + 1);
        if (box > 0 && pixels * 4 >= box) {
            // The runs' ends apart, so that a row compares many columns a step.
            if (m_runTops.size() < m_columnRuns.size()) {
                m_runTops.resize(m_columnRuns.size());
                m_runBottoms.resize(m_columnRuns.size());
            }
            for (int x = fromX; x <= toX; ++x) {
                m_runTops[static_cast<std::size_t>(x)] = m_columnRuns[static_cast<std::size_t>(x)].top;
                m_runBottoms[static_cast<std::size_t>(x)] = m_columnRuns[static_cast<std::size_t>(x)].bottom;
            }
            for (const QRect& r0 : m_clipRects) {
                const int x0 = std::max(fromX, r0.left()), x1 = std::min(toX, r0.right());
                const int y0 = std::max(fromY, r0.top()), y1 = std::min(toY, r0.bottom());
                for (int y = y0; y <= y1 && x0 <= x1; ++y)
                    RowOfRuns(reinterpret_cast<quint32*>(d.bits + y * d.stride), m_runTops.data(), m_runBottoms.data(),
                              x0, x1, y, d.operand, d.op == DirectOp::And);
            }
            if (fromX <= toX) std::fill(m_columnRuns.begin() + fromX, m_columnRuns.begin() + toX + 1, ColumnRun{});
            return;
        }
        // Left empty for the next spans.
        for (int x = fromX; x <= toX; ++x) {
            ColumnRun& run = m_columnRuns[static_cast<std::size_t>(x)];
            if (run.top <= run.bottom) WriteSpan(d, QRect(x, run.top, 1, run.bottom - run.top + 1));
            run = {};
        }
    }

    // One-colour spans (logical coordinates) written straight into the image; false when the
    // painter must fill them (see PrepareDirect).
    bool FillSpansDirect(QPainter* p, const std::vector<QRect>& spans, const QColor& colour) {
        if (spans.empty()) return true;
        DirectTarget d;
        if (!PrepareDirect(p, colour, d)) return false;
        // A pixel drawn twice under an exclusive or is put back; a few spans are not worth joining.
        if (d.op == DirectOp::Xor || spans.size() < 64) {
            for (const QRect& span : spans) WriteSpan(d, span.translated(d.shift));
            return true;
        }
        int fromX = d.width, toX = -1;
        for (const QRect& span : spans) {
            const QRect s = span.translated(d.shift);
            if (s.width() != 1) {
                WriteSpan(d, s);
                continue;
            }
            JoinColumn(d, s.left(), s.top(), s.bottom(), fromX, toX);
        }
        WriteColumns(d, fromX, toX);
        return true;
    }

    // The pixels of the one-pixel line from a to b, its end point left out, where they may show
    // (`visible`, logical coordinates): joined into the columns of `d` where it is given and the
    // line is vertical or a one-pixel step, otherwise as spans.
    void ThinSegment(QPoint a, QPoint b, const QRect& visible, const DirectTarget* d, std::vector<QRect>& spans,
                     int& fromX, int& toX) {
        if (std::max(a.x(), b.x()) < visible.left() || std::min(a.x(), b.x()) > visible.right() ||
            std::max(a.y(), b.y()) < visible.top() || std::min(a.y(), b.y()) > visible.bottom())
            return;
        if (IsLong(a, b) && !ClipToVisible(a, b)) return;
        if (d && a.x() == b.x() && a.y() != b.y()) {
            const int x = a.x() + d->shift.x(), dy = d->shift.y();
            if (a.y() < b.y())
                JoinColumn(*d, x, a.y() + dy, b.y() - 1 + dy, fromX, toX);
            else
                JoinColumn(*d, x, b.y() + 1 + dy, a.y() + dy, fromX, toX);
            return;
        }
        if (d && a.y() == b.y() && std::abs(a.x() - b.x()) == 1) {
            JoinColumn(*d, a.x() + d->shift.x(), a.y() + d->shift.y(), a.y() + d->shift.y(), fromX, toX);
            return;
        }
        if (a.y() == b.y() && a.x() != b.x())
            spans.push_back(a.x() < b.x() ? QRect(a.x(), a.y(), b.x() - a.x(), 1)
                                          : QRect(b.x() + 1, a.y(), a.x() - b.x(), 1));
        else if (a.x() == b.x() && a.y() != b.y())
            spans.push_back(a.y() < b.y() ? QRect(a.x(), a.y(), 1, b.y() - a.y())
                                          : QRect(a.x(), b.y() + 1, 1, a.y() - b.y()));
        else
            ThinSpans(spans, a, b, visible);
    }

    // The spans (logical coordinates) joined into the columns of `d`; those wider than a column
    // are written.
    void JoinSpans(const DirectTarget& d, const std::vector<QRect>& spans, int& fromX, int& toX) {
        for (const QRect& span : spans) {
            if (span.width() == 1)
                JoinColumn(d, span.left() + d.shift.x(), span.top() + d.shift.y(), span.bottom() + d.shift.y(), fromX,
                           toX);
            else
                WriteSpan(d, span.translated(d.shift));
        }
    }

    // `count` two-point lines of the current pen, one after the other in `ends`, written straight
    // into the image as their column runs, as that many strokes would leave them: a curve of
    // thousands of columns hands them in one call, and each line's trip through the general
    // stroke cost more than its pixels. False where the pen, the transform, the target or the
    // operation needs the general stroke; nothing is drawn then.
    bool StrokeLinesDirect(const POINT* ends, std::size_t count) {
        const PenHandle* pen = Pen();
        if (!pen || pen->IsNull() || !pen->IsThin() || !ThinPattern(pen).empty()) return false;
        QPainter* p = P();
        if (!p) return false;
        if (p->worldTransform().type() > QTransform::TxTranslate ||
            p->deviceTransform().type() > QTransform::TxTranslate)
            return false;
        QColor colour = ToQColor(pen->color);
        const QPainter::CompositionMode before = p->compositionMode();
        if (!SetRop(p, state.rop2, colour)) return true;  // an operation that leaves every pixel
        DirectTarget d;
        if (!PrepareDirect(p, colour, d) || d.op == DirectOp::Xor) {
            p->setCompositionMode(before);
            return false;
        }
        const QRect visible = appliedClipBox.translated(-appliedOffset);
        // Far from the image, the general stroke clips; near it, no sum below overflows.
        constexpr int kNear = 1 << 24;
        const auto near = [&](int v) { return v > -kNear && v < kNear; };
        std::vector<QRect>& spans = m_spans;
        spans.clear();
        int fromX = d.width, toX = -1;
        const int sx = d.shift.x(), sy = d.shift.y();
        for (std::size_t k = 0; k < count; ++k) {
            const POINT a = ends[2 * k], b = ends[2 * k + 1];
            if (a.x == b.x && near(a.y) && near(b.y)) {
                if (a.y == b.y) continue;  // no pixel, as a line to its own start
                if (a.x < visible.left() || a.x > visible.right()) continue;
                if (a.y < b.y)
                    JoinColumn(d, a.x + sx, a.y + sy, b.y - 1 + sy, fromX, toX);
                else
                    JoinColumn(d, a.x + sx, b.y + 1 + sy, a.y + sy, fromX, toX);
                continue;
            }
            if (a.y == b.y && (b.x - a.x == 1 || a.x - b.x == 1) && near(a.x) && near(a.y)) {
                if (a.x < visible.left() || a.x > visible.right() || a.y < visible.top() || a.y > visible.bottom())
                    continue;
                JoinColumn(d, a.x + sx, a.y + sy, a.y + sy, fromX, toX);
                continue;
            }
            ThinSegment(QPoint(a.x, a.y), QPoint(b.x, b.y), visible, &d, spans, fromX, toX);
        }
        JoinSpans(d, spans, fromX, toX);
        WriteColumns(d, fromX, toX);
        Drew();
        return true;
    }

    // A rectangle filled with the current brush (under the binary raster operation): a solid
    // colour goes straight into the image where it can.
    void FillRectShape(const QRect& r) {
        const BrushHandle* b = Brush();
        if (!r.isEmpty() && b && !b->IsNull() &&
            (b->style == BS_SOLID || state.rop2 == R2_BLACK || state.rop2 == R2_WHITE || state.rop2 == R2_NOTCOPYPEN)) {
            QPainter* p = P();
            if (!p) return;
            QColor colour = ToQColor(b->color);
            if (!SetRop(p, state.rop2, colour)) return;
            m_rects.assign(1, r);
            if (FillSpansDirect(p, m_rects, colour)) {
                Drew();
                return;
            }
        }
        FillShape([&](QPainter* p) { p->drawRect(r); });
    }

    // The pixels of a dashed one-pixel line written into the image as the runs they form along
    // it: the painter's point drawing costs a call into its blending for each pixel. Each pixel
    // stays written once, as a point of its own would be (under an exclusive or, twice is none).
    bool PointsDirect(QPainter* p, const std::vector<QPoint>& points, const QColor& colour) {
        std::vector<QRect>& spans = m_pointSpans;
        spans.clear();
        QPoint first = points.front(), last = first;
        int dx = 0, dy = 0;  // the run's direction, none while it holds one pixel
        const auto flush = [&] {
            spans.emplace_back(QPoint(std::min(first.x(), last.x()), std::min(first.y(), last.y())),
                               QPoint(std::max(first.x(), last.x()), std::max(first.y(), last.y())));
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            const QPoint d = points[i] - last;
            const bool step = std::abs(d.x()) + std::abs(d.y()) == 1;
            if (step && ((dx == 0 && dy == 0) || (d.x() == dx && d.y() == dy))) {
                dx = d.x();
                dy = d.y();
                last = points[i];
                continue;
            }
            flush();
            first = last = points[i];
            dx = dy = 0;
        }
        flush();
        return FillSpansDirect(p, spans, colour);
    }

    // A straight line of a wide solid pen written into the image as the painter fills it: the
    // painter's stroke costs far more than the pixels when a view draws thousands of such lines
    // (the event marks of a year). The pixels are those of the painter's own stroke of a line of
    // the same pen and shape, made once and moved into place by whole pixels.
    bool WideLineDirect(QPainter* p, const QPen& pen, QPoint a, QPoint b) {
        constexpr int kFar = 1 << 14;  // where the painter may cut a stroke before filling it
        const QPoint d = b - a;
        if (std::abs(d.x()) > 1024 || std::abs(d.y()) > 1024 || std::abs(a.x()) > kFar || std::abs(a.y()) > kFar ||
            pen.widthF() > 64 || pen.widthF() != std::trunc(pen.widthF()) || pen.isCosmetic() ||
            pen.brush().style() != Qt::SolidPattern || !TargetImage())
            return false;
        const QTransform& t = p->worldTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()))
            return false;
        const int width = static_cast<int>(pen.widthF());
        const auto same = [&](const WideLine& w) {
            return w.width == width && w.cap == pen.capStyle() && w.join == pen.joinStyle() && w.shape == d;
        };
        auto it = std::find_if(m_wideLines.begin(), m_wideLines.end(), same);
        if (it == m_wideLines.end()) {
            if (m_wideLines.size() >= 32) m_wideLines.clear();
            WideLine w{width, pen.capStyle(), pen.joinStyle(), d, {}};
            const int margin = width + 2;
            const QPoint origin(margin - std::min(0, d.x()), margin - std::min(0, d.y()));
            QImage scratch(std::abs(d.x()) + 2 * margin + 1, std::abs(d.y()) + 2 * margin + 1,
                           QImage::Format_ARGB32_Premultiplied);
            scratch.fill(Qt::transparent);
            {
                QPainter sp(&scratch);
                sp.setRenderHint(QPainter::Antialiasing, false);
                QPen ink(pen);
                ink.setColor(Qt::black);
                sp.setPen(ink);
                sp.setBrush(Qt::NoBrush);
                sp.drawPolyline(QPolygon{origin, origin + d});
            }
            for (int y = 0; y < scratch.height(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
                for (int x = 0; x < scratch.width();) {
                    if (qAlpha(row[x]) == 0) {
                        ++x;
                        continue;
                    }
                    const int from = x;
                    while (x < scratch.width() && qAlpha(row[x]) != 0) ++x;
                    w.spans.emplace_back(from - origin.x(), y - origin.y(), x - from, 1);
                }
            }
            m_wideLines.push_back(std::move(w));
            it = m_wideLines.end() - 1;
        }
        std::vector<QRect>& spans = m_pointSpans;
        spans.clear();
        for (const QRect& r : it->spans) spans.push_back(r.translated(a));
        return FillSpansDirect(p, spans, pen.color());
    }

    // A path of the other pens: dashed one-pixel pens point by point, wide pens by the painter.
    void StrokePattern(QPainter* p, const PenHandle* pen, const QPoint* points, std::size_t count, bool closed,
                       const QColor& colour) {
        if (pen->IsThin()) {
            const std::vector<int> pattern = ThinPattern(pen);
            std::vector<QPoint>& on = m_dashOn;
            std::vector<QPoint>& off = m_dashOff;
            on.clear();
            off.clear();
            int phase = 0;
            for (std::size_t i = 0; i + 1 < count; ++i) ThinLine(on, off, points[i], points[i + 1], pattern, phase);
            if (closed) ThinLine(on, off, points[count - 1], points[0], pattern, phase);
            QPen qp(colour, 0);
            qp.setCosmetic(true);
            p->setPen(qp);
            if (!on.empty() && !PointsDirect(p, on, colour)) p->drawPoints(on.data(), static_cast<int>(on.size()));
            if (!off.empty() && state.bkMode == OPAQUE) {
                QColor gap = ToQColor(state.bkColor);
                SetRop(p, state.rop2, gap);
                p->setPen(QPen(gap, 0));
                if (!PointsDirect(p, off, gap)) p->drawPoints(off.data(), static_cast<int>(off.size()));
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
            if (count == 2 && !closed && qp.style() == Qt::SolidLine && WideLineDirect(p, qp, points[0], points[1]))
                return;
            p->setPen(qp);
            p->setBrush(Qt::NoBrush);
            QPolygon poly;
            for (std::size_t i = 0; i < count; ++i) poly << points[i];
            if (closed)
                p->drawPolygon(poly);
            else
                p->drawPolyline(poly);
        }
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

// Texts and rectangles in Qt's terms.
inline QString Q(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}
inline QString Q(LPCTSTR s, int count) {
    if (!s) return QString();
    if (count < 0) return QString::fromUtf16(s);
    return QString::fromUtf16(s, count);
}

inline QRect RectOf(LPCRECT r) {
    return QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
}

inline QRect Normalized(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

}  // namespace platform::ui::detail
