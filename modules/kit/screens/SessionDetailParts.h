#pragma once
// What the session detail dialogs of the device modules share: the OK, "<" and ">" buttons with
// the graphics module's pictures (their captions where the pictures are missing), the value
// font made bold from a label's own, and a histogram drawn in a group box with its captions.

#include "common/controls/MyButton.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "platform/core/CString.h"
#include "platform/ui/CFont.h"

class CDC;
class CWnd;

namespace modkit::detail {

inline constexpr int kPreviousButton = 10041;
inline constexpr int kNextButton = 10042;

// The detail dialogs' Arial fonts (captions, axes): `height` logical units, `weight`, TrueType
// output, proof quality, Swiss family with variable pitch.
void MakeArialFont(CFont& font, int height, int weight);
// The three buttons of `dialog` take their pictures.
void LoadButtons(CWnd& dialog, MyButton& ok, MyButton& previous, MyButton& next);
// `font` becomes the font of `dialog`'s control `labelId` made bold; false when it has none.
bool MakeBoldFontOf(CWnd& dialog, int labelId, CFont& font);

// One chart: its bars drawn with `axisFont` in the group box `boxId` of `dialog` shrunk by 30
// pixels on every side, `upper` left-aligned 1.5 x `captionHeight` above it and `lower` centred
// `captionHeight` below it, in `captionFont`. With `low` and `high` the x axis has
// those end texts (the rate distribution); otherwise hourly ticks.
struct Chart {
    int boxId;
    const HistogramBars* bars;
    CString upper;
    CString lower;
    const char16_t* low = nullptr;
    const char16_t* high = nullptr;
    int yMaxShown = -1;  // a bar above it is labelled ">value"; -1 none
};
void DrawChartInBox(CDC& dc, CWnd& dialog, const Chart& chart, CFont* axisFont, CFont* captionFont, int captionHeight);

}  // namespace modkit::detail
