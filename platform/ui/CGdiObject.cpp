/*
 * Implements pens, brushes and regions as wrappers around shared, reference-counted handles. A
 * create method fills a new handle and passes it to Adopt, which drops the wrapper's old handle
 * and attaches the new one. Handle and wrapper point at each other through `owner` and
 * `m_hObject`, and both ends must be kept in step when either goes away. Deleting gives up one
 * reference, so a handle retained elsewhere outlives its wrapper. Stock handles stand outside
 * this: they are built on demand, cached for the process and skipped by Retain and Release.
 */
#include "platform/ui/CGdiObject.h"

#include <QPainterPath>
#include <QPolygon>
#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/ui/CBitmap.h"
#include "platform/ui/CFont.h"
#include "platform/ui/UiConstants.h"
#include "platform/ui/detail/GdiHandles.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

DWORD GetSysColor(int index);

namespace platform::ui::detail {

// Defined here, where the wrapper classes are complete, because destroying a handle also destroys
// its `temporary` wrapper.
GdiHandle::~GdiHandle() = default;

// Prefers the owning wrapper. Without one, the first call builds a wrapper of the class matching
// `kind` and later calls return that same object, which lives no longer than the handle.
CGdiObject* GdiHandle::Wrapper() {
    if (owner) return owner;
    if (!temporary) {
        CGdiObject* t = nullptr;
        switch (kind) {
            case Kind::Pen:
                t = new CPen;
                break;
            case Kind::Brush:
                t = new CBrush;
                break;
            case Kind::Font:
                t = new CFont;
                break;
            case Kind::Bitmap:
                t = new CBitmap;
                break;
            case Kind::Region:
                t = new CRgn;
                break;
        }
        // Set directly and not through Attach, which would record the temporary as the handle's
        // owner.
        t->m_hObject = this;
        t->m_temporary = true;
        temporary.reset(t);
    }
    return temporary.get();
}

// Stock handles are not counted, so Retain and Release must both skip them to stay balanced.
void GdiHandle::Retain(GdiHandle* h) {
    if (h && !h->stock) h->refs.fetch_add(1);
}

void GdiHandle::Release(GdiHandle* h) {
    if (!h || h->stock) return;
    // fetch_sub returns the count before the subtraction, so 1 means the last reference has just
    // gone.
    if (h->refs.fetch_sub(1) == 1) {
        // The temporary wrapper dies with the handle, so its pointer is cleared first and does not
        // refer to a handle under destruction.
        if (h->temporary) h->temporary->m_hObject = nullptr;
        delete h;
    }
}

// Classifies by Qt's rectangle count: none is NULLREGION, one is SIMPLEREGION, and an L-shape,
// which needs two, is COMPLEXREGION.
int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// COLORREF has no room for alpha, so a translucent colour comes back as its plain red, green and
// blue.
COLORREF FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

// DeleteObject has to come first, since Attach refuses a wrapper that still holds a handle.
// Callers validate their input before this point, so a failed create leaves the old object in
// place.
void Adopt(CGdiObject& wrapper, GdiHandle* handle) {
    wrapper.DeleteObject();
    wrapper.Attach(handle);
}

namespace {

// The `stock` flag keeps these handles out of reference counting and ownership, so many wrappers
// can share one.
PenHandle* MakeStockPen(int style, COLORREF color) {
    auto* p = new PenHandle;
    p->stock = true;
    p->style = style;
    p->color = color;
    return p;
}

BrushHandle* MakeStockBrush(UINT style, COLORREF color) {
    auto* b = new BrushHandle;
    b->stock = true;
    b->style = style;
    b->color = color;
    return b;
}

// A negative height asks for a character height and a positive one for a cell height, as in
// LOGFONT. The QFont is derived from the LOGFONT, so the two describe the same font.
FontHandle* MakeStockFont(const char16_t* face, int height, int weight) {
    auto* f = new FontHandle;
    f->stock = true;
    f->log = MakeLogFont(face, height, weight);
    f->font = ToQFont(f->log);
    return f;
}

}  // namespace

// Returns the same handle each time for a given index, building it on the first request. An
// unknown index gives null.
GdiHandle* Stock(int index) {
    static std::mutex m;
    // Stock objects live as long as the process (reachable to the end).
    static auto& stock = *new std::map<int, GdiHandle*>;
    // Held over lookup and creation together, so two threads asking for the same index cannot
    // build two handles.
    std::lock_guard g(m);
    if (auto it = stock.find(index); it != stock.end()) return it->second;
    GdiHandle* h = nullptr;
    switch (index) {
        case WHITE_BRUSH:
            h = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
            break;
        case LTGRAY_BRUSH:
            h = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
            break;
        case GRAY_BRUSH:
            h = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
            break;
        case DKGRAY_BRUSH:
            h = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
            break;
        case BLACK_BRUSH:
            h = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
            break;
        case NULL_BRUSH:
            h = MakeStockBrush(BS_NULL, 0);
            break;
        case WHITE_PEN:
            h = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
            break;
        case BLACK_PEN:
            h = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
            break;
        case NULL_PEN:
            h = MakeStockPen(PS_NULL, 0);
            break;
        // The dialog font (MS Shell Dlg 8 at 96 dpi) stands for the GUI and variable fonts; the
        // system font is its bold, taller sibling.
        case DEFAULT_GUI_FONT:
        case ANSI_VAR_FONT:
        case DEVICE_DEFAULT_FONT:
            // 8 points at 96 dpi is 8 * 96 / 72 = 10.67 pixels, rounded to 11.
            h = MakeStockFont(u"MS Shell Dlg", -11, FW_NORMAL);
            break;
        case SYSTEM_FONT:
            h = MakeStockFont(u"MS Shell Dlg", 16, FW_BOLD);
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            h = MakeStockFont(u"Courier New", -13, FW_NORMAL);
            break;
        default:
            // Returns before the map is touched, so unknown indexes leave no entry behind.
            return nullptr;
    }
    stock[index] = h;
    return h;
}

// Shared brushes, one per system colour index. The colour is read at the first request for an
// index and kept from then on.
BrushHandle* SysColorBrush(int index) {
    static std::mutex m;
    static auto& brushes = *new std::map<int, BrushHandle*>;
    std::lock_guard g(m);
    // operator[] inserts a null pointer for a new index; the reference lets the next line fill
    // that entry in place.
    auto& b = brushes[index];
    if (!b) b = MakeStockBrush(BS_SOLID, GetSysColor(index));
    return b;
}

}  // namespace platform::ui::detail

using platform::ui::detail::BrushHandle;
using platform::ui::detail::GdiHandle;
using platform::ui::detail::PenHandle;
using platform::ui::detail::RgnHandle;

// ---------------------------------------------------------------------------------------------

CGdiObject::~CGdiObject() {
    // A temporary wrapper is destroyed by its handle, so it must not release that handle again.
    if (!m_temporary) DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    return handle ? handle->Wrapper() : nullptr;
}

// Takes over the caller's reference without adding one. It fails if the wrapper already holds a
// handle, so the old one cannot be lost unnoticed. A stock handle gets no owner because several
// wrappers may hold it at once.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle || m_hObject) return FALSE;
    m_hObject = handle;
    if (!handle->stock) handle->owner = this;
    return TRUE;
}

// Hands the reference back to the caller without releasing it. `owner` is cleared only if it names
// this wrapper, since a temporary wrapper may hold a handle that another one owns.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h && h->owner == this) h->owner = nullptr;
    m_hObject = nullptr;
    return h;
}

// Gives up this wrapper's handle and returns FALSE if there is none. The handle itself goes only
// when its last reference does.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    if (m_temporary) {
        // A temporary wrapper stands for its handle: deleting it deletes the handle (and,
        // with the handle's last reference, this wrapper).
        HGDIOBJ h = m_hObject;
        // A wrapper may have attached the handle after this temporary was made. The call goes
        // through that owner so that its pointer is cleared too.
        if (h->owner) return h->owner->DeleteObject();
        // This can destroy the wrapper the method is running on, so no member may be used after
        // it.
        GdiHandle::Release(h);
        return TRUE;
    }
    // Detaching first empties the wrapper and clears `owner`, so a handle that survives on another
    // reference does not point back to a wrapper that gave it up.
    GdiHandle::Release(Detach());
    return TRUE;
}

// The index is looked up before the old object is dropped, so an unknown index changes nothing.
// The stock handle is stored without an owner, and releasing it later has no effect.
BOOL CGdiObject::CreateStockObject(int index) {
    GdiHandle* h = platform::ui::detail::Stock(index);
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

// Copies the description matching the handle's kind and returns the bytes written. It returns 0
// for a missing handle or buffer, a buffer that is too small, or a region. The casts rely on the
// wrapper class agreeing with the handle's kind.
int CGdiObject::GetObject(int size, void* buffer) const {
    if (!m_hObject || !buffer) return 0;
    switch (m_hObject->kind) {
        case GdiHandle::Kind::Pen: {
            if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
            static_cast<const CPen*>(this)->GetLogPen(static_cast<LOGPEN*>(buffer));
            return sizeof(LOGPEN);
        }
        case GdiHandle::Kind::Brush: {
            if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
            static_cast<const CBrush*>(this)->GetLogBrush(static_cast<LOGBRUSH*>(buffer));
            return sizeof(LOGBRUSH);
        }
        case GdiHandle::Kind::Font: {
            if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
            std::memcpy(buffer, &static_cast<platform::ui::detail::FontHandle*>(m_hObject)->log, sizeof(LOGFONT));
            return sizeof(LOGFONT);
        }
        case GdiHandle::Kind::Bitmap: {
            if (size < static_cast<int>(sizeof(BITMAP))) return 0;
            static_cast<const CBitmap*>(this)->GetBitmap(static_cast<BITMAP*>(buffer));
            return sizeof(BITMAP);
        }
        case GdiHandle::Kind::Region:
            return 0;
    }
    return 0;
}

HGDIOBJ GetStockObject(int index) {
    return platform::ui::detail::Stock(index);
}

// Goes through the owner where there is one, so that the wrapper is emptied and not left pointing
// at a released handle. Stock handles are refused.
BOOL DeleteObject(HGDIOBJ handle) {
    if (!handle || handle->stock) return FALSE;
    if (handle->owner) return handle->owner->DeleteObject();
    GdiHandle::Release(handle);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Pens

CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}

CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    CreatePen(style, width, brush, styleCount, styles);
}

// Width 0 or less becomes 1 and gives a cosmetic pen that keeps its dash. PS_DASH with width 3
// becomes a geometric PS_SOLID pen of width 3.
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    auto* p = new PenHandle;
    p->style = style & PS_STYLE_MASK;
    p->width = width <= 0 ? 1 : width;
    p->color = color;
    p->type = PS_COSMETIC;
    // A plain pen wider than one pixel draws solid, whatever dash it names, with round ends.
    if (p->width > 1) {
        p->type = PS_GEOMETRIC;
        // PS_NULL must stay or an invisible pen would start to draw; PS_INSIDEFRAME is kept as
        // well.
        if (p->style != PS_NULL && p->style != PS_INSIDEFRAME) p->style = PS_SOLID;
    }
    platform::ui::detail::Adopt(*this, p);
    return TRUE;
}

// The style argument packs four fields, which the masks split into line style, type, end cap and
// join. A null brush gives colour 0, which is black.
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    auto* p = new PenHandle;
    p->style = style & PS_STYLE_MASK;
    p->type = style & PS_TYPE_MASK;
    p->endCap = style & PS_ENDCAP_MASK;
    p->join = style & PS_JOIN_MASK;
    p->color = brush ? brush->lbColor : 0;
    // A pen made from a null brush draws nothing, whatever line style was asked for.
    if (brush && brush->lbStyle == BS_NULL) p->style = PS_NULL;
    // A cosmetic pen is one pixel wide on the original platform; so it is here, pattern kept.
    p->width = p->type == PS_GEOMETRIC ? (width <= 0 ? 1 : width) : 1;
    // The dash lengths are copied, so the caller's array need not outlive the call.
    if (p->style == PS_USERSTYLE && styles && styleCount > 0) p->userStyle.assign(styles, styles + styleCount);
    platform::ui::detail::Adopt(*this, p);
    return TRUE;
}

// Only the x part of lopnWidth counts; y is ignored.
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}

// Joins the separate fields back into one style word. It reports the pen as stored: a PS_DASH pen
// created with width 3 reads back as PS_SOLID with PS_GEOMETRIC.
int CPen::GetLogPen(LOGPEN* pen) const {
    if (!m_hObject || !pen) return 0;
    const auto* p = static_cast<const PenHandle*>(m_hObject);
    pen->lopnStyle = static_cast<UINT>(p->style | p->type | p->endCap | p->join);
    pen->lopnWidth = POINT{p->width, 0};
    pen->lopnColor = p->color;
    return 1;
}

// The cast is unchecked, so the handle attached to this wrapper must be a pen.
CPen::operator HPEN() const {
    return static_cast<HPEN>(m_hObject);
}

CPen* CPen::FromHandle(HPEN handle) {
    return static_cast<CPen*>(CGdiObject::FromHandle(handle));
}

// ---------------------------------------------------------------------------------------------
// Brushes

CBrush::CBrush(COLORREF color) {
    CreateSolidBrush(color);
}
CBrush::CBrush(int hatch, COLORREF color) {
    CreateHatchBrush(hatch, color);
}
CBrush::CBrush(CBitmap* pattern) {
    CreatePatternBrush(pattern);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    auto* b = new BrushHandle;
    b->style = BS_SOLID;
    b->color = color;
    platform::ui::detail::Adopt(*this, b);
    return TRUE;
}

// A hatch outside the known range returns FALSE and leaves the present brush as it was.
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
    auto* b = new BrushHandle;
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color;
    platform::ui::detail::Adopt(*this, b);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pattern) {
    QImage* image = pattern ? pattern->GetImage() : nullptr;
    if (!image || image->isNull()) return FALSE;
    auto* b = new BrushHandle;
    b->style = BS_PATTERN;
    // The brush keeps an image of its own in premultiplied ARGB and holds no pointer to the
    // CBitmap.
    b->pattern = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    platform::ui::detail::Adopt(*this, b);
    return TRUE;
}

// Puts a 14-byte BMP file header in front of the packed bitmap and lets Qt decode the result. For
// 8 x 8 pixels at 1 bit with a 40-byte header, the colour table takes 8 bytes and the rows 8 * 4 =
// 32. That makes 80 bytes in all, a file of 94, and pixels starting at 14 + 40 + 8 = 62.
BOOL CBrush::CreateDIBPatternBrush(const void* packedDib, UINT) {
    if (!packedDib) return FALSE;
    CBitmap bitmap;
    const auto* bytes = static_cast<const BYTE*>(packedDib);
    // The header says how long the whole DIB is: header + colour table + rows.
    DWORD headerSize = 0;
    // Fields are read with memcpy because the caller's bytes need not be aligned.
    std::memcpy(&headerSize, bytes, 4);
    // The offsets used below are those of the 40-byte BITMAPINFOHEADER, so shorter headers are
    // turned away.
    if (headerSize < 40) return FALSE;
    LONG width = 0, height = 0;
    WORD bits = 0;
    DWORD colours = 0;
    std::memcpy(&width, bytes + 4, 4);
    std::memcpy(&height, bytes + 8, 4);
    std::memcpy(&bits, bytes + 14, 2);
    std::memcpy(&colours, bytes + 32, 4);
    // A negative height marks rows stored top-down and is valid, hence the std::abs here and in
    // the size.
    if (width <= 0 || height == 0 || width > 4096 || std::abs(height) > 4096) return FALSE;
    // A count of zero means a full table at 8 bits or fewer: 4 bits gives 16 entries.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which round up to 8 words, or
    // 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t total = headerSize + colours * 4 + stride * static_cast<std::size_t>(std::abs(height));
    std::vector<BYTE> file(14 + total);
    file[0] = 'B';
    file[1] = 'M';
    const DWORD fileSize = static_cast<DWORD>(file.size());
    const DWORD offset = static_cast<DWORD>(14 + headerSize + colours * 4);
    std::memcpy(&file[2], &fileSize, 4);
    std::memcpy(&file[10], &offset, 4);
    std::memcpy(&file[14], bytes, total);
    QImage image;
    if (!image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) return FALSE;
    if (!bitmap.CreateFromImage(image)) return FALSE;
    return CreatePatternBrush(&bitmap);
}

// Handles solid, hatched and null brushes. Other styles, BS_PATTERN among them, return FALSE and
// keep the current brush.
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return FALSE;
    switch (brush->lbStyle) {
        case BS_SOLID:
            return CreateSolidBrush(brush->lbColor);
        case BS_HATCHED:
            return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        case BS_NULL: {
            auto* b = new BrushHandle;
            b->style = BS_NULL;
            platform::ui::detail::Adopt(*this, b);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Makes a private brush with the colour as it is now, not the shared one from SysColorBrush, so
// this wrapper can delete it.
BOOL CBrush::CreateSysColorBrush(int index) {
    return CreateSolidBrush(GetSysColor(index));
}

// Gives style, colour and hatch only; the image of a pattern brush is not passed on.
int CBrush::GetLogBrush(LOGBRUSH* brush) const {
    if (!m_hObject || !brush) return 0;
    const auto* b = static_cast<const BrushHandle*>(m_hObject);
    brush->lbStyle = b->style;
    brush->lbColor = b->color;
    brush->lbHatch = static_cast<std::uintptr_t>(b->hatch);
    return 1;
}

CBrush::operator HBRUSH() const {
    return static_cast<HBRUSH>(m_hObject);
}

CBrush* CBrush::FromHandle(HBRUSH handle) {
    return static_cast<CBrush*>(CGdiObject::FromHandle(handle));
}

// ---------------------------------------------------------------------------------------------
// Regions

namespace {

// Needs a wrapper that already has a handle, so callers test m_hObject first.
QRegion& Region(CRgn& r) {
    return static_cast<RgnHandle*>(r.m_hObject)->region;
}
// Null stands for both a missing wrapper and one without a handle, which lets callers check once.
const QRegion* RegionOf(const CRgn* r) {
    return r && r->m_hObject ? &static_cast<const RgnHandle*>(r->m_hObject)->region : nullptr;
}

BOOL MakeRegion(CRgn& wrapper, QRegion region) {
    auto* h = new RgnHandle;
    h->region = std::move(region);
    platform::ui::detail::Adopt(wrapper, h);
    return TRUE;
}

// The ellipse sizes are full diameters while Qt takes radii: a width of 10 becomes 5.0. The curve
// is then flattened to a polygon with whole-number points.
QRegion RoundRectRegion(int l, int t, int r, int b, int w, int h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(l, t, r - l, b - t), w / 2.0, h / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
    // Right and bottom lie outside the region, but QRect's second corner lies inside it. So (0, 0,
    // 10, 10) ends at pixel (9, 9) and is 10 wide.
    return MakeRegion(*this, QRegion(QRect(QPoint(l, t), QPoint(r - 1, b - 1))));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return MakeRegion(*this, RoundRectRegion(l, t, r, b, w, h));
}
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
    return MakeRegion(*this, QRegion(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), QRegion::Ellipse));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) {
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

// Fewer than three points enclose no area and are refused. Any fill mode other than WINDING is
// treated as odd-even.
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 3) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return MakeRegion(*this, QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

// With a handle present only its contents change, so other holders of the same handle see the new
// rectangle.
void CRgn::SetRectRgn(int l, int t, int r, int b) {
    if (!m_hObject)
        CreateRectRgn(l, t, r, b);
    else
        Region(*this) = QRegion(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
}

void CRgn::SetRectRgn(LPCRECT r) {
    SetRectRgn(r->left, r->top, r->right, r->bottom);
}

// This region must already have a handle, as the result is written into it. `b` may be missing for
// RGN_COPY only. The result is built apart in `out`, so this region may also be one of the
// sources.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    const QRegion* ra = RegionOf(a);
    const QRegion* rb = RegionOf(b);
    if (!m_hObject || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
    QRegion out;
    switch (mode) {
        case RGN_AND:
            out = ra->intersected(*rb);
            break;
        case RGN_OR:
            out = ra->united(*rb);
            break;
        case RGN_XOR:
            out = ra->xored(*rb);
            break;
        case RGN_DIFF:
            out = ra->subtracted(*rb);
            break;
        case RGN_COPY:
            out = *ra;
            break;
        default:
            return RGN_ERROR;
    }
    Region(*this) = out;
    return platform::ui::detail::RegionKind(out);
}

int CRgn::CopyRgn(const CRgn* source) {
    const QRegion* r = RegionOf(source);
    if (!m_hObject || !r) return RGN_ERROR;
    Region(*this) = *r;
    return platform::ui::detail::RegionKind(*r);
}

// A missing region equals nothing, not even another missing one.
BOOL CRgn::EqualRgn(const CRgn* other) const {
    const QRegion* a = RegionOf(this);
    const QRegion* b = RegionOf(other);
    return a && b && *a == *b;
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!m_hObject) return RGN_ERROR;
    Region(*this).translate(dx, dy);
    return platform::ui::detail::RegionKind(Region(*this));
}

int CRgn::GetRgnBox(LPRECT rect) const {
    const QRegion* r = RegionOf(this);
    if (!r || !rect) return RGN_ERROR;
    const QRect b = r->boundingRect();
    *rect = r->isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return platform::ui::detail::RegionKind(*r);
}

// Without a handle there is no point inside, so the answer is FALSE.
BOOL CRgn::PtInRegion(int x, int y) const {
    const QRegion* r = RegionOf(this);
    return r && r->contains(QPoint(x, y));
}

// Uses the same exclusive right and bottom edges as CreateRectRgn, so a rectangle that merely
// touches the region's edge does not count.
BOOL CRgn::RectInRegion(LPCRECT rect) const {
    const QRegion* r = RegionOf(this);
    return r && rect && r->intersects(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
}

CRgn::operator HRGN() const {
    return static_cast<HRGN>(m_hObject);
}

CRgn* CRgn::FromHandle(HRGN handle) {
    return static_cast<CRgn*>(CGdiObject::FromHandle(handle));
}
