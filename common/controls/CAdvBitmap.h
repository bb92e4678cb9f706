#pragma once
// A bitmap filled from a picture file (BMP, JPEG, GIF, PNG, icons), rendered over black at the
// picture's own size into a bitmap like the screen's.

#include "platform/ui/CBitmap.h"

class CAdvBitmap : public CBitmap {
public:
    CAdvBitmap() = default;

    // 1 when the file was read and rendered into this bitmap; 0 when this bitmap already holds
    // a picture (which it keeps), or the file cannot be read or is no picture this platform
    // decodes (metafiles are not).
    int LoadFromFile(const char16_t* path);
};
