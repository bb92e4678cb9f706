/*
 * Gives the detail dialogs their picture buttons and fonts and paints their histograms. The dialog
 * makes the fonts with the two font helpers and keeps them, along with the buttons. For a paint it
 * passes the fonts to DrawChartInBox, which has a Histo draw the chart's HistogramBars and then
 * writes the captions around the same rectangle.
 */
#include "modules/kit/screens/SessionDetailParts.h"

#include "common/base/CommonLibrary.h"
#include "common/graphs/Histo.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"

namespace modkit::detail {

// A control is subclassed only once its button holds the pictures, so a failed load leaves the
// template's plain button working.
void LoadButtons(CWnd& dialog, MyButton& ok, MyButton& previous, MyButton& next) {
    const platform::ResourceModule* graphics = GetGraphicsHINSTANCE();
    const struct {
        MyButton& button;
        int id;
        UINT normal;
        UINT focus;
    } buttons[] = {{ok, IDOK, 6165, 6166}, {previous, kPreviousButton, 6399, 6398}, {next, kNextButton, 6401, 6400}};
    // Without its pictures a button keeps its caption.
    for (const auto& b : buttons)
        if (b.button.LoadButImage(graphics, b.normal, 0, b.focus, 0)) b.button.SubclassDlgItem(b.id, &dialog);
}

void MakeArialFont(CFont& font, int height, int weight) {
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
}

bool MakeBoldFontOf(CWnd& dialog, int labelId, CFont& font) {
    CWnd* label = dialog.GetDlgItem(labelId);
    if (!label) return false;
    LOGFONT lf{};
    CFont* own = label->GetFont();
    // A label that reports no font leaves `font` uncreated, so the result must be checked before
    // drawing with it.
    if (!own || !own->GetLogFont(&lf)) return false;
    lf.lfWeight = FW_BOLD;
    return font.CreateFontIndirect(&lf) != FALSE;
}

void DrawChartInBox(CDC& dc, CWnd& dialog, const Chart& chart, CFont* axisFont, CFont* captionFont, int h) {
    CRect area;
    if (CWnd* box = dialog.GetDlgItem(chart.boxId)) {
        box->GetWindowRect(&area);
        dialog.ScreenToClient(&area);
    }
    area.DeflateRect(30, 30);
    const HistogramBars& b = *chart.bars;
    Histo histo(b.xRange, b.yRange, b.steps, b.colours.data(), b.bars.data(), static_cast<int>(b.bars.size()));
    // 0 is a real limit here; only a negative yMaxShown leaves the display value alone.
    if (chart.yMaxShown >= 0) histo.SetYMaxValueDisplay(chart.yMaxShown);
    if (chart.low && chart.high)
        histo.Display(&dc, area, axisFont, 1, 1, 1, CString(chart.low), CString(chart.high));
    else
        histo.Display(&dc, area, axisFont, 0, 60, 1);
    // This font is still selected on return, while the alignment goes back to left.
    dc.SelectObject(captionFont);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT);
    // The offset is cut to whole pixels: h = 15 puts the upper caption 22 above the bars.
    dc.TextOut(area.left, area.top - static_cast<int>(1.5 * h), chart.upper);
    dc.SetTextAlign(TA_CENTER);
    dc.TextOut(area.CenterPoint().x, area.bottom + h, chart.lower);
    dc.SetTextAlign(TA_LEFT);
}

}  // namespace modkit::detail
