/*
 * Turns a FontSpec into a LOGFONT and that into a GDI font, with the clip precision fixed and the
 * rest taken from the description.
 */
#include "common/controls/ControlFonts.h"

namespace common::controls {

LOGFONT MakeLogFont(const FontSpec& desc) {
    LOGFONT lf = platform::ui::MakeLogFont(desc.face, desc.height, desc.weight);
    lf.lfUnderline = desc.underline ? 1 : 0;
    lf.lfCharSet = desc.charSet;
    lf.lfOutPrecision = desc.outPrecision;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = desc.quality;
    lf.lfPitchAndFamily = desc.pitchAndFamily;
    return lf;
}

BOOL CreateControlFont(CFont& font, const FontSpec& desc) {
    // Any font held before goes first, so one CFont can be remade.
    font.DeleteObject();
    const LOGFONT lf = MakeLogFont(desc);
    return font.CreateFontIndirect(&lf);
}

}  // namespace common::controls
