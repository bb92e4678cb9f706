#pragma once
// The font descriptions the library's controls make: a face and a height (negative: character
// height in pixels) with the weight, underline, character set, quality and family they name.

#include "platform/ui/CFont.h"
#include "platform/ui/GdiTypes.h"

namespace common::controls {

struct FontSpec {
    const char16_t* face;
    int height;
    int weight = FW_NORMAL;
    bool underline = false;
    BYTE charSet = ANSI_CHARSET;
    BYTE outPrecision = 0;
    BYTE quality = PROOF_QUALITY;
    BYTE pitchAndFamily = FF_ROMAN;
};

LOGFONT MakeLogFont(const FontSpec& desc);
BOOL CreateControlFont(CFont& font, const FontSpec& desc);

}  // namespace common::controls
