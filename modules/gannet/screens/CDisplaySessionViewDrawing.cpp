// The session display's painting: the title and the two text columns, the minute chart in the
// chart frame and the three histograms on the right.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/graphs/CGraph.h"
#include "common/graphs/Histo.h"
#include "common/waveforms/DisplayCoef.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "modules/kit/screens/SessionText.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace gannet {

namespace {

using namespace modkit::session_text;

// Rounds a scaled coordinate to a whole pixel; the chart scales work in doubles.
int Rd(double v) {
    return CDM::Round(v);
}

}  // namespace

CString CDisplaySessionView::StartDateText(const CMyOleDateTime& start) {
    return start.FormatDate();
}

// Paints the text column on the left, the settings column at 30 % of the width and the histograms
// from two thirds of it, while the chart goes to its own child window. The y position runs down
// through the calls to Line, so the blocks must stay in this order. Nothing is drawn without a
// session.
void CDisplaySessionView::DrawSession(CDC* dc) {
    if (!m_pSession) return;
    const CTernAutoSession& s = *m_pSession;
    const CTernAutoSettings& settings = s.GetSessionSettings();
    const double f = settings.GetPressureUnitCoeff();
    CString unit;
    settings.GetPressureUnitString(unit);

    // The fonts, pens, colours and modes selected from here on, including those DrawHistograms
    // leaves behind, are undone by the single RestoreDC at the end.
    const int savedDc = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CPen blackPen(PS_SOLID, 1, kBlack);
    CBrush whiteBrush(RGB(255, 255, 255));
    dc->SelectObject(&blackPen);
    dc->SelectObject(&whiteBrush);

    // 1. The title, then the label column's width.
    m_X = m_DrawRect.left + 3;
    m_Y = m_DrawRect.top + 1;
    dc->SelectObject(&m_NormalFont);
    dc->SelectObject(&m_BoldFont);
    Line(dc, m_X, m_Y, m_Title);
    m_LabelWidth = 0;
    // Measured while the bold font is still selected, although the labels are drawn in the normal
    // one, which leaves them some spare room.
    for (int id : {2491, 2492, 2493}) m_LabelWidth = std::max<int>(m_LabelWidth, dc->GetTextExtent(LoadText(id)).cx);
    dc->SelectObject(&m_NormalFont);
    // The height just under the title, from which the settings column and the histograms start as
    // well.
    const int y0 = m_Y;
    const int x = m_X;
    // A reference, so moving y moves the member too; x above is a plain copy.
    int& y = m_Y;
    const int W = m_LabelWidth;

    // 2. Date, time, duration.
    const CMyOleDateTime start = s.GetDateTime();
    // The date is shown for a session that passed its checks, or for the one in progress,
    // recognised by a current size other than 0. Otherwise a message takes its place, and the time
    // and duration still follow.
    if (s.GetState() == SESSION_VALID || CurrentSessionSize() != 0) {
        // TextOut leaves y alone and Line moves it on, so a label drawn with TextOut shares its
        // row with the value after it.
        dc->TextOut(x, y, LoadText(2491));
        Line(dc, x + W, y, CString(u" : ") + StartDateText(start));
    } else {
        Line(dc, x + W, y, LoadText(2673));
    }
    dc->TextOut(x, y, LoadText(2492));
    Line(dc, x + W, y, CString(u" : ") + CString::Formatted(u"%02d:%02d", start.GetHour(), start.GetMinute()));
    dc->TextOut(x, y, LoadText(2493));
    const CString duration =
        CString(u" : ") + CString::Formatted(u"%02d:%02d", s.GetDurationHour(), s.GetDurationMin());
    dc->TextOut(x + W, y, duration);
    const int h = dc->GetTextExtent(duration).cy;
    // One text line plus half a line of space, since the duration was drawn without moving y.
    y += h * 3 / 2;

    // 3. Compliance.
    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2423) + u" : ");
    Line(dc, x, y, UsageLine(s.GetUsingDuration()));
    Line(dc, x, y, LoadText(2260) + u" : " + CString::Formatted(u" %dmin", s.GetTempsEnInfo01()));
    Line(dc, x, y, LoadText(2852) + u" : " + CString::Formatted(u" %dmin", s.GetTimeInRampe()));
    for (const auto& [id, seconds] :
         {std::pair{2764, s.GetSecondInApneaCounter()}, std::pair{2765, s.GetSecondInHypopneaCounter()}}) {
        // The total is given in seconds and again split up: 3725 s reads "3725s (01h 02m 05s)",
        // from 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5.
        const int t = static_cast<int>(seconds);
        Line(dc, x, y,
             CString::Formatted(u"%s : %ds (%02dh %02dm %02ds)", LoadText(id).GetString(), t, t / 3600, t % 3600 / 60,
                                t % 60));
    }
    y += h / 2;

    // 4. Pressures.
    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2511) + u" : ");
    Line(dc, x, y,
         LoadText(2335) + u" : " + CString::Formatted(u"%.01f%s", s.GetPressionmoyenneSeance() * f, unit.GetString()));
    Line(dc, x, y, LeakLine(s.GetFuitemoyenneSeance()));
    y += h / 2;

    // 5. Detected events, each row in its colour.
    dc->SelectObject(&m_BoldFont);
    dc->TextOut(x, y, LoadText(2646) + u" : ");
    dc->SelectObject(&m_NormalFont);
    int eventWidth = 0;
    for (int id : {2037, 2040, 2035, 2041, 2038})
        eventWidth = std::max<int>(eventWidth, dc->GetTextExtent(LoadText(id)).cx);
    y += dc->GetTextExtent(LoadText(2646)).cy;
    // The colours are those of the matching marks in the minute chart, so that the rows also serve
    // as its legend: blue and azure for the two apnea digits, green for snoring, black for runs.
    const struct {
        int label;
        UINT count;
        COLORREF colour;
    } rows[] = {{2037, s.GetNombrePauseSncObs(), kBlue},    {2038, s.GetNombrePauseSncCent(), kAzure},
                {2040, s.GetNombreHypopneeSncObs(), kBlue}, {2041, s.GetNombreHypopneeSncCent(), kAzure},
                {2035, s.GetNombreRonflementSnc(), kGreen}, {2499, s.GetNombreRunSnc(), kBlack}};
    for (const auto& r : rows) {
        const COLORREF old = dc->SetTextColor(r.colour);
        dc->TextOut(x, y, LoadText(r.label));
        Line(dc, x + eventWidth, y, CString::Formatted(u" : %d", static_cast<int>(r.count)));
        dc->SetTextColor(old);
    }

    // 6. The settings in force.
    const int x2 = m_DrawRect.left + static_cast<int>(m_DrawRect.Width() * 0.3);
    // Back up to the line under the title to start the second column.
    y = y0;
    CString mode;
    settings.GetPilotModeString(mode);
    SettingsHeading(dc, &m_BoldFont, &m_NormalFont, x2, y, s.GetCompteurChangeReglage(), mode);
    // Any mode other than 0 counts as automatic and shows the pressure range and its options; mode
    // 0 shows the set and patient pressures instead.
    const bool automatic = settings.GetModeOsprey() != 0;
    // Stored pressures are multiplied by the unit's coefficient before printing: with a
    // coefficient of 0.1, a stored 85 would read 8.5.
    const auto pressure = [&](int tenths) { return CString::Formatted(u"%.1f %s", tenths * f, unit.GetString()); };
    if (automatic) {
        Line(dc, x2, y, LoadText(2525) + u" : " + pressure(s.GetPressionMini()));
        Line(dc, x2, y, LoadText(2526) + u" : " + pressure(s.GetPressionMaxi()));
        Line(dc, x2, y, LoadText(2515) + u" : " + pressure(s.GetPressionMaxCmdPause()));
        Line(dc, x2, y, LoadText(2343) + u": " + LoadText((s.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        Line(dc, x2, y, LoadText(2644) + u": " + LoadText((s.GetFonctionOsprey() & 0x20) ? 2170 : 2171));
    } else {
        Line(dc, x2, y,
             LoadText(2497) + u" : " +
                 CString::Formatted(u"%.1f %s(%.1f %s)", s.GetPressionCPAP() * f, unit.GetString(),
                                    s.GetPressionCPAPPatient() * f, unit.GetString()));
    }
    Line(dc, x2, y,
         LoadText(automatic ? 2359 : 2571) + u" : " +
             CString::Formatted(u"%dmin[MAX : %dmin]", s.GetRampDuration(), s.GetMaxRampTime()) + u" (" +
             pressure(s.GetConfortPressure()) + u")");
    // The comfort pressure in force during the session, not the device's of today.
    Line(dc, x2, y, LoadText(2667) + u" : " + pressure(s.GetConfortPressure()));
    CString ccPlus;
    settings.GetCCPlusString(ccPlus);
    Line(dc, x2, y, LoadText(2721) + u" : " + ccPlus);

    // 7. The minute chart.
    const int n = static_cast<int>(s.Get1mnBlocNumber());
    // DrawChart relies on these tests: its time axis runs from 0 to n - 1 and would have no width
    // with a single minute, it needs the frame's window, and it indexes the pressures up to n - 1.
    if (n > 1 && m_ChartFrame.GetSafeHwnd() && static_cast<int>(s.GetPressureArray().size()) >= n) DrawChart(dc);

    // 8. The histograms.
    DrawHistograms(dc, y0);
    // Must run before the local pen and brush are destroyed, as it takes them out of the DC.
    dc->RestoreDC(savedDc);
}

// Draws in the chart frame's own DC; the caller's DC serves just to measure text. From top to
// bottom come the event marks, the status curve, the leak with its limit, and the pressure.
// DrawSession has already checked that there is a session with enough minutes.
void CDisplaySessionView::DrawChart(CDC* paint) {
    const CTernAutoSession& s = *m_pSession;
    const int n = static_cast<int>(s.Get1mnBlocNumber());
    // This DC is handed back by ReleaseDC on the last line, so a return added in between would
    // have to restore and release it too.
    CDC* dc = BeginChart();
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_NormalFont);
    dc->SetBkMode(TRANSPARENT);
    CRect frame;
    m_ChartFrame.GetClientRect(&frame);

    // The chart stays in cmH2O whatever unit the text columns use, so the unit coefficient is not
    // applied anywhere in it.
    const CString cp = u"Pr(cmH2O) ";
    const CString cl = CString(u"Lk(") + LoadText(2680) + u") ";
    paint->SelectObject(&m_NormalFont);
    const CSize e00 = paint->GetTextExtent(CString(u"00.00"));
    // The widest of both axis titles and a sample number. Two such widths are kept free on the
    // right: the scale numbers stand in the first, the titles in the second.
    const int m = std::max({dc->GetTextExtent(cp).cx, dc->GetTextExtent(cl).cx, e00.cx});
    const CRect r(frame.left, frame.top + 4, frame.right - 2 * m, frame.bottom - 4);
    const CRect events(r.left, r.top, r.right, r.top + 20);
    const CRect status(r.left, r.top + 21, r.right, r.top + 41);
    // Leak and pressure share what the two 20-pixel bands leave over. With r 242 pixels high, the
    // leak takes 42 to 142 from its top and the pressure 144 to 240.
    const CRect leakBand(r.left, r.top + 42, r.right, r.top + 42 + (r.Height() - 42) / 2);
    const CRect pressureBand(r.left, leakBand.bottom + 2, r.right, r.bottom - 2);
    const double last = n - 1;
    const DisplayCoef eventScale(events, 0, last, 0, 255);
    const DisplayCoef statusScale(status, 0, last, 0, 255);
    // Leak values are multiplied by 0.6 before they are plotted, so a full byte of 255 lands on
    // 153, the top of this scale.
    const DisplayCoef leakScale(leakBand, 0, last, 0, 153);
    const DisplayCoef pressureScale(pressureBand, 0, last, 0, 255);

    dc->SetTextColor(kCyan);
    dc->TextOut(frame.right - m, pressureBand.top + 10, cp);
    dc->SetTextColor(kMagenta);
    dc->TextOut(frame.right - m, leakBand.top + 10, cl);

    CPen grey(PS_SOLID, 1, kGrey), black(PS_SOLID, 1, kBlack), green(PS_SOLID, 1, kGreen), red(PS_SOLID, 2, kRed),
        blue(PS_SOLID, 1, kBlue), azure(PS_SOLID, 1, kAzure), magenta(PS_SOLID, 1, kMagenta), cyan(PS_SOLID, 1, kCyan);
    // From here the y given to TextOut is the bottom of the text, which the grid labels and the
    // numbers at the event marks depend on.
    dc->SetTextAlign(TA_BOTTOM);
    dc->SetTextColor(kBlack);
    const struct {
        const DisplayCoef& scale;
        int end;
        bool pressure;
    } grids[] = {{pressureScale, 255, true}, {leakScale, 153, false}};
    // The labels of both graphs stand in one column: one that would overlap a label already
    // written (the leak graph's 0 over the pressure graph's top value on a short view) is left out.
    std::vector<int> written;
    for (const auto& g : grids) {
        // Picks the grid step so that labels do not run into each other. With text 16 pixels high
        // and 0.5 pixel a unit, ten units take 5 pixels, 16 / 5 gives 3, k is 4 and a line comes
        // at each 40 units, 20 pixels apart.
        const int k = static_cast<int>(e00.cy / (10 * std::fabs(g.scale.ay))) + 1;
        for (int v = 0; v < g.end; v += 10) {
            if (v % (10 * k) != 0) continue;
            const int yv = Rd(g.scale.Y(v));
            // Half the text height below the line, so that the bottom-aligned label is centred on
            // it.
            const int bottom = yv + e00.cy / 2;
            GridLine(dc, r, yv, &grey, &black);
            if (!GridLabelFits(written, bottom, e00.cy)) continue;
            written.push_back(bottom);
            // Pressures are plotted in tenths and labelled in whole units, so the line at 100 is
            // marked 10; leak values are labelled as they are.
            dc->TextOut(r.right + e00.cx / 2 + 3, bottom, CString::Formatted(u"%d", g.pressure ? v / 10 : v));
        }
    }

    const auto& p = s.GetPressureArray();
    const auto& l = s.GetLeakArray();
    const auto& apnea = s.GetApneaArray();
    const auto& runs = s.GetRunArray();
    const auto& snoring = s.GetSnoringArray();
    const auto& upper = s.GetStatusArray();
    const auto at = [](const DisplayCoef& c, int j, double v) { return CPoint(Rd(c.X(j)), Rd(c.Y(v))); };

    std::vector<POINT> curve;
    // An extra point repeats the first minute one pixel inside the left edge, so the curve begins
    // at the border.
    curve.push_back({r.left + 1, Rd(pressureScale.Y(p[0]))});
    for (int j = 0; j < n; ++j) curve.push_back(at(pressureScale, j, p[static_cast<std::size_t>(j)]));
    dc->SelectObject(&cyan);
    dc->Polyline(curve.data(), static_cast<int>(curve.size()));

    // The leak limit of the session's own settings, minute by minute with the leak.
    const CTernAutoSettings& settings = s.GetSessionSettings();
    const double a = settings.GetCoefficient_A_fuite(), b = settings.GetCoefficient_B_fuite();
    // A straight line in the pressure, with the same 0.6 as the leak so that both fit one scale.
    // With a = 2, b = 5 and a stored pressure of 100 it gives 0.6 * (200 + 500) / 60 = 7.
    const auto limit = [&](int j) { return 0.6 * (p[static_cast<std::size_t>(j)] * a + 100 * b) / 60; };
    CPoint leakFrom(r.left + 1, Rd(leakScale.Y(0.6 * l[0])));
    CPoint limitFrom(r.left + 1, Rd(leakScale.Y(limit(0))));
    // Both curves advance together, one segment a minute, each starting where its last one ended;
    // this is why the pen changes twice in each pass.
    for (int j = 0; j < n; ++j) {
        const CPoint leakTo = at(leakScale, j, 0.6 * l[static_cast<std::size_t>(j)]);
        dc->SelectObject(&magenta);
        dc->MoveTo(leakFrom);
        dc->LineTo(leakTo);
        const CPoint limitTo = at(leakScale, j, limit(j));
        dc->SelectObject(&red);
        dc->MoveTo(limitFrom);
        dc->LineTo(limitTo);
        leakFrom = leakTo;
        limitFrom = limitTo;
    }

    // The event marks are placed from the bottom of their band. The factor ay is negative, because
    // pixel rows count downwards, so adding a multiple of it moves up.
    const double base = eventScale.Y(0);
    const double ay = eventScale.ay;
    for (int j = 0; j < n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const int xj = Rd(eventScale.X(j));
        // The top bit is a flag and the lower seven are a count: 0x83 draws the red line over the
        // full band and, further down, a black mark labelled 3. The red line comes first so that
        // the other marks of the minute lie over it.
        if (runs[i] & 0x80) {
            dc->SelectObject(&red);
            dc->MoveTo(xj, static_cast<int>(base));
            dc->LineTo(xj, Rd(eventScale.Y(255)));
        }
        // One byte carries two counts, the low four bits drawn in blue and the high four in azure:
        // 0x32 gives a blue 2 and an azure 3.
        const int o = apnea[i] & 0x0F;
        if (o > 0) {
            dc->SelectObject(&blue);
            dc->SetTextColor(kBlue);
            // Subtracting the negative ay makes this mark grow downwards from its starting point,
            // unlike the run and snoring marks, which rise from the base.
            const CPoint end(xj, Rd(base / 2) - Rd(o * ay));
            dc->MoveTo(xj, Rd(base) / 2);
            dc->LineTo(end);
            dc->TextOut(end.x, end.y, CString::Formatted(u"%d", o));
        }
        const int c = (apnea[i] >> 4) & 0x0F;
        if (c > 0) {
            dc->SelectObject(&azure);
            dc->SetTextColor(kAzure);
            dc->TextOut(xj, 15, CString::Formatted(u"%d", c));
            dc->MoveTo(xj, 15);
            dc->LineTo(xj, Rd(c * ay));
        }
        const int rr = runs[i] & 0x7F;
        if (rr > 0) {
            dc->SelectObject(&black);
            dc->SetTextColor(kBlack);
            const CPoint end(xj, Rd(rr * ay + base));
            dc->MoveTo(xj, Rd(base));
            dc->LineTo(end);
            dc->TextOut(end.x, end.y, CString::Formatted(u"%d", rr));
        }
        const int sn = snoring[i] & 0x7F;
        if (sn > 0) {
            dc->SelectObject(&green);
            dc->SetTextColor(kGreen);
            // Drawn ten times as tall as a run count of the same size: a count of 5 reaches 50
            // units of the scale.
            const CPoint end(xj, Rd(10 * sn * ay + base));
            dc->MoveTo(xj, Rd(base));
            dc->LineTo(end);
            dc->TextOut(end.x, end.y, CString::Formatted(u"%d", sn));
        }
    }
    // The vector still holds the pressure curve, which would otherwise be drawn again in front of
    // this one.
    curve.clear();
    curve.push_back({r.left + 1, Rd(statusScale.Y(upper[0]))});
    for (int j = 0; j < n; ++j) curve.push_back(at(statusScale, j, upper[static_cast<std::size_t>(j)]));
    dc->SelectObject(&green);
    dc->Polyline(curve.data(), static_cast<int>(curve.size()));

    // Takes the local pens out of the DC before they are destroyed, and has to come before the DC
    // is released.
    dc->RestoreDC(saved);
    m_ChartFrame.ReleaseDC(dc);
}

// Builds the bars of the pressure levels, the hourly leak and the hourly pressure, then draws them
// one under another. It changes the font without saving the DC and leaves the restoring to
// DrawSession.
void CDisplaySessionView::DrawHistograms(CDC* dc, int y0) {
    const CTernAutoSession& s = *m_pSession;
    dc->SelectObject(&m_NormalFont);
    const int x3 = m_DrawRect.left + m_DrawRect.Width() * 6 / 9;
    int y3 = y0 + 30;
    const CSize e = dc->GetTextExtent(CString(u" 000"));
    // Leaves the width of a blank and three digits free to the left of the bars.
    const int left = x3 + e.cx;

    const auto& levels = s.GetPressuresPercentageArray();
    const modkit::HistogramBars pressures =
        modkit::PressureLevelBars(levels, MinPressure(), MaxPressure(), 3, RGB(0, 0, 255));
    const modkit::HistogramBars leaks =
        modkit::HourlyBars(s.GetDurationHour(), s.GetDurationMin(), s.GetLeakPerHourArray(), 0.6, 153,
                           [](double) { return RGB(255, 0, 0); });
    CGraph palette;
    palette.LoadShadingPalette(CColor(BASIC_COLOR(6), COLORSPACE(2)), CColor(BASIC_COLOR(5), COLORSPACE(2)),
                               CColor(BASIC_COLOR(2), COLORSPACE(2)), 4, 21);
    const modkit::HistogramBars hourly =
        modkit::HourlyBars(s.GetDurationHour(), s.GetDurationMin(), s.GetPressurePerHourArray(), 1.0,
                           MaxPressure() / 10 + 1, [&palette](double v) {
                               CColor colour;
                               palette.GetColorFromValue(v, colour);
                               return colour.GetCOLORREF();
                           });
    // The order here is the order down the page.
    const SessionHistogram histograms[] = {
        {pressures, 120, true, LoadText(2518), LoadText(2511) + u"(" + LoadText(2477) + u")"},
        {leaks, 130, false, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {hourly, 150, false, LoadText(2519) + u"(" + LoadText(2477) + u")", LoadText(2472)},
    };
    for (const auto& hg : histograms) {
        DrawSessionHistogram(dc, &m_NormalFont, e, hg, left, y3, CString(u"<4"), CString(u">20"));
        // Moves down by the histogram's height and four text lines for its captions and spacing:
        // with text 16 pixels high, the first takes 120 + 64 = 184.
        y3 += hg.height + 4 * e.cy;
    }
}

}  // namespace gannet
