/*
 * Keeps each bitmap as a QImage inside a BitmapHandle, with a flag telling whether it counts as
 * monochrome. The loading and creating methods build a finished image first and pass it to Make,
 * which attaches a new handle to the wrapper, so a failed call returns before the wrapper is
 * touched. Colour pictures are held as premultiplied ARGB and monochrome ones as 32-bit black and
 * white, so the flag, not the image format, decides what GetBitmap reports.
 */
#include "platform/ui/CBitmap.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>

#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/GdiHandles.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

using platform::ui::detail::BitmapHandle;

namespace {

// The cast is unchecked: the object must hold a bitmap handle or null, and null comes back as
// null.
BitmapHandle* Handle(const CBitmap& b) {
    return static_cast<BitmapHandle*>(b.m_hObject);
}

BOOL Make(CBitmap& wrapper, QImage image, bool mono) {
    auto* h = new BitmapHandle;
    h->image = std::move(image);
    h->mono = mono;
    platform::ui::detail::Adopt(wrapper, h);
    return TRUE;
}

// Brings decoded pictures, whatever their format, to the one format used for colour bitmaps.
QImage Colour(const QImage& source) {
    return source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

BOOL CBitmap::LoadBitmap(UINT id) {
    const std::vector<BYTE>* bytes = platform::ui::FindResourceBytes(platform::ResourceType::Bitmap, id);
    QImage image;
    if (!bytes || !platform::ui::DecodePicture(*bytes, image)) return FALSE;
    return Make(*this, Colour(image), false);
}

// Differs from the overload above only in passing the module on to the lookup.
BOOL CBitmap::LoadBitmap(UINT id, const platform::ResourceModule* module) {
    const std::vector<BYTE>* bytes = platform::ui::FindResourceBytes(platform::ResourceType::Bitmap, id, module);
    QImage image;
    if (!bytes || !platform::ui::DecodePicture(*bytes, image)) return FALSE;
    return Make(*this, Colour(image), false);
}

BOOL CBitmap::LoadFromFile(const CString& path) {
    QImageReader reader(QString::fromUtf16(path.GetString(), path.GetLength()));
    // The format is taken from the file's bytes, so a wrong or missing extension does not matter.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return FALSE;
    return Make(*this, Colour(image), false);
}

// Accepts 1, 24 and 32 bits per pixel as pixel data, rows from the top down. With null `bits`, or
// another depth, the bitmap stays black. The caller must supply full rows, as the size of `bits`
// cannot be checked.
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1) return FALSE;
    const bool mono = bitsPerPixel == 1;
    QImage image(width, height, mono ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(mono ? Qt::black : Qt::black);
    if (bits && mono) {
        // Rows of 1-bit pixels, most significant bit first, padded to 16 bits; 1 is white.
        const auto* p = static_cast<const BYTE*>(bits);
        // Bytes per row, rounded up to whole 16-bit words: a width of 17 gives 2 words, so 4
        // bytes.
        const int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel 10, for example, is in byte 1 under the mask 0x20.
                const bool on = p[y * stride + x / 8] & (0x80 >> (x % 8));
                image.setPixel(x, y, on ? 0xFFFFFFFF : 0xFF000000);
            }
    } else if (bits && bitsPerPixel == 32) {
        const auto* p = static_cast<const BYTE*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // These rows need no padding, as four bytes per pixel already end on a 16-bit
                // boundary.
                const BYTE* q = p + (y * width + x) * 4;  // blue, green, red, unused
                image.setPixel(x, y, qRgb(q[2], q[1], q[0]));
            }
    } else if (bits && bitsPerPixel == 24) {
        const auto* p = static_cast<const BYTE*>(bits);
        // Three bytes per pixel, rounded up to an even count: a width of 3 needs 9 bytes and takes
        // 10.
        const int stride = ((width * 3 + 1) / 2) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE* q = p + y * stride + x * 3;
                image.setPixel(x, y, qRgb(q[2], q[1], q[0]));
            }
    }
    return Make(*this, std::move(image), mono);
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
    return bitmap
               ? CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits)
               : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    // Zero or negative sizes become 1, unlike in CreateBitmap, which refuses them.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A memory context still holding its default bitmap is monochrome, as on the platform.
    bool mono = false;
    if (dc) {
        CBitmap* current = dc->GetCurrentBitmap();
        mono = current && current->m_hObject && Handle(*current)->mono;
    }
    // At four bytes per pixel the largest bitmap let through takes 1 GiB.
    if (width > 16384 || height > 16384) return FALSE;
    QImage image(width, height, mono ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return Make(*this, std::move(image), mono);
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    const BitmapHandle* h = Handle(*this);
    if (!h || !bitmap) return 0;
    bitmap->bmType = 0;
    bitmap->bmWidth = h->image.width();
    bitmap->bmHeight = h->image.height();
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = h->mono ? 1 : 32;
    // Describes the platform's layout, not the QImage's: at width 20 a monochrome row is 4 bytes
    // and a colour row 80.
    bitmap->bmWidthBytes = h->mono ? ((h->image.width() + 15) / 16) * 2 : h->image.width() * 4;
    // The pixels are not handed out this way; GetImage gives access to them.
    bitmap->bmBits = nullptr;
    return sizeof(BITMAP);
}

CSize CBitmap::GetBitmapDimension() const {
    const BitmapHandle* h = Handle(*this);
    return h ? CSize(h->dimension) : CSize();
}

// The dimension is only a stored pair of numbers; it changes neither the pixels nor the size
// GetBitmap reports. The previous pair is returned.
CSize CBitmap::SetBitmapDimension(int width, int height) {
    BitmapHandle* h = Handle(*this);
    if (!h) return CSize();
    const CSize old(h->dimension);
    h->dimension = SIZE{width, height};
    return old;
}

CBitmap::operator HBITMAP() const {
    return static_cast<HBITMAP>(m_hObject);
}

CBitmap* CBitmap::FromHandle(HBITMAP handle) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(handle));
}

// Painters on the image are ended before it is handed out, so the caller does not touch pixels
// that a QPainter is still working on. The pointer leads into the handle object and must not
// outlive it.
QImage* CBitmap::GetImage() const {
    BitmapHandle* h = Handle(*this);
    if (!h) return nullptr;
    platform::ui::detail::EndPaintersOn(&h->image);
    return &h->image;
}

// The given image is unaffected by later drawing, since a QImage separates from its copies on
// write.
BOOL CBitmap::CreateFromImage(const QImage& image) {
    if (image.isNull()) return FALSE;
    return Make(*this, Colour(image), false);
}
