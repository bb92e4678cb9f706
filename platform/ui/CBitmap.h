#pragma once
// Bitmaps: colour or monochrome pictures that memory device contexts draw into and blit from.
// Numbered bitmaps come through the resource chain (BMP, PNG, GIF, JPEG bytes, or a packed DIB).

#include "platform/core/CString.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/Geometry.h"

class CDC;
class QImage;
namespace platform {
class ResourceModule;
}

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    // Bitmap `id` of the first module of the chain that holds it; false when none does.
    BOOL LoadBitmap(UINT id);
    // Bitmap `id` of that module only ("the library's own bitmap").
    BOOL LoadBitmap(UINT id, const platform::ResourceModule* module);
    // A picture file (BMP, PNG, GIF, JPEG, ICO); false when it cannot be read.
    BOOL LoadFromFile(const CString& path);
    // One plane; 1 bit per pixel gives a monochrome bitmap, anything else a colour one. `bits`
    // (may be null) holds rows padded to 16 bits, as the platform's.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A bitmap of the device's kind: colour, or monochrome for a memory DC without one selected.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    CSize SetBitmapDimension(int width, int height);
    operator HBITMAP() const;  // NOLINT
    static CBitmap* FromHandle(HBITMAP handle);

    // The pixels (platform code and tests); nullptr without a bitmap.
    QImage* GetImage() const;
    BOOL CreateFromImage(const QImage& image);
};
