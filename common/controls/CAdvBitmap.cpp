/*
 * Turns a picture file into a bitmap in three steps: the whole file is read into memory, decoded
 * to an image, and painted on an opaque black image from which the bitmap is made. A failure at
 * any step gives 0.
 */
#include "common/controls/CAdvBitmap.h"

#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/ui/Resources.h"

namespace {

bool ReadWholeFile(const char16_t* path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!file.Open(CString(path), CFile::modeRead | CFile::typeBinary)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        // The upper bound keeps the length within the UINT that Read takes.
        if (length == 0 || length > 0x7FFFFFFF) return false;
        bytes.resize(static_cast<std::size_t>(length));
        // Shrinks the buffer to the bytes really read, so the decoder sees no zero padding.
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return !bytes.empty();
}

}  // namespace

int CAdvBitmap::LoadFromFile(const char16_t* path) {
    if (GetSafeHandle() != nullptr || path == nullptr) return 0;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return 0;
    QImage picture;
    if (!platform::ui::DecodePicture(bytes, picture) || picture.isNull()) return 0;

    // The picture keeps its pixel size on the screen; what it does not cover of the bitmap, or
    // covers with transparent pixels, is black.
    QImage rendered(picture.size(), QImage::Format_RGB32);
    rendered.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is used.
        QPainter painter(&rendered);
        painter.drawImage(0, 0, picture);
    }
    return CreateFromImage(rendered) ? 1 : 0;
}
