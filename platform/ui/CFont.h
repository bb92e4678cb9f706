#pragma once
// Fonts from a LOGFONT description. Faces map to installed fonts with the same metrics: Arial,
// MS Shell Dlg, MS Sans Serif and Microsoft Sans Serif to Liberation Sans, Times New Roman to
// Liberation Serif, Courier New to Liberation Mono, MS Mincho to IPAMincho; Verdana has no twin
// and maps to DejaVu Sans. A negative height is the character height in pixels, a positive one
// the cell height.

#include "platform/core/CString.h"
#include "platform/ui/CGdiObject.h"

class CDC;
class QFont;

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    // Height in tenths of a point, at the device's (or the screen's) vertical resolution.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const;
    operator HFONT() const;  // NOLINT
    static CFont* FromHandle(HFONT handle);
};

namespace platform::ui {
// The installed family that stands for a face name of the original platform.
CString MapFontFace(const CString& face);
// The Qt font of a description (escapement aside, which the drawing applies).
QFont ToQFont(const LOGFONT& font);
// A description with the given face, height and weight, the rest zero or default.
LOGFONT MakeLogFont(const char16_t* face, int height, int weight = FW_NORMAL);
}  // namespace platform::ui
