#include "common/controls/ControlFonts.h"

namespace common::controls {

LOGFONT MakeLogFont(const FontSpec& spec) {
    LOGFONT lf = platform::ui::MakeLogFont(spec.face, spec.height, spec.weight);
    lf.lfUnderline = spec.underline ? 1 : 0;
    lf.lfCharSet = spec.charSet;
    lf.lfOutPrecision = spec.outPrecision;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = spec.quality;
    lf.lfPitchAndFamily = spec.pitchAndFamily;
    return lf;
}

BOOL CreateControlFont(CFont& font, const FontSpec& spec) {
    font.DeleteObject();
    const LOGFONT lf = MakeLogFont(spec);
    return font.CreateFontIndirect(&lf);
}

}  // namespace common::controls
