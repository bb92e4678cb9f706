/*
 * Paints a diagram of pressure against time straight onto a window. A changed value passes through
 * Change to Invert and Display, which first has DrawFrame wipe the rectangle and compute the
 * scales and origins, then has DrawRamp use them through X and Y. That order matters twice: before
 * the first DrawFrame the projection is all zero, and the ramp combines with the pixels under it,
 * so it needs the fresh white ground.
 */
#include "plover/drawings/Rampe.h"

#include <algorithm>
#include <cstdlib>

#include "common/base/CDM.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CWnd.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A rectangle with a white border and a grey forward-diagonal hatch, in the inverting mode that
// the caller selected. Under that mode the white border and the hatch's white background leave
// the screen as it is, so only the hatch lines change pixels: they are drawn as lines, one per
// diagonal of the platform's 8-pixel hatch pattern, over the inside of the rectangle.
void HatchBand(CDC& dc, CRect band) {
    // The lower band arrives with top and bottom swapped, since larger pressures have smaller y.
    band.NormalizeRect();
    const int l = band.left + 1, t = band.top + 1, r = band.right - 2, b = band.bottom - 2;
    if (l > r || t > b) return;
    CPen grey(PS_SOLID, 1, kGrey);
    CPen* old = dc.SelectObject(&grey);
    // Diagonals x - y = c with c a multiple of 8, from the window's origin as the pattern's.
    int c = l - b;
    while (c % 8 != 0) ++c;
    for (; c <= r - t; c += 8) {
        // The rows in which this diagonal stays between the inside edges. With l = 1, r = 10, t =
        // 1, b = 20 and c = -8, these are rows 9 to 18.
        const int y0 = std::max(t, l - c);
        const int y1 = std::min(b, r - c);
        if (y0 > y1) continue;
        dc.MoveTo(y0 + c, y0);
        // LineTo leaves out its end point, so the target lies one pixel further along the
        // diagonal.
        dc.LineTo(y1 + c + 1, y1 + 1);
    }
    dc.SelectObject(old);
}

}  // namespace

void Rampe::CreateRamp(CWnd* window, const CRect& frame) {
    m_frame = frame;
    m_window = window;
    m_font = LOGFONT{};
    if (window)
        if (CFont* font = window->GetFont()) font->GetLogFont(&m_font);
}

// The field is written first because Invert repaints from the members. Three new values set in a
// row therefore paint the picture three times.
void Rampe::Change(int& field, int value) {
    if (field == value) return;
    field = value;
    Invert();
}

void Rampe::SetRampTime(const int& minutes) {
    Change(m_rampTime, minutes);
}
void Rampe::SetPressure(const int& pressure) {
    Change(m_pressure, pressure);
}
void Rampe::SetInitPressure(const int& pressure) {
    Change(m_initPressure, pressure);
}
void Rampe::SetMaxPressure(const int& pressure) {
    Change(m_maxPressure, pressure);
}
void Rampe::SetMinPressure(const int& pressure) {
    Change(m_minPressure, pressure);
}
void Rampe::SetDeltaPressure(const int& pressure) {
    Change(m_deltaPressure, pressure);
}
void Rampe::SetMaxRampTime(const int& minutes) {
    Change(m_maxRampTime, minutes);
}

int Rampe::X(int minutes) const {
    return CDM::Round(static_cast<float>(minutes) * m_xScale + m_xOrigin);
}
int Rampe::Y(int pressure) const {
    return CDM::Round(static_cast<float>(pressure) * m_yScale + m_yOrigin);
}

void Rampe::Display() {
    if (!m_window) return;
    CClientDC dc(m_window);
    DrawFrame(dc);
    DrawRamp(dc);
}

void Rampe::Invert() {
    // The frame is painted again under the ramp, so that the inverting mode has the same
    // background as on the first display.
    Display();
}

void Rampe::DrawFrame(CDC& dc) {
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(kWhite);
    CFont font;
    font.CreateFontIndirect(&m_font);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CFont* oldFont = dc.SelectObject(&font);
    const UINT oldAlign = dc.GetTextAlign();

    dc.Rectangle(&m_frame);
    const CSize e = dc.GetTextExtent(u" 00 ");
    const CSize c = dc.GetTextExtent(m_textX);
    const int left = m_frame.left + e.cx + 1;
    const int top = m_frame.top + e.cy + 1;
    const int right = m_frame.right - c.cx - 3;
    const int bottom = m_frame.bottom - e.cy - 3;
    dc.MoveTo(left, top);
    dc.LineTo(left, bottom);
    dc.LineTo(right, bottom);

    // Both axes run a little past their limits, which also keeps the divisors above zero while the
    // limits are 0. A limit of 45 on 200 pixels gives 200 / 50 = 4 pixels per minute. The pressure
    // scale is negative because y grows downwards: top 20, bottom 230 and limit 200 give -210 /
    // 210 = -1, so pressure 150 lands at y = 80.
    m_xScale = static_cast<float>(right - left) / static_cast<float>(m_maxRampTimeLimit + 5);
    m_xOrigin = static_cast<float>(left);
    m_yScale = static_cast<float>(top - bottom) / static_cast<float>(m_maxPressureLimit + 10);
    m_yOrigin = static_cast<float>(bottom);

    dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
    for (int p = 10; p <= m_maxPressureLimit; p += 10) {
        const int y = Y(p);
        // A longer tick with a label every 5 cmH2O: 150 is written as 15.
        if (p % 50 == 0) {
            dc.MoveTo(left - 1, y);
            dc.LineTo(left + 10, y);
            CString label;
            label.Format(u"%d ", p / 10);
            dc.TextOut(left, y + e.cy / 2, label);
        } else {
            dc.MoveTo(left, y);
            dc.LineTo(left + 5, y);
        }
    }
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (int t = 0; t <= m_maxRampTimeLimit; t += 5) {
        const int x = X(t);
        dc.MoveTo(x, bottom + 1);
        dc.LineTo(x, bottom - 5);
        CString label;
        label.Format(u"%d", t);
        dc.TextOut(x, bottom + 2, label);
    }
    dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc.TextOut(left, top, m_textY);
    dc.TextOut(right + 1, bottom, m_textX);

    // The local font, brush and pen must be out of the device context before they are destroyed on
    // return.
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void Rampe::DrawRamp(CDC& dc) const {
    // On white this mode shows the pen's own colour: NOT (FF0000 XOR FFFFFF) is FF0000. Red over
    // red gives NOT 0, which is white, so overlapping parts cancel out.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    const int xe = X(m_maxRampTimeLimit + 5);
    const int x0 = CDM::Round(m_xOrigin);
    const int yb = CDM::Round(m_yOrigin);
    const int yP = Y(m_pressure);
    const int xR = X(m_rampTime);
    const int xM = X(m_maxRampTime);

    CPen red(PS_SOLID, 1, kRed);
    CPen greyDots(PS_DOT, 1, kGrey);
    CPen* oldPen = dc.SelectObject(&red);
    CBrush* oldBrush = dc.GetCurrentBrush();
    // Leaves the grey pen selected; maxRampTimeLine puts red back, and the end of the method takes
    // out whichever is left.
    const auto guide = [&] {
        dc.SelectObject(&greyDots);
        dc.MoveTo(x0, yP);
        dc.LineTo(xR, yP);
        dc.LineTo(xR, yb);
    };
    const auto maxRampTimeLine = [&](int width) {
        CPen blackDots(PS_DOT, width, kBlack);
        dc.SelectObject(&blackDots);
        dc.MoveTo(xM, yP);
        dc.LineTo(xM, yb);
        dc.SelectObject(&red);
    };

    if (m_deltaPressure != 0) {
        CBrush redBrush(kRed);
        dc.SelectObject(&redBrush);
        // The delta pressure is plotted as a level of its own on the pressure axis, not added to
        // m_pressure. The shape is the band between the two levels, tapering back to the initial
        // pressure on the axis. With a ramp time of 0, xR equals x0 and a plain rectangle remains.
        const int yD = Y(m_deltaPressure);
        if (m_rampTime != 0) {
            const POINT corners[] = {{xe, yD}, {xe, yP}, {xR, yP}, {x0, Y(m_initPressure)}, {xR, yD}};
            dc.Polygon(corners, 5);
        } else {
            const POINT corners[] = {{xe, yD}, {xe, yP}, {xR, yP}, {xR, yD}};
            dc.Polygon(corners, 4);
        }
        dc.SelectObject(oldBrush);
        if (m_rampTime != 0) {
            guide();
            maxRampTimeLine(1);
        }
    } else {
        if (m_kind == kOtherRamp) {
            // The automatic pressure as a schematic: up to the high level, down to the low level,
            // up again, each slope 0.65 pixel across per pixel of height.
            const int v = std::min(Y(m_initPressure), Y(m_minPressure));
            // Smaller y means more pressure, so v belongs to the greater of the initial and
            // minimum pressures.
            dc.MoveTo(x0, yP);
            dc.LineTo(xR, v);
            dc.LineTo(xR + 1, v);
            const int yMax = Y(m_maxPressure);
            const int yMin = Y(m_minPressure);
            // Each level lies 30 percent of the way in from its limit. With yMax = 60 and yMin =
            // 160, high is 42 + 48 = 90 and low is 112 + 18 = 130.
            const int high = CDM::Round(0.7f * static_cast<float>(yMax) + 0.3f * static_cast<float>(yMin));
            const int low = CDM::Round(0.7f * static_cast<float>(yMin) + 0.3f * static_cast<float>(yMax));
            const int levels[] = {high, low, high};
            int x = xR;
            int y = v;
            dc.MoveTo(x, y);
            for (int i = 0; i < 3; ++i) {
                // A rise from y = 150 to 90 moves 0.65 * 60 = 39 pixels to the right.
                x += CDM::Round(0.65f * static_cast<float>(std::abs(levels[i] - y)));
                y = levels[i];
                dc.LineTo(x, y);
                if (i < 2) {
                    x += 5;
                    dc.LineTo(x, y);
                }
            }
            for (int dash = 0; dash < 3; ++dash) {
                const int dx = x + 1 + 2 * dash;
                dc.MoveTo(dx, y);
                dc.LineTo(dx + 1, y);
            }
            guide();
        } else {
            // Runs from the right end back towards the axis. Without a ramp time xR is already on
            // the axis, so the level line is the whole ramp.
            dc.MoveTo(xe, yP);
            dc.LineTo(xR, yP);
            if (m_rampTime != 0) {
                dc.LineTo(x0, Y(m_initPressure));
                guide();
            }
        }
        if (m_rampTime != 0) maxRampTimeLine(2);
    }

    // A pressure of 0 means no band. The upper band reaches from the top of the axis down to the
    // maximum, the lower one from the time axis up to the minimum.
    if (m_maxPressure != 0) HatchBand(dc, CRect(x0, Y(m_maxPressureLimit + 10), xe, Y(m_maxPressure)));
    if (m_minPressure != 0) HatchBand(dc, CRect(x0, yb, xe, Y(m_minPressure)));

    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetROP2(oldRop);
}
