#pragma once
// A bar histogram with its axes, ticks and labels, drawn onto any device context in that
// context's units. The report windows build one per drawing with the bars already in data units,
// call one Display form from their paint or print handler and drop it.

#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/Geometry.h"

class Histo {
public:
    // Ranges are (lowest, highest), steps (x step, y step); bars are (left, top, right, bottom)
    // in data units with top the bar's value and bottom its base; one colour per bar.
    Histo(const CPoint& xRange, const CPoint& yRange, const CPoint& steps, const COLORREF* colors, const CRect* bars,
          int count);
    // Overlays, when given, are one rectangle per bar, drawn hatched over it.
    Histo(const CPoint& xRange, const CPoint& yRange, const CPoint& steps, const COLORREF* colors, const CRect* bars,
          int count, const CRect* overlays);
    Histo(const Histo&) = default;
    Histo& operator=(const Histo&) = default;
    virtual ~Histo() = default;

    // A bar whose value exceeds `value` is labelled ">value" (first Display form); -1: none.
    void SetYMaxValueDisplay(const int& value);

    // The full histogram: numbered x ticks (v / labelDivisor, shifted by half of labelShift data
    // units), value labels and ticks drawn with an outline of `outline` pixels (0: 1 pixel and no
    // value labels), overlays hatched.
    void Display(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline);
    // One text under each bar instead of numbered x ticks.
    void Display(CDC* dc, const CRect& rect, CFont* font, int notUsed, int labelDivisor, int outline,
                 const CString* texts, int textCount);
    // Numbered x ticks with a text at each end of the x axis.
    void Display(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline,
                 const CString& first, const CString& last);

private:
    enum class Form { Full, BarTexts, EndTexts };
    struct Extras {
        const CString* texts = nullptr;
        int textCount = 0;
        const CString* first = nullptr;
        const CString* last = nullptr;
    };
    void Draw(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline, Form form,
              const Extras& extras) const;

    CPoint m_xRange;
    CPoint m_yRange;
    CPoint m_steps;
    std::vector<CRect> m_bars;
    std::vector<COLORREF> m_colors;
    // Empty when the histogram has none.
    std::vector<CRect> m_overlays;
    int m_yMaxValueDisplay = -1;
};
