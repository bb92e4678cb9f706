// The histogram drawer: bars, overlays, value labels, axes and graduations on a device context.

#include "common/graphs/Histo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/base/CDM.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/GdiTypes.h"

namespace {

// value * scale + offset in pixels, halves away from zero.
struct Projection {
    double scale = 0;
    double offset = 0;
    int operator()(double value) const { return CDM::Round(scale * value + offset); }
};

// Maps [low, high] onto [from, to].
Projection Project(double low, double high, double from, double to) {
    // The low end lands on `from` and the high end on `to`: [0, 10] onto [100, 300] gives scale 20
    // and offset 100, so 5 falls on 200. The ends must differ, which Draw checks before calling.
    return {(to - from) / (high - low), (high * from - low * to) / (high - low)};
}

CString Number(long long value) {
    CString text;
    // The cast matches `%d`, which reads an int from the argument list.
    text.Format(u"%d", static_cast<int>(value));
    return text;
}

// Every how many steps a label fits: the label's extent over the pixels of one step, truncated,
// plus one.
long long LabelEvery(int extent, double pixelsPerUnit, int step) {
    // With a 45 pixel label, 2 pixels per unit and a step of 10, 45 / 20 truncates to 2 and the
    // result is 3. An exact fit also goes one step further, so neighbours don't touch. The scale
    // is negative on the Y axis, hence the absolute value.
    return static_cast<long long>(extent / (std::fabs(pixelsPerUnit) * step)) + 1;
}

}  // namespace

Histo::Histo(const CPoint& xRange, const CPoint& yRange, const CPoint& steps, const COLORREF* colors, const CRect* bars,
             int count)
    : Histo(xRange, yRange, steps, colors, bars, count, nullptr) {}

Histo::Histo(const CPoint& xRange, const CPoint& yRange, const CPoint& steps, const COLORREF* colors, const CRect* bars,
             int count, const CRect* overlays)
    : m_xRange(xRange), m_yRange(yRange), m_steps(steps) {
    // With no bars the vectors stay empty and Draw still produces the axes.
    if (count <= 0) return;
    m_bars.assign(bars, bars + count);
    m_colors.assign(colors, colors + count);
    // Overlays share the bars' count, because Draw reads both with the same index.
    if (overlays != nullptr) m_overlays.assign(overlays, overlays + count);
}

void Histo::SetYMaxValueDisplay(const int& value) {
    // A value of -1 turns the cap off.
    m_yMaxValueDisplay = value;
}

void Histo::Display(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline) {
    Draw(dc, rect, font, labelShift, labelDivisor, outline, Form::Full, {});
}

void Histo::Display(CDC* dc, const CRect& rect, CFont* font, int /*notUsed*/, int labelDivisor, int outline,
                    const CString* texts, int textCount) {
    // The shift is passed as 0, and the texts take the place of the X axis numbers.
    Draw(dc, rect, font, 0, labelDivisor, outline, Form::BarTexts, {texts, textCount, nullptr, nullptr});
}

void Histo::Display(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline,
                    const CString& first, const CString& last) {
    // Draw dereferences both pointers in this form, so they must be set; they refer to the
    // caller's strings only for the length of the call.
    Draw(dc, rect, font, labelShift, labelDivisor, outline, Form::EndTexts, {nullptr, 0, &first, &last});
}

void Histo::Draw(CDC* dc, const CRect& rect, CFont* font, int labelShift, int labelDivisor, int outline, Form form,
                 const Extras& extras) const {
    if (dc == nullptr) return;
    CRect r = rect;
    r.NormalizeRect();
    const int xLow = m_xRange.x, xHigh = m_xRange.y, yLow = m_yRange.x, yHigh = m_yRange.y;
    const int xStep = m_steps.x, yStep = m_steps.y;
    // An empty range would make Project divide by zero.
    if (r.Width() == 0 || r.Height() == 0 || xLow == xHigh || yLow == yHigh) return;

    const Projection px = Project(xLow, xHigh, r.left, r.right);
    // Bottom is passed before top, so the scale is negative and larger values sit higher on the
    // screen.
    const Projection py = Project(yLow, yHigh, r.bottom, r.top);
    const int t = CDM::Round(r.Height() * 2.0 / 100);
    // The outline is both the pen's width and the switch for the value labels; 0 gives a one pixel
    // pen and no labels.
    const bool valueLabels = outline != 0;

    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    CPen blackPen(PS_SOLID, valueLabels ? outline : 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&blackPen);
    CBrush* oldBrush = dc->GetCurrentBrush();
    const UINT oldAlign = dc->SetTextAlign(TA_BOTTOM | TA_CENTER);

    CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const CRect& bar = m_bars[i];
        CBrush fill(m_colors[i]);
        dc->SelectObject(&fill);
        // Rectangle leaves out its right and bottom edges, so one pixel is added to reach the
        // projected ends.
        const CRect pixels(px(bar.left), py(bar.top), px(bar.right) + 1, py(bar.bottom) + 1);
        // Bars of two pixels or less would be all outline: they show only their colour.
        CPen ownPen(PS_SOLID, 1, m_colors[i]);
        dc->SelectObject(pixels.left + 2 < pixels.right ? &blackPen : &ownPen);
        dc->Rectangle(pixels);
        if (form == Form::Full && !m_overlays.empty()) {
            const CRect& overlay = m_overlays[i];
            dc->SelectObject(&hatch);
            dc->Rectangle(px(overlay.left), py(overlay.top), px(overlay.right) + 1, py(overlay.bottom) + 1);
        }
        // The base ticks belong to the axis, not to the bar.
        dc->SelectObject(&blackPen);
        // The fill brush dies at the end of this pass and must not still be selected then.
        dc->SelectObject(oldBrush);
        if (valueLabels && bar.top != 0) {
            // Only the label is capped: with a limit of 20, a bar of 35 reads ">20" but keeps its
            // full height, and a bar of 20 reads "20".
            const bool capped = form == Form::Full && m_yMaxValueDisplay != -1 && bar.top > m_yMaxValueDisplay;
            CString label;
            if (capped)
                label.Format(u">%d", m_yMaxValueDisplay);
            else
                label = Number(bar.top);
            dc->TextOut(px(bar.left + (bar.right - bar.left) * 0.5), py(bar.top) + 2, label);
        }
        const int base = py(bar.bottom);
        for (const int x : {px(bar.left), px(bar.right)}) {
            dc->MoveTo(x, base + 1);
            dc->LineTo(x, base - t);
        }
    }

    dc->MoveTo(r.left, r.top);
    // LineTo stops short of its end point; the horizontal line starts on the corner and fills it.
    dc->LineTo(r.left, r.bottom);
    dc->MoveTo(r.left, r.bottom);
    dc->LineTo(r.right, r.bottom);

    // The shift counts half axis units: 1 at 8 pixels per unit moves the labels 4 pixels. The
    // ticks stay where they are.
    const int shift = CDM::Round(labelShift * px.scale * 0.5);
    if (form == Form::EndTexts) {
        dc->SetTextAlign(TA_TOP | TA_LEFT);
        // The first text starts one step left of the axis's low end; subtracting as doubles avoids
        // integer overflow.
        dc->TextOut(px(static_cast<double>(xLow) - xStep) + shift, r.bottom, *extras.first);
        dc->TextOut(px(xHigh) + shift - 4, r.bottom, *extras.last);
    }

    // A divisor of 0 would divide by zero: the ticks stay, their numbers are left out.
    const bool xNumbers = form != Form::BarTexts && labelDivisor != 0;
    // A step that does not move forward would never reach the end of the axis.
    if (xStep > 0) {
        long long every = 0;
        if (xNumbers) {
            // The high end's number stands in for the widest label.
            const int w = dc->GetTextExtent(Number(xHigh / labelDivisor)).cx;
            every = LabelEvery(w, px.scale, xStep) * xStep;
        }
        // The end texts stay whole: a number that would run into one of them ("20" into ">20")
        // is left out; a blank's width stays between them.
        int numbersFrom = std::numeric_limits<int>::min(), numbersTo = std::numeric_limits<int>::max();
        if (form == Form::EndTexts) {
            const int spare = std::max(2, static_cast<int>(dc->GetTextExtent(CString(u" ")).cx));
            numbersFrom = px(static_cast<double>(xLow) - xStep) + shift + dc->GetTextExtent(*extras.first).cx + spare;
            numbersTo = px(xHigh) + shift - 4 - spare;
        }
        dc->SetTextAlign(TA_TOP | TA_CENTER);
        // Both ends are left out, since the Y axis and the closing tick mark them. A 64-bit
        // counter can't overflow when stepping past a high end near the int limit.
        for (long long v = static_cast<long long>(xLow) + xStep; v < xHigh; v += xStep) {
            const int x = px(static_cast<double>(v));
            dc->MoveTo(x, r.bottom + 1);
            dc->LineTo(x, r.bottom - t);
            // Multiples count from zero, not from the low end. `every` is 0 when there are no
            // numbers, so the first test must come before the modulo.
            if (!xNumbers || v % every != 0) continue;
            // Integer division drops the remainder: 90 with a divisor of 60 reads 1.
            const CString number = Number(v / labelDivisor);
            const int half = dc->GetTextExtent(number).cx / 2;
            if (x + shift - half < numbersFrom || x + shift + half > numbersTo) continue;
            dc->TextOut(x + shift, r.bottom, number);
        }
    }
    dc->MoveTo(r.right, r.bottom);
    dc->LineTo(r.right, r.bottom - t);

    if (form == Form::BarTexts && extras.texts != nullptr) {
        dc->SetTextAlign(TA_TOP | TA_CENTER);
        // A negative count is raised to 0 first, as the unsigned conversion would make it huge.
        const size_t n = std::min(m_bars.size(), static_cast<size_t>(std::max(extras.textCount, 0)));
        for (size_t i = 0; i < n; ++i) {
            const CRect& bar = m_bars[i];
            dc->TextOut(px(bar.left + (bar.right - bar.left) * 0.5), r.bottom, extras.texts[i]);
        }
    }

    if (yStep > 0) {
        const int h = dc->GetTextExtent(Number(yHigh)).cy;
        const long long every = LabelEvery(h, py.scale, yStep) * yStep;
        int tick = CDM::Round(r.Width() * 2.0 / 100);
        // Ticks stay within 30% of a bar's share of the width: at 400 pixels and 40 bars, 2% gives
        // 8 but the share allows 3.
        if (!m_bars.empty()) tick = std::min(tick, CDM::Round((r.Width() / static_cast<int>(m_bars.size())) * 0.3));
        dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
        for (long long u = static_cast<long long>(yLow) + yStep; u < yHigh; u += yStep) {
            // Here the tick is skipped along with its number, while the X axis keeps its
            // unlabelled ticks.
            if (u % every != 0) continue;
            const int y = py(static_cast<double>(u));
            dc->MoveTo(r.left - 1, y);
            dc->LineTo(r.left + tick, y);
            dc->TextOut(r.left - 1, y, Number(u));
        }
    }

    dc->SetTextAlign(oldAlign);
    // The pens and brushes are locals, so the context must get its old ones back before they are
    // destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}
