// The session display's painting: the title and the three text blocks, the minute curves in the
// curves frame and the histograms.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/graphs/CGraph.h"
#include "common/graphs/Histo.h"
#include "common/waveforms/DisplayCoef.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "modules/kit/screens/SessionText.h"
#include "modules/petrel/screens/CDisplaySessionView.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "plover/model/DeviceType.h"

namespace petrel {

namespace {

using namespace modkit::session_text;

int Rd(double v) {
    return CDM::Round(v);
}

}  // namespace

void CDisplaySessionView::DrawSession(CDC* dc) {
    if (!m_pSession) return;
    const CTernBilSession& s = *m_pSession;
    const CTernBilSettings& settings = s.GetSessionSettings();
    const double f = settings.GetPressureUnitCoeff();
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [&](int tenths) { return CString::Formatted(u"%.1f %s", tenths * f, unit.GetString()); };

    const int savedDc = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    // Block 1: title, date, time, duration, compliance, events.
    m_X = m_DrawRect.left + 3;
    m_Y = m_DrawRect.top + 1;
    dc->SelectObject(&m_BoldFont);
    Line(dc, m_X, m_Y, m_Title);
    const int top = m_Y;
    m_LabelWidth = Widest(dc, {2491, 2492, 2493});
    dc->SelectObject(&m_NormalFont);
    const int x = m_X;
    int& y = m_Y;

    const CMyOleDateTime start = s.GetDateTime();
    if (s.GetState() == SESSION_VALID || m_Mode)
        LabelLine(dc, x, m_LabelWidth, y, LoadText(2491), StartDateText(start, m_LangID));
    else
        Line(dc, x + m_LabelWidth, y, LoadText(2673));
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2492),
              CString::Formatted(u"%02d:%02d", start.GetHour(), start.GetMinute()));
    const CString duration =
        CString(u" : ") + CString::Formatted(u"%02d:%02d", s.GetDurationHour(), s.GetDurationMin());
    dc->TextOut(x, y, LoadText(2493));
    dc->TextOut(x + m_LabelWidth, y, duration);
    const int h = dc->GetTextExtent(duration).cy;
    y += h;
    y += 3 * h / 2;

    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2423) + u" : ");
    Line(dc, x, y, UsageLine(s.GetUsingDuration()));
    Line(dc, x, y, LoadText(2656) + u" : " + CString::Formatted(u"%dmin", s.GetTimeWithoutCycle()));
    Line(dc, x, y, LoadText(2266) + u" : " + CString::Formatted(u"%dmin", s.GetTempsEnInfo01()));
    Line(dc, x, y, LoadText(2138) + u" : " + CString::Formatted(u"%d", s.GetFrequenceMoyenneSeance()));
    const int share = s.GetISurERatioMoyenSeance();
    Line(dc, x, y, LoadText(2655) + u" : " + RatioText(share) + u" (" + CString::Formatted(u"%d", share) + u"%)");
    Line(dc, x, y, LeakLine(s.GetFuitemoyenneSeance()));
    Line(dc, x, y, LoadText(2852) + u" : " + CString::Formatted(u" %dmin", s.GetTimeInRampe()));
    y += 3 * h / 2;

    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2646) + u" : ");
    m_LabelWidth = Widest(dc, {2036, 2039, 2035, 2041, 2038});
    const struct {
        int label;
        UINT count;
    } events[] = {{2036, s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent()},
                  {2039, s.GetNombreHypopneeSncObs() + s.GetNombreHypopneeSncCent()}};
    for (const auto& e : events) {
        const COLORREF old = dc->SetTextColor(kBlue);
        LabelLine(dc, x, m_LabelWidth, y, LoadText(e.label), CString::Formatted(u"%d", static_cast<int>(e.count)));
        dc->SetTextColor(old);
    }

    // Block 2: the settings in force.
    const int x2 = m_DrawRect.left + static_cast<int>(0.3 * m_DrawRect.Width());
    y = top;
    CString mode;
    settings.GetPilotModeString(mode);
    SettingsHeading(dc, &m_BoldFont, &m_NormalFont, x2, y, s.GetCompteurChangeReglage(), mode);
    if (settings.IsBilevelEnabled()) {
        Line(dc, x2, y, LoadText(2650) + u" : " + pressure(s.GetEPAPSetting()));
        Line(dc, x2, y, LoadText(2649) + u" : " + pressure(s.GetIPAPSetting()));
        if (settings.GetDeviceType() == SOMNIVALE_MAPLEST) {
            Line(dc, x2, y,
                 LoadText(2651) + u" : " +
                     CString::Formatted(u"%01d %s", settings.GetBackUpFrequency() / 10, LoadText(2665).GetString()));
            CString ratio;
            CTernBilSettings::GetIERatioString(settings.GetIERatio(), ratio);
            Line(dc, x2, y, LoadText(2655) + u" : " + ratio);
        }
        Line(dc, x2, y, LoadText(2654) + u" : " + CString::Formatted(u"%01d", settings.GetRiseTime()));
        Line(dc, x2, y, LoadText(2090) + u" : " + CString::Formatted(u"%01d", settings.GetSensibiliteInspiBil()));
        Line(dc, x2, y, LoadText(2091) + u" : " + CString::Formatted(u"%01d", settings.GetSensibiliteExpiBil()));
    } else {
        Line(dc, x2, y,
             LoadText(2497) + u" : " +
                 CString::Formatted(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit.GetString(),
                                    settings.GetPatientPressure() * f, unit.GetString()));
    }
    Line(dc, x2, y, LoadText(2667) + u" : " + pressure(s.GetConfortPressure()));
    Line(dc, x2, y,
         LoadText(2571) + u" : " + CString::Formatted(u"%dmin[MAX : %dmin]", s.GetRampDuration(), s.GetMaxRampTime()));
    const int settingsBottom = y;
    dc->RestoreDC(savedDc);

    if (s.Get1mnBlocNumber() > 1) {
        if (m_ChartFrame.GetSafeHwnd()) DrawCurves(dc);
        DrawHistograms(dc, top, settingsBottom);
    }
}

void CDisplaySessionView::DrawCurves(CDC* paint) {
    const CTernBilSession& s = *m_pSession;
    const int n = static_cast<int>(s.Get1mnBlocNumber());
    const bool st = s.GetSessionSettings().GetDeviceType() == SOMNIVALE_MAPLEST;
    CDC* dc = BeginChart();
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_NormalFont);
    dc->SetBkMode(TRANSPARENT);
    CRect frame;
    m_ChartFrame.GetClientRect(&frame);

    const CString rateLabel = CString(u"Frq(") + LoadText(2665) + u") ";
    const CString sponLabel = u"C. Sp.(%)";
    const CString leakLabel = CString(u"Lk(") + LoadText(2680) + u") ";
    const CString volumeLabel = u"Volum";
    const int savedPaint = paint->SaveDC();
    paint->SelectObject(&m_NormalFont);
    const CSize e00 = paint->GetTextExtent(CString(u"00.00"));
    paint->RestoreDC(savedPaint);
    const int w = std::max({dc->GetTextExtent(rateLabel).cx, dc->GetTextExtent(sponLabel).cx,
                            dc->GetTextExtent(leakLabel).cx, static_cast<int>(e00.cx)});
    CRect area(frame.left + 20, frame.top + 4, frame.right - 20, frame.bottom - 4);
    area.OffsetRect(-20, 0);
    area.DeflateRect(w / 2, 16);
    area.OffsetRect(-w / 2, 0);

    // The panels, top to bottom; each but the last a share of the area's height.
    struct Panel {
        const std::vector<WORD>* channel;
        double low, high;
        double factor;
        bool clamp;
        COLORREF pen;
        CString label;
        COLORREF labelColour;
        int labelShift;
        std::vector<double> grid;
        const char16_t* format;
    };
    using C = CTernBilSession::Channel;
    std::vector<Panel> panels;
    panels.push_back({&s.GetChannel(C::CHANNEL_RESP_RATE), 0, 31, 1, true, kCyan, rateLabel, kCyan, 0, {}, u"%d"});
    if (st)
        panels.push_back(
            {&s.GetChannel(C::CHANNEL_CYCLE_SPON), 0, 100, 1, false, kYellow, sponLabel, kYellow, 0, {}, u"%d"});
    panels.push_back({&s.GetChannel(C::CHANNEL_LEAK),
                      0,
                      153,
                      0.6,
                      false,
                      kMagenta,
                      leakLabel,
                      kMagenta,
                      5,
                      {0, 50, 100, 150},
                      u"%d"});
    panels.push_back({&s.GetChannel(C::CHANNEL_VOLUME),
                      0,
                      2.55,
                      0.01,
                      false,
                      kMagenta,
                      volumeLabel,
                      dc->GetTextColor(),
                      5,
                      {0, 0.5, 1.0, 1.5, 2.0, 2.5},
                      u"%.01f"});
    const int share = area.Height() / static_cast<int>(panels.size());

    CPen grey(PS_SOLID, 1, kGrey), black(PS_SOLID, 1, kBlack), red(PS_SOLID, 2, kRed);
    // The labels of every panel stand in one column: one that would overlap a label already
    // written (a panel's 0 under the top value of the panel above on a short view) is left out.
    std::vector<int> written;
    int panelTop = area.top;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        Panel& p = panels[k];
        const bool last = k + 1 == panels.size();
        const CRect r(area.left, panelTop, area.right, last ? area.bottom : panelTop + share);
        panelTop = r.bottom + 1;
        const DisplayCoef scale(r, 0, n, p.low, p.high);
        if (p.grid.empty()) {
            // As many grid values as fit: every k units (tens for the percentage), k one more than
            // the units a label is high.
            const double step = p.high > 31 ? 10 : 1;
            const int every = static_cast<int>(e00.cy / (step * std::fabs(scale.ay))) + 1;
            for (double v = 0; v < p.high || (step == 10 && v <= p.high); v += step * every) p.grid.push_back(v);
        }
        dc->SetTextColor(p.labelColour);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(frame.right - w + p.labelShift, r.top + 15, p.label);
        dc->SetTextColor(kBlack);
        dc->SetTextAlign(TA_BOTTOM);
        for (double v : p.grid) {
            const int yv = Rd(scale.Y(v));
            dc->SelectObject(&grey);
            dc->MoveTo(r.left + 1, yv);
            dc->LineTo(r.right, yv);
            dc->SelectObject(&black);
            dc->MoveTo(r.right - 3, yv);
            dc->LineTo(r.right + 3, yv);
            const int bottom = yv + e00.cy / 2;
            if (!GridLabelFits(written, bottom, e00.cy)) continue;
            written.push_back(bottom);
            const CString label = p.format[2] == u'd' ? CString::Formatted(p.format, static_cast<int>(v))
                                                      : CString::Formatted(p.format, v);
            dc->TextOut(r.right + e00.cx / 2, bottom, label);
        }
        const std::vector<WORD>& values = *p.channel;
        if (values.empty()) continue;
        const auto value = [&](int i) {
            const double v =
                values[static_cast<std::size_t>(std::min(i, static_cast<int>(values.size()) - 1))] * p.factor;
            return p.clamp ? std::clamp(v, p.low, p.high) : v;
        };
        std::vector<POINT> curve;
        curve.push_back({r.left + 1, Rd(scale.Y(values[0] * p.factor))});
        for (int i = 0; i < n; ++i) curve.push_back({Rd(scale.X(i)), Rd(scale.Y(value(i)))});
        CPen pen(PS_SOLID, 1, p.pen);
        dc->SelectObject(&pen);
        dc->Polyline(curve.data(), static_cast<int>(curve.size()));
        dc->SelectObject(&black);
    }

    // The settings changes over the whole area.
    const DisplayCoef marks(area, 0, n, 0, 255);
    const std::vector<WORD>& flags = s.GetChannel(C::CHANNEL_FLAGS1);
    dc->SelectObject(&red);
    for (int i = 0; i < n && i < static_cast<int>(flags.size()); ++i) {
        if (!(flags[static_cast<std::size_t>(i)] & 0x80)) continue;
        const int xi = Rd(marks.X(i));
        dc->MoveTo(xi, area.bottom);
        dc->LineTo(xi, area.top);
    }
    dc->RestoreDC(saved);
    m_ChartFrame.ReleaseDC(dc);
}

void CDisplaySessionView::DrawHistograms(CDC* dc, int top, int settingsBottom) {
    const CTernBilSession& s = *m_pSession;
    const bool st = s.GetSessionSettings().GetDeviceType() == SOMNIVALE_MAPLEST;
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_NormalFont);
    dc->SetBkMode(TRANSPARENT);
    const CSize e = dc->GetTextExtent(CString(u" 000"));
    const int hours = s.GetDurationHour();
    const int minutes = s.GetDurationMin();

    const modkit::HistogramBars rates = modkit::RateDistributionBars(s.GetRespRatesPercentageArray(), kBlue);
    const modkit::HistogramBars leaks =
        modkit::HourlyBars(hours, minutes, s.GetLeakPerHourArray(), 0.6, 153, [](double) { return kRed; });
    CGraph palette;
    palette.LoadShadingPalette(CColor(BC_CYAN, COLORSPACE(2)), CColor(BC_YELLOW, COLORSPACE(2)),
                               CColor(BC_RED, COLORSPACE(2)), 0, 30);
    const modkit::HistogramBars hourlyRates =
        modkit::HourlyBars(hours, minutes, s.GetRespRatePerHourArray(), 1.0, 30, [&palette](double v) {
            CColor colour;
            palette.GetColorFromValue(v, colour);
            return colour.GetCOLORREF();
        });
    const modkit::HistogramBars spontaneous =
        modkit::HourlyBars(hours, minutes, s.GetCycleSponPerHourArray(), 1.0, 101, [](double) { return kBlue; });

    const CString bpm = LoadText(2665);
    const SessionHistogram charts[] = {
        {rates, 120, true, LoadText(2518), LoadText(2632) + u"(" + bpm + u")"},
        {leaks, 130, false, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {hourlyRates, 100, false, LoadText(2635) + u"(" + bpm + u")", LoadText(2472)},
        {spontaneous, 100, false, LoadText(2630), LoadText(2472)},
    };
    const auto draw = [&](const SessionHistogram& chart, int left, int chartTop) {
        DrawSessionHistogram(dc, &m_NormalFont, e, chart, left + e.cx, chartTop, CString(modkit::kRateLowLabel),
                             CString(modkit::kRateHighLabel));
    };
    int y = top + 30;
    const int x = m_DrawRect.left + m_DrawRect.Width() * 6 / 9;
    for (int i = 0; i < 3; ++i) {
        draw(charts[i], x, y);
        y += charts[i].height + 4 * e.cy;
    }
    if (st) draw(charts[3], m_DrawRect.left + m_DrawRect.Width() * 3 / 9, settingsBottom + 4 * e.cy);
    dc->RestoreDC(saved);
}

}  // namespace petrel
