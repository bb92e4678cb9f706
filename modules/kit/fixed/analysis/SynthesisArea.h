#pragma once
// The owner-drawn area in which a fixed-pressure analysis view draws its synthesis report, with
// the area's own two scroll bars: laid beside the night calendar, scrolled in ten steps of a size
// the first overflowing drawing fixes (the vertical step serves both bars), the rows drawn on
// screen and onto a PDF page. The module builds the rows (modkit::fixed::SynthesisRow) and says
// how they look.

#include <vector>

#include "common/base/CColor.h"
#include "modules/kit/fixed/data/FixedSynthesisRows.h"
#include "platform/core/CString.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"

class CDC;
class CPDFDocument;
class CWnd;

namespace modkit::fixed {

// How a module's report is laid out.
struct SynthesisLook {
    CString font;           // the language face
    bool japanese = false;  // screen titles and values without bold
    // The labels whose widest text places the value column, on screen and on the page.
    std::vector<CString> screenMeasured;
    std::vector<CString> pageMeasured;
    CColor messageColour{BC_GRAY77, CS_RGB};  // of the one message row
    int pageTitleIndent = 10;                 // page titles right of the text's left
    bool pageGaps = true;                     // a section's last row followed by 2 text heights on the page too
};

class SynthesisArea {
public:
    static constexpr int kPositions = 10;

    // The area (owner-drawn static `id`, `style` besides) and its two hidden bars, range 0 to 10,
    // page 1. `minimumHeight` is the view's smallest height, for the background behind the rows.
    void Create(CWnd* parent, const CRect& area, UINT id, UINT vBarId, UINT hBarId, DWORD style, int minimumHeight);
    // Beside the night calendar (the parent's client coordinates) in a view of usable width `w`:
    // from the calendar's right + 10, w / 2 - 90 wide, as high as the calendar; the vertical bar at
    // the calendar's right + w / 2 - 75 over that height; the horizontal bar across the bottom 15
    // pixels. The offsets and the step start again.
    void Place(const CRect& calendar, int w);
    void Show();
    void Hide();
    // The area's rectangle invalidated in the parent, with erasing, and the area itself.
    void Repaint();
    // True when `bar` is one of the area's: the scroll is taken.
    bool OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    bool OnHScroll(UINT code, UINT pos, CScrollBar* bar);

    // The rows into the area's context, shifted by the offsets: the y 5 pixels below the last row,
    // or 0 where the rows stop early (`complete` false).
    int Draw(CDC* dc, const std::vector<SynthesisRow>& rows, bool complete, const SynthesisLook& look);
    // The rows on the document's current page from `position` (its top margin when 0), under the
    // title `title`; `position` then is the page's bottom. A lone message row leaves it as it was.
    void ExportPdf(CPDFDocument& doc, double& position, const std::vector<SynthesisRow>& rows,
                   const SynthesisLook& look, const CString& title);

    CStatic& Frame() { return m_frame; }
    CScrollBar& VBar() { return m_vBar; }
    CScrollBar& HBar() { return m_hBar; }
    bool Exists() const { return m_frame.GetSafeHwnd() != nullptr; }
    int Step() const { return m_nDelta; }
    int VOffset() const { return m_nVScrollOffSet; }
    int HOffset() const { return m_nHScrollOffSet; }
    int ContentBottom() const { return m_nReportBottom; }

private:
    void PaintBackground(CDC* dc, const CRect& client);
    bool EndScroll(UINT code);

    CWnd* m_pParent = nullptr;
    CStatic m_frame;
    CScrollBar m_vBar;
    CScrollBar m_hBar;
    int m_nMinimumHeight = 600;
    int m_nDelta = 0;
    int m_nReportBottom = 0;
    int m_nVScrollOffSet = 0;
    int m_nHScrollPos = 0;
    int m_nHScrollOffSet = 0;
};

}  // namespace modkit::fixed
