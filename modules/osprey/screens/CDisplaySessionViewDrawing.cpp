// The session display's painting: the title, the three text columns, the one-minute curves and
// event marks in the curves pane, and the three histograms.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/graphs/CGraph.h"
#include "common/graphs/Histo.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "modules/kit/screens/SessionText.h"
#include "modules/osprey/screens/CDisplaySessionView.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace osprey {

namespace {

using namespace modkit::session_text;

// The height is that of the font now selected in dc, so select the font the text is drawn with
// before calling.
int Height(CDC* dc, const CString& text) {
    return static_cast<int>(dc->GetTextExtent(text).cy);
}

// A pressure of tenths of cmH2O in the session's unit: "%.1f %s", or without the blank.
CString Pressure(const COspreySettings& settings, double tenths, bool blank = true) {
    // The coefficient takes tenths straight to the unit: with a coefficient of 0.1, 85 tenths
    // print as 8.5. Both formats give one decimal, since "%.01f" is also a precision of 1.
    const float shown = static_cast<float>(tenths * settings.GetPressureUnitCoeff());
    return CString::Formatted(blank ? u"%.1f %s" : u"%.01f%s", static_cast<double>(shown),
                              settings.GetStringPressureUnit().GetString());
}

}  // namespace

// Paints the title and lays out three columns below it. The methods it calls use m_pSession
// unchecked and rely on the test made here. SaveDC comes before the first selection and RestoreDC
// after the last drawing, so the local pen and brush are out of dc before they are destroyed.
void CDisplaySessionView::DrawSession(CDC* dc) {
    if (!m_pSession) return;
    const COspreySession& s = *m_pSession;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush white(RGB(255, 255, 255));
    dc->SelectObject(&pen);
    dc->SelectObject(&white);
    dc->SelectObject(&m_NormalFont);
    // This selection replaces the normal font chosen just before, and it is in force for the title
    // and for measuring l1.
    dc->SelectObject(&m_BoldFont);

    const CRect d = m_DrawRect;
    const int w = d.Width();
    const int x1 = d.left + 3;
    int y = d.top + 1;
    Line(dc, x1, y, m_Title);
    // By now y has moved below the title. The settings column and the histograms start from this
    // value while y runs on down the first column.
    const int y0 = y;

    // First column: the session's times, compliance, pressure and leak, and the events.
    const int l1 = Widest(dc, {2491, 2492, 2493});
    dc->SelectObject(&m_NormalFont);
    const StartRows start = StartTexts(s, m_nCurrentSessionSize != 0, m_wLanguage);
    if (start.date) {
        LabelLine(dc, x1, l1, y, LoadText(2491), *start.date);
    } else {
        // Without a date the text stands in the value column with no label, and y has to be
        // advanced by hand because LabelLine is not called.
        dc->TextOut(x1 + l1, y, LoadText(2673));
        y += Height(dc, LoadText(2673));
    }
    LabelLine(dc, x1, l1, y, LoadText(2492), start.time);
    LabelLine(dc, x1, l1, y, LoadText(2493),
              CString::Formatted(u"%02d:%02d", int{s.GetDurationHour()}, int{s.GetDurationMin()}), true);

    const std::vector<CString> means = MeansLines(s);
    // The indices follow the order MeansLines returns: 0 to 2 are the times, 3 and 4 the pressure
    // and the leak. A line added there must be matched in these loops.
    Header(dc, &m_BoldFont, &m_NormalFont, x1, y, LoadText(2423) + u" : ");
    for (std::size_t i = 0; i < 3; ++i) Line(dc, x1, y, means[i], i == 2);
    Header(dc, &m_BoldFont, &m_NormalFont, x1, y, LoadText(2511) + u" : ");
    for (std::size_t i = 3; i < 5; ++i) Line(dc, x1, y, means[i], i == 4);

    Header(dc, &m_BoldFont, &m_NormalFont, x1, y, LoadText(2646) + u" : ");
    const int l2 = Widest(dc, {2520, 2039, 2035, 2041, 2038});
    const struct {
        int label;
        unsigned count;
        COLORREF colour;
    } events[] = {{2520, s.GetNombrePauseSncObs(), kBlue},    {2038, s.GetNombrePauseSncCent(), kAzure},
                  {2039, s.GetNombreHypopneeSncObs(), kBlue}, {2041, s.GetNombreHypopneeSncCent(), kAzure},
                  {2035, s.GetNombreRonflementSnc(), kGreen}, {2499, s.GetNombreRunSnc(), kBlack}};
    // The previous colour goes back after each row, so an event's colour does not carry over to
    // the text that follows.
    for (const auto& e : events) {
        const COLORREF old = dc->SetTextColor(e.colour);
        LabelLine(dc, x1, l2, y, LoadText(e.label), CString::Formatted(u"%d", static_cast<int>(e.count)));
        dc->SetTextColor(old);
    }

    // The product comes before the division: a width of 100 gives 300 / 9 = 33, whereas 3 / 9
    // taken first would give 0.
    DrawSettingsColumn(dc, d.left + w * 3 / 9, y0);
    // A curve needs two points, so a session of a single minute block keeps its text columns and
    // gets neither curves nor histograms.
    if (s.Get1mnBlocNumber() > 1) {
        DrawCurves(dc);
        DrawHistograms(dc, d.left + w * 6 / 9, y0);
    }
    dc->RestoreDC(saved);
}

// The order of the lines is part of the result, because DrawSession splits them between two
// headings by index.
std::vector<CString> CDisplaySessionView::MeansLines(const COspreySession& s) {
    const COspreySettings& settings = s.GetSessionSettings();
    // Usage in total hours: a session of a day or more keeps them.
    return {LoadText(2432) + u" : " +
                CString::Formatted(u"%dh%02dmin", int{s.GetDureeUtileHeure()}, int{s.GetDureeUtileMinute()}),
            LoadText(2260) + u" : " + CString::Formatted(u" %dmin", static_cast<int>(s.GetTempsEnInfo01())),
            LoadText(2852) + u" : " + CString::Formatted(u" %dmin", static_cast<int>(s.GetTimeInRampe())),
            LoadText(2335) + u" : " + Pressure(settings, s.GetPressionmoyenneSeance(), false),
            LeakLine(s.GetFuitemoyenneSeance())};
}

// Builds the rows as plain text, without a device context; DrawSettingsColumn places them. The
// first row is special: it is drawn beside the column's title. A non-zero mode gives nine rows.
// Mode zero gives five, with the fixed pressure and the patient's value in brackets instead of the
// five automatic rows.
std::vector<CString> CDisplaySessionView::SettingsLines(const COspreySession& s, double currentComfort) {
    const COspreySettings& settings = s.GetSessionSettings();
    std::vector<CString> lines;
    lines.push_back(SettingsChangesText(s.GetCompteurChangeReglage()));
    CString mode;
    settings.GetPilotModeString(mode);
    lines.push_back(LoadText(2495) + u" : " + mode);
    const bool automatic = settings.GetModeOsprey() != 0;
    if (automatic) {
        lines.push_back(LoadText(2525) + u" : " + Pressure(settings, s.GetPressionMini()));
        lines.push_back(LoadText(2526) + u" : " + Pressure(settings, s.GetPressionMaxi()));
        lines.push_back(LoadText(2515) + u" : " + Pressure(settings, s.GetPressionMaxCmdPause()));
        // Single bits choose the text, bit 3 here and bit 5 of the other flag on the next row. A
        // flag of 0x0C has bit 3 set and gives text 2347, while 0x04 gives 2346.
        lines.push_back(LoadText(2343) + u": " + LoadText((s.GetEnableDisableFlag() & 0x08) != 0 ? 2347 : 2346));
        lines.push_back(LoadText(2644) + u": " + LoadText((s.GetFonctionOsprey() & 0x20) != 0 ? 2170 : 2171));
    } else {
        lines.push_back(LoadText(2497) + u" : " + Pressure(settings, s.GetPressionCPAP()) + u"(" +
                        Pressure(settings, s.GetPressionCPAPPatient()) + u")");
    }
    CString ramp = LoadText(automatic ? 2359 : 2571) + u" : " +
                   CString::Formatted(u"%dmin[MAX : %dmin]", int{s.GetRampDuration()}, int{s.GetMaxRampTime()});
    // This is the session's own comfort pressure and appears only with a ramp. The last row shows
    // the value the caller passed in, ramp or not.
    if (s.GetRampDuration() != 0) ramp += u" (" + Pressure(settings, s.GetConfortPressure()) + u")";
    lines.push_back(ramp);
    lines.push_back(LoadText(2667) + u" : " + Pressure(settings, currentComfort));
    return lines;
}

void CDisplaySessionView::DrawSettingsColumn(CDC* dc, int x2, int y) {
    const COspreySession& s = *m_pSession;
    // The current settings win when m_pData is there. Without it the session's own value is used,
    // and the last row then agrees with the ramp row.
    const double comfort = m_pData ? m_pData->CurrentSettings().GetComfortPressure() : s.GetConfortPressure();
    const std::vector<CString> lines = SettingsLines(s, comfort);
    dc->SelectObject(&m_BoldFont);
    const CString title = LoadText(2448);
    dc->TextOut(x2, y, title);
    // Width and height are taken while the bold font is still selected; measured in the normal
    // font, the text after the title could be misplaced.
    const int after = static_cast<int>(dc->GetTextExtent(title).cx);
    const int titleHeight = Height(dc, title);
    dc->SelectObject(&m_NormalFont);
    dc->TextOut(x2 + after, y, lines[0]);
    // The first row mixes two fonts, so the step down is the taller of the two. The loop starts at
    // 1 because lines[0] is already drawn; SettingsLines pushes that row in either mode, so it
    // exists.
    y += std::max(Height(dc, lines[0]), titleHeight);
    for (std::size_t i = 1; i < lines.size(); ++i) Line(dc, x2, y, lines[i]);
}

// Draws in the chart pane's own context; the paint context serves only to measure "00.00". From
// the top down the pane holds the event marks, the sixth channel, the leak and the pressure. The
// early returns come before BeginChart hands out a context, so they leave nothing to release.
void CDisplaySessionView::DrawCurves(CDC* paint) {
    const COspreySession& s = *m_pSession;
    if (!m_ChartFrame.GetSafeHwnd()) return;
    const auto& pressure = s.GetPressureChannel();
    const auto& leak = s.GetLeakChannel();
    const auto& events = s.GetEventChannel();
    const auto& runs = s.GetFlowLimitationChannel();
    const auto& snorings = s.GetSnoringChannel();
    const auto& sixth = s.GetUAStatusChannel();
    // The shortest channel and the minute count together bound the indices used below. With 480
    // minutes and a leak channel of 478 samples, n is 478 and the last two minutes are not drawn.
    const std::size_t n = std::min({pressure.size(), leak.size(), events.size(), runs.size(), snorings.size(),
                                    sixth.size(), static_cast<std::size_t>(s.Get1mnBlocNumber())});
    if (n < 2) return;
    CDC* dc = BeginChart();
    if (!dc) return;
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_NormalFont);
    dc->SetBkMode(TRANSPARENT);
    CRect c;
    m_ChartFrame.GetClientRect(&c);

    // The pane's texts stay in cmH2O whatever the session's unit.
    const CString pressureName = u"Pr(cmH2O) ";
    const CString leakName = CString(u"Lk") + u"(" + LoadText(2680) + u") ";
    paint->SelectObject(&m_NormalFont);
    const CSize e00 = paint->GetTextExtent(CString(u"00.00"));
    // This width is reserved twice to the right of the bands: the inner column takes the axis
    // numbers, the outer one the curve names.
    const int wl = std::max({static_cast<int>(dc->GetTextExtent(pressureName).cx),
                             static_cast<int>(dc->GetTextExtent(leakName).cx), static_cast<int>(e00.cx)});
    const CRect g(c.left, c.top + 4, c.right - 2 * wl, c.bottom - 4);
    // The two upper strips have a fixed height, and the leak and pressure bands share the rest.
    // For a client height of 250 from 0, g runs from 4 to 246, the marks take 4 to 24, the sixth
    // channel 25 to 45, the leak 46 to 146 and the pressure 148 to 244.
    const CRect e(g.left, g.top, g.right, g.top + 20);
    const CRect sb(g.left, g.top + 21, g.right, g.top + 41);
    const CRect l(g.left, g.top + 42, g.right, g.top + 42 + (g.Height() - 42) / 2);
    const CRect p(g.left, l.bottom + 2, g.right, g.bottom - 2);

    dc->SetTextColor(kCyan);
    dc->TextOut(c.right - wl, p.top + 10, pressureName);
    dc->SetTextColor(kMagenta);
    dc->TextOut(c.right - wl, l.top + 10, leakName);

    const double zero = 0, count = static_cast<double>(n), top255 = 255, top153 = 153;
    // The horizontal range is 0 to n, so the last sample, n - 1, stands one step short of the
    // right edge. The leak's top of 153 is 255 * 0.6, the same factor its samples get below.
    const DisplayCoef cp(p, zero, count, zero, top255);
    const DisplayCoef cl(l, zero, count, zero, top153);
    const DisplayCoef ce(e, zero, count, zero, top255);
    const DisplayCoef cs(sb, zero, count, zero, top255);

    CPen grey(PS_SOLID, 1, kGrey), black(PS_SOLID, 1, kBlack), green(PS_SOLID, 1, kGreen), red(PS_SOLID, 2, kRed),
        blue(PS_SOLID, 1, kBlue), lightBlue(PS_SOLID, 1, kAzure), magenta(PS_SOLID, 1, kMagenta),
        cyan(PS_SOLID, 1, kCyan);
    // From here on the y given to TextOut is the bottom of the text. The two curve names are
    // written before this and do not follow that rule.
    dc->SetTextAlign(TA_BOTTOM);
    dc->SetTextColor(kBlack);
    // The labels of both axes stand in one column: one that would run into a label already
    // written (the leak axis's 0 over the pressure axis's top on a short pane) is left out.
    std::vector<int> written;
    const struct {
        const DisplayCoef& coef;
        const CRect& band;
        int end;
        int divisor;
    } axes[] = {{cp, p, 255, 10}, {cl, l, 153, 1}};
    for (const auto& a : axes) {
        // Counts how many steps of ten one number's height covers, plus one. With a factor of -0.5
        // a step is 5 pixels; a text 13 pixels high gives 2 + 1 = 3, so lines stand at 0, 30, 60
        // and so on.
        const int every = static_cast<int>(e00.cy / (10 * std::fabs(a.coef.m_dYFactor))) + 1;
        for (int v = 0; v < a.end; v += 10) {
            if (v % (10 * every) != 0) continue;
            const int py = a.coef.Y(v);
            dc->SelectObject(&grey);
            dc->MoveTo(a.band.left + 1, py);
            dc->LineTo(a.band.right, py);
            dc->SelectObject(&black);
            dc->MoveTo(a.band.right - 3, py);
            dc->LineTo(a.band.right + 3, py);
            // Half the text height below the grid line centres the number on it: a line at 100
            // with a 14 pixel text gives a bottom of 107.
            const int bottom = py + e00.cy / 2;
            // Only the number is skipped, as its grid line and tick are already drawn. The
            // pressure axis comes first in the table, so it is the leak's number that gives way.
            if (!GridLabelFits(written, bottom, e00.cy)) continue;
            written.push_back(bottom);
            dc->TextOut(a.band.right + e00.cx / 2 + 3, bottom, CString::Formatted(u"%d", v / a.divisor));
        }
    }

    std::vector<CPoint> curve;
    curve.reserve(n + 1);
    // An extra point at the band's left edge repeats the first sample, hence the n + 1 points.
    curve.emplace_back(p.left + 1, cp.Y(pressure[0]));
    for (std::size_t i = 0; i < n; ++i) curve.emplace_back(cp.X(static_cast<double>(i)), cp.Y(pressure[i]));
    dc->SelectObject(&cyan);
    dc->Polyline(curve.data(), static_cast<int>(curve.size()));

    // The measured leak and the leak limit of the device's coefficients: A/10 l/min per cmH2O
    // times the pressure, plus B l/min.
    const COspreySettings& current = m_pData ? m_pData->CurrentSettings() : s.GetSessionSettings();
    const double a = current.GetCoefficient_A_fuite(), b = current.GetCoefficient_B_fuite();
    // Pressure samples are tenths of cmH2O. A sample of 100 with a = 20 and b = 5 gives (1200 +
    // 300) / 60 = 25 l/min, which is 10 cmH2O times 2, plus 5.
    auto limit = [&](std::size_t i) { return (pressure[i] * 0.6 * a + b * 100 * 0.6) / 60; };
    CPoint measured(l.left + 1, cl.Y(leak[0] * 0.6));
    CPoint bound(l.left + 1, cl.Y(limit(0)));
    // Both curves share the context's one current position, so each keeps its last point and moves
    // back to it before its next segment.
    for (std::size_t i = 0; i < n; ++i) {
        const int x = cl.X(static_cast<double>(i));
        dc->SelectObject(&magenta);
        dc->MoveTo(measured);
        measured = CPoint(x, cl.Y(leak[i] * 0.6));
        dc->LineTo(measured);
        dc->SelectObject(&red);
        dc->MoveTo(bound);
        bound = CPoint(x, cl.Y(limit(i)));
        dc->LineTo(bound);
    }

    // The marks of each minute, then the sixth channel's curve.
    dc->SetTextColor(kGreen);
    // The y of zero in the marks' strip. The vertical factor is negative, so the run and snoring
    // bars grow up from here.
    const int base = CDM::Round(ce.m_dYOffset);
    CPoint previous(e.left + 1, CDM::Round(sixth[0] * cs.m_dYFactor + cs.m_dYOffset));
    for (std::size_t i = 0; i < n; ++i) {
        const int x = ce.X(static_cast<double>(i));
        dc->SelectObject(&red);
        dc->MoveTo(x, static_cast<int>(ce.m_dYOffset));
        // The high bit is a flag apart from the count in the low seven bits: 0x83 draws this
        // full-height red line and also gives a run count of 3 below.
        if ((runs[i] & 0x80) != 0) dc->LineTo(x, CDM::Round(255 * ce.m_dYFactor + ce.m_dYOffset));

        // One value carries two counts: 0x32 gives 2 here and 3 from the upper four bits further
        // down.
        const int apnoeas = events[i] & 0x0F;
        dc->SelectObject(&blue);
        dc->SetTextColor(kBlue);
        dc->MoveTo(x, base / 2);
        if (apnoeas > 0) {
            const int top = CDM::Round(ce.m_dYOffset / 2) - CDM::Round(apnoeas * ce.m_dYFactor);
            // TextOut leaves the current position alone under this alignment, so the LineTo after
            // it still starts from the MoveTo above.
            dc->TextOut(x, top, CString::Formatted(u"%d", apnoeas));
            dc->LineTo(x, top);
        }
        const int hypopnoeas = (events[i] >> 4) & 0x0F;
        dc->SelectObject(&lightBlue);
        dc->SetTextColor(kAzure);
        dc->MoveTo(x, 15);
        if (hypopnoeas > 0) {
            dc->TextOut(x, 15, CString::Formatted(u"%d", hypopnoeas));
            // Up from its count by its height, inside the band.
            dc->LineTo(x, std::max(15 + CDM::Round(hypopnoeas * ce.m_dYFactor), e.top + 1));
        }
        const int run = runs[i] & 0x7F;
        dc->SelectObject(&black);
        dc->SetTextColor(kBlack);
        dc->MoveTo(x, base);
        if (run > 0) {
            const int yy = std::max(CDM::Round(run * ce.m_dYFactor + ce.m_dYOffset), e.top + 1);
            dc->TextOut(x, yy, CString::Formatted(u"%d", run));
            dc->LineTo(x, yy);
        }
        const int snoring = snorings[i] & 0x7F;
        dc->SelectObject(&green);
        dc->SetTextColor(kGreen);
        dc->MoveTo(x, base);
        if (snoring > 0) {
            // Snoring is drawn at ten times the scale of the runs. A count of 30 stands for 300,
            // past the strip's 255, and the maximum holds it just inside the top edge.
            const int yy = std::max(CDM::Round(snoring * ce.m_dYFactor * 10 + ce.m_dYOffset), e.top + 1);
            dc->TextOut(x, yy, CString::Formatted(u"%d", snoring));
            dc->LineTo(x, yy);
        }
        // The marks have moved the current position, so the sixth channel's curve must go back to
        // its own last point first.
        dc->MoveTo(previous);
        previous = CPoint(x, CDM::Round(sixth[i] * cs.m_dYFactor + cs.m_dYOffset));
        dc->LineTo(previous);
    }
    // Restoring takes the local pens out of dc before they are destroyed, and it must come before
    // the context is given back to the pane.
    dc->RestoreDC(saved);
    m_ChartFrame.ReleaseDC(dc);
}

void CDisplaySessionView::DrawHistograms(CDC* dc, int x3, int y0) {
    const COspreySession& s = *m_pSession;
    dc->SelectObject(&m_NormalFont);
    const CSize e = dc->GetTextExtent(CString(u" 000"));
    // The width of " 000" is kept free to the left of the bars.
    const int left = x3 + e.cx;
    const modkit::HistogramBars pressures = PressureBars(s, m_nMinPressureLimit, m_nMaxPressureLimit);
    const modkit::HistogramBars leaks = LeakBars(s);
    const modkit::HistogramBars hourly = HourlyPressureBars(s, m_nMaxPressureLimit);
    const SessionHistogram histograms[] = {
        {pressures, 120, true, LoadText(2518), LoadText(2511) + u"(" + LoadText(2477) + u")"},
        {leaks, 130, false, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {hourly, 150, false, LoadText(2519) + u"(" + LoadText(2477) + u")", LoadText(2472)},
    };
    int y = y0 + 30;
    for (const auto& h : histograms) {
        DrawSessionHistogram(dc, &m_NormalFont, e, h, left, y, CString(kPressureLowLabel), CString(kPressureHighLabel));
        // The gap follows the text height. With a height of 16 the three charts start at y0 + 30,
        // y0 + 214 and y0 + 408.
        y += h.height + 4 * e.cy;
    }
}

// The limits are parameters because the callers differ: this view passes its own members, the
// session dialog the limits in the session's settings.
modkit::HistogramBars CDisplaySessionView::PressureBars(const COspreySession& s, int lowerLimit, int upperLimit) {
    return modkit::PressureLevelBars(s.GetPressuresPercentageArray(), lowerLimit, upperLimit, 2, kBlue, true);
}

modkit::HistogramBars CDisplaySessionView::LeakBars(const COspreySession& s) {
    // The factor 0.6 and the top of 153 match the leak band of the curves, so both show the leak
    // on one scale.
    return modkit::HourlyBars(s.GetDurationHour(), s.GetDurationMin(), s.GetLeaksHourPerHourArray(), 0.6, 153,
                              [](double) { return kRed; });
}

modkit::HistogramBars CDisplaySessionView::HourlyPressureBars(const COspreySession& s, int upperLimit) {
    CGraph palette;
    palette.LoadShadingPalette(CColor(BASIC_COLOR(6), COLORSPACE(2)), CColor(BASIC_COLOR(5), COLORSPACE(2)),
                               CColor(BASIC_COLOR(2), COLORSPACE(2)), 3, 20);
    // The colour function borrows the local palette, so it may be called only until this method
    // returns. The top is the limit in whole units plus one: 200 gives 21.
    return modkit::HourlyBars(
        s.GetDurationHour(), s.GetDurationMin(), s.GetPressuresHourPerHourArray(), 1.0, upperLimit / 10 + 1,
        [&palette](double v) {
            CColor colour;
            palette.GetColorFromValue(v, colour);
            return colour.GetCOLORREF();
        },
        24, modkit::LastHourColour::kAfterCut);
}

}  // namespace osprey
