/*
 * Keeps the state of a GDI-style device context over Qt paint devices. Each CDC owns a DcImpl,
 * which holds the kind of target, the current attributes and selected objects, and a stack of
 * saved states. A context is first bound to a target (memory bitmap, window, device or screen);
 * its handle is then simply its own address. Methods that change the target or the selected bitmap
 * call Close() first, so that painting on the old surface ends before the switch. Clip regions are
 * kept in device coordinates, and logical ones are shifted by Offset() on the way in and out.
 */
#include "platform/ui/CDC.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QScreen>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/ui/detail/DcImpl.h"

using platform::ui::detail::BitmapHandle;
using platform::ui::detail::DcImpl;
using platform::ui::detail::GdiHandle;
using platform::ui::detail::Normalized;
using platform::ui::detail::RectOf;
using platform::ui::detail::RgnHandle;

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace platform::ui::detail {

// Guards g_painters, which finds the context that is painting on a given device.
std::mutex g_paintersLock;
std::unordered_map<QPaintDevice*, DcImpl*> g_painters;

void EndPaintersOn(QPaintDevice* device) {
    DcImpl* holder = nullptr;
    {
        std::lock_guard g(g_paintersLock);
        if (auto it = g_painters.find(device); it != g_painters.end()) holder = it->second;
    }
    // Called after the lock is released: std::mutex is not recursive, so a Close() that took the
    // same lock would deadlock under it.
    if (holder) holder->Close();
}

void AttachWindowSurface(CDC& dc, WindowBase* window, const QRegion& clip, bool paintCycle) {
    DcImpl* d = DcImpl::Of(&dc);
    // Ends work on the earlier target before kind, window and widget are replaced.
    d->Close();
    d->kind = DcImpl::Kind::Window;
    d->window = window;
    d->widget = window->widget;
    d->paintCycle = paintCycle;
    // An empty region stands for the whole client area here, not for nothing to paint.
    d->baseClip = clip.isEmpty() ? QRegion(window->ClientRect()) : clip;
    dc.m_hDC = &dc;
    dc.m_hAttribDC = &dc;
}

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------------
// Contexts

CDC::CDC() : m_impl(std::make_unique<DcImpl>(this)) {
    m_impl->Init();
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::Memory;
    // The default bitmap is made once and used again if the context is created a second time. As
    // on the platform, a new memory context starts with a 1 by 1 monochrome bitmap, so a real one
    // must be selected before drawing is of use.
    if (!m_impl->defaultBitmap) {
        auto* b = new BitmapHandle;
        b->image = QImage(1, 1, QImage::Format_RGB32);
        b->image.fill(Qt::black);
        // The pixels are stored as RGB32; being monochrome is only this flag.
        b->mono = true;
        m_impl->defaultBitmap = b;
    }
    m_impl->Select(m_impl->state.bitmap, m_impl->defaultBitmap);
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    // A second call returns FALSE. The object itself lives on and can be bound again by any of the
    // creating or attaching calls.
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
    // Only the pointer is kept, so the device has to outlive its use by this context.
    m_impl->device = device;
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreateScreenDC() {
    m_impl->Close();
    m_impl->kind = DcImpl::Kind::Screen;
    // The screen context gets a private one-pixel image as its surface; GetDeviceCaps still
    // reports the size of the primary screen.
    m_impl->screen = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_hDC = this;
    m_hAttribDC = this;
    return TRUE;
}

QImage* CDC::GetImage() const {
    QImage* img = m_impl->TargetImage();
    // Painting is ended first so that the caller can read or write the pixels directly.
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
    // The old object is looked up before Select overwrites the state. A null or empty argument
    // returns null and changes nothing.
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
    // Uses FontH(), as GetCurrentFont does, so both report the same font.
    CFont* old = CFont::FromHandle(m_impl->FontH());
    m_impl->Select(m_impl->state.font, font->m_hObject);
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Bitmaps can be selected into memory contexts only.
    if (!bitmap || !bitmap->m_hObject || m_impl->kind != DcImpl::Kind::Memory) return nullptr;
    auto* h = static_cast<BitmapHandle*>(bitmap->m_hObject);
    if (h->selectedIn && h->selectedIn != this) return nullptr;  // one context at a time, as on the platform
    CBitmap* old = CBitmap::FromHandle(m_impl->state.bitmap);
    // Painting on the old bitmap must end before it is swapped out.
    m_impl->Close();
    // Frees the old bitmap for other contexts. This has to come before Select, which replaces
    // state.bitmap. Selecting the same bitmap again also works: the mark is cleared here and set
    // again below.
    if (m_impl->state.bitmap) static_cast<BitmapHandle*>(m_impl->state.bitmap)->selectedIn = nullptr;
    m_impl->Select(m_impl->state.bitmap, h);
    h->selectedIn = this;
    return old;
}

int CDC::SelectObject(CRgn* region) {
    // Returns the kind of region, not the region selected before.
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object || !object->m_hObject) return nullptr;
    // Dispatches on the kind stored in the handle, so the casts are right only if the wrapper's
    // class matches its handle.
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
            // The region has been applied, but there is no previous object to give back; null here
            // does not mean failure.
            return nullptr;
    }
    return nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    // Null comes back for a failed selection and also for a region.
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
    // The copy pushed next shares the same handles, so they are retained once more for it. The
    // number returned is the depth, counted from 1, and is what RestoreDC accepts.
    m_impl->state.RetainAll();
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    auto& stack = m_impl->saved;
    const int n = static_cast<int>(stack.size());
    // With 3 saved states, -1 means 3 and -2 means 2; a positive number is used as it is.
    const int target = saved < 0 ? n + saved + 1 : saved;  // -1: the last one saved
    if (target < 1 || target > n) return FALSE;
    m_impl->Close();
    // A bitmap that is about to be replaced loses its mark, or no other context could select it.
    // This is done before ReleaseAll, while the handle is still held.
    if (m_impl->state.bitmap != stack[static_cast<std::size_t>(target - 1)].bitmap && m_impl->state.bitmap)
        static_cast<BitmapHandle*>(m_impl->state.bitmap)->selectedIn = nullptr;
    m_impl->state.ReleaseAll();
    // The saved state's references pass to the current state, so they are neither retained again
    // nor released.
    m_impl->state = stack[static_cast<std::size_t>(target - 1)];
    // Only the levels above the target are released. With n = 3 and target = 1, indexes 2 and 1
    // are released, index 0 has just been taken over, and the stack ends up empty.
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
    // An unknown mode is refused: 0 is returned and the current mode stays.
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
    // Modes outside R2_BLACK to R2_WHITE return 0 and change nothing.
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
    // Returns the origin from before the move, as SetViewportOrg does.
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
    // The mapping is a plain shift without scaling. An offset of (10, 5) takes (1, 1) to (11, 6),
    // and DPtoLP subtracts it again.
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
    // Only an attached device is asked for its own figures; memory, window and screen contexts
    // report the primary screen at 96 dpi.
    QPaintDevice* device = m_impl->kind == DcImpl::Kind::Device ? m_impl->device : nullptr;
    // The primary screen is asked for only when an application object exists; otherwise 1024 by
    // 768 is assumed.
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
            // Pixels to millimetres at 25.4 to the inch: 1920 pixels at 96 dpi give 508.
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
    // An attached device counts as a printer unless it is an image.
    return m_impl->kind == DcImpl::Kind::Device && m_impl->device->devType() != QInternal::Image;
}

// ---------------------------------------------------------------------------------------------
// Clipping

int CDC::SelectClipRgn(CRgn* region) {
    m_impl->Close();
    if (!region || !region->m_hObject) {
        // No region means no clipping at all, unlike an empty region, which clips everything away.
        m_impl->state.hasClip = false;
        m_impl->state.clip = QRegion();
        return SIMPLEREGION;
    }
    m_impl->state.hasClip = true;
    // The region's value is copied, so the caller may change or delete the CRgn afterwards.
    m_impl->state.clip = static_cast<RgnHandle*>(region->m_hObject)->region;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::SelectClipRgn(CRgn* region, int mode) {
    // Only RGN_COPY accepts a null region, which removes the clip; the other modes need something
    // to combine with.
    if (mode == RGN_COPY) return SelectClipRgn(region);
    if (!region || !region->m_hObject) return RGN_ERROR;
    const QRegion r = static_cast<RgnHandle*>(region->m_hObject)->region;
    // Without a clip the combination starts from the whole surface, so RGN_DIFF then leaves
    // everything except the given region.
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
            // The work was done on a local copy, so an unknown mode leaves the clip as it was.
            return RGN_ERROR;
    }
    m_impl->state.hasClip = true;
    m_impl->state.clip = current;
    return platform::ui::detail::RegionKind(current);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    // The rectangle comes in logical coordinates and is shifted to device ones, whereas the
    // regions given to SelectClipRgn are used unshifted.
    const QRect rect = Normalized(l, t, r, b).translated(m_impl->Offset());
    QRegion current = m_impl->state.hasClip ? m_impl->state.clip : QRegion(m_impl->Bounds());
    m_impl->state.clip = current & QRegion(rect);
    m_impl->state.hasClip = true;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::IntersectClipRect(LPCRECT r) {
    // The rectangle is read without a check, so it must not be null.
    return IntersectClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    const QRect rect = Normalized(l, t, r, b).translated(m_impl->Offset());
    QRegion current = m_impl->state.hasClip ? m_impl->state.clip : QRegion(m_impl->Bounds());
    // With no clip set, this cuts the rectangle out of the whole surface.
    m_impl->state.clip = current - QRegion(rect);
    m_impl->state.hasClip = true;
    return platform::ui::detail::RegionKind(m_impl->state.clip);
}

int CDC::ExcludeClipRect(LPCRECT r) {
    return ExcludeClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::GetClipBox(LPRECT rect) const {
    const QRegion clip = m_impl->EffectiveClip();
    // Callers may pass null to learn only the kind of region.
    if (rect) {
        if (clip.isEmpty()) {
            *rect = RECT{0, 0, 0, 0};
        } else {
            // Shifted back to logical coordinates. RECT's right and bottom lie just outside, while
            // QRect::right() is the last column inside: left 10 and width 5 give 15, not 14. That
            // is why width and height are added.
            const QRect b = clip.boundingRect().translated(-m_impl->Offset());
            *rect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
        }
    }
    return platform::ui::detail::RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const {
    // Tests the clip in effect, after shifting the logical point to device coordinates.
    return m_impl->EffectiveClip().contains(QPoint(x, y) + m_impl->Offset());
}

BOOL CDC::RectVisible(LPCRECT rect) const {
    // Any overlap is enough; the rectangle need not be wholly inside. A null rectangle gives
    // FALSE.
    return rect && m_impl->EffectiveClip().intersects(RectOf(rect).translated(m_impl->Offset()));
}
