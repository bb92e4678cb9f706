// The session display's painting: the title and the three text blocks, the minute curves in the
// curves frame and the histograms.

#include <vector>

#include "modules/kit/screens/BilevelSessionCharts.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "modules/kit/screens/SessionText.h"
#include "modules/petrel/screens/CDisplaySessionView.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "plover/model/DeviceType.h"

namespace petrel {

using namespace modkit::session_text;

// Lays the text out in two columns with one running height: y is a reference to m_Y, and the line
// helpers move it down. The second column starts again at the height kept in top, and the charts
// come last because the histograms need the bottom of the settings text.
void CDisplaySessionView::DrawSession(CDC* dc) {
    if (!m_pSession) return;
    const CTernBilSession& s = *m_pSession;
    const CTernBilSettings& settings = s.GetSessionSettings();
    const double f = settings.GetPressureUnitCoeff();
    CString unit;
    settings.GetPressureUnitString(unit);
    // Nothing else divides the stored value, so the coefficient has to carry the tenths as well as
    // the unit: with 0.1, a stored 85 reads 8.5.
    const auto pressure = [&](int tenths) { return CString::Formatted(u"%.1f %s", tenths * f, unit.GetString()); };

    // Fonts and background mode chosen below are undone by the RestoreDC before the charts, so the
    // view's fonts do not stay selected in the caller's context.
    const int savedDc = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    // Block 1: title, date, time, duration, compliance, events.
    m_X = m_DrawRect.left + 3;
    m_Y = m_DrawRect.top + 1;
    dc->SelectObject(&m_BoldFont);
    Line(dc, m_X, m_Y, m_Title);
    // The height just under the title. The settings column and the histograms take it as their
    // upper edge.
    const int top = m_Y;
    // Measured while the bold font is still selected; moving this below the font change would
    // shift the value column.
    m_LabelWidth = Widest(dc, {2491, 2492, 2493});
    dc->SelectObject(&m_NormalFont);
    const int x = m_X;
    int& y = m_Y;

    const CMyOleDateTime start = s.GetDateTime();
    // A session that is not valid gets a notice in the value column instead of its date, unless
    // m_Mode is set. Its time and duration are printed all the same.
    if (s.GetState() == SESSION_VALID || m_Mode)
        LabelLine(dc, x, m_LabelWidth, y, LoadText(2491), StartDateText(start, m_LangID));
    else
        Line(dc, x + m_LabelWidth, y, LoadText(2673));
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2492),
              CString::Formatted(u"%02d:%02d", start.GetHour(), start.GetMinute()));
    // Drawn by hand rather than with LabelLine because its text height h sets the gaps between the
    // blocks. With h at 16, y moves down 16 for the line and 24 more for the gap.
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
    // One percentage feeds both the ratio text and the figure in brackets, so the two cannot
    // disagree.
    const int share = s.GetISurERatioMoyenSeance();
    Line(dc, x, y, LoadText(2655) + u" : " + RatioText(share) + u" (" + CString::Formatted(u"%d", share) + u"%)");
    Line(dc, x, y, LeakLine(s.GetFuitemoyenneSeance()));
    Line(dc, x, y, LoadText(2852) + u" : " + CString::Formatted(u" %dmin", s.GetTimeInRampe()));
    y += 3 * h / 2;

    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2646) + u" : ");
    // Five labels are measured though two are printed, so the value column clears the widest of
    // the five.
    m_LabelWidth = Widest(dc, {2036, 2039, 2035, 2041, 2038});
    const struct {
        // Each row shows the sum of two session counters: 3 and 2 are printed as 5.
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
        // The two pressures come from the session itself, while the rise time and sensitivities
        // below are read from its settings record.
        Line(dc, x2, y, LoadText(2650) + u" : " + pressure(s.GetEPAPSetting()));
        Line(dc, x2, y, LoadText(2649) + u" : " + pressure(s.GetIPAPSetting()));
        if (settings.GetDeviceType() == SOMNIVALE_MAPLEST) {
            // The backup rate is cut to a whole number, not rounded: a stored 125 is printed as
            // 12.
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
        // Outside bilevel mode a single line holds both pressures, the patient's in brackets, with
        // the same coefficient and unit.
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

    // A curve needs at least two minutes; with none or one the chart is cleared so that it does
    // not keep the previous session's curves. Without a chart window only the curves are left out,
    // and the histograms are still drawn.
    if (s.Get1mnBlocNumber() > 1) {
        if (m_ChartFrame.GetSafeHwnd()) DrawCurves(dc);
        DrawHistograms(dc, top, settingsBottom);
    } else {
        ClearChart();
    }
}

// Relies on DrawSession having checked the session and the chart window. Drawing goes to the
// chart's own context; the paint context only serves to measure text.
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

    const int savedPaint = paint->SaveDC();
    paint->SelectObject(&m_NormalFont);
    const CSize e00 = paint->GetTextExtent(CString(u"00.00"));
    paint->RestoreDC(savedPaint);
    const int w = modkit::StripLegendWidth(dc, e00);
    // These steps leave the plot at the left edge and free w + 40 pixels on the right for the
    // legends. With a 600 by 300 frame and w at 60, the area ends up from 0 to 500 across and from
    // 20 to 280 down, and the legends start at 540.
    CRect area(frame.left + 20, frame.top + 4, frame.right - 20, frame.bottom - 4);
    area.OffsetRect(-20, 0);
    area.DeflateRect(w / 2, 16);
    area.OffsetRect(-w / 2, 0);

    // The bilevel strips, then this device's volume (hundredths of l).
    using C = CTernBilSession::Channel;
    // The spontaneous cycles are passed by pointer, null on a device that is not the ST. The
    // pointer refers into the session, which must outlive the call.
    std::vector<modkit::MinuteStrip> strips =
        modkit::BilevelStrips(s.GetChannel(C::CHANNEL_RESP_RATE), st ? &s.GetChannel(C::CHANNEL_CYCLE_SPON) : nullptr,
                              s.GetChannel(C::CHANNEL_LEAK), false);
    modkit::MinuteStrip volume;
    for (WORD v : s.GetChannel(C::CHANNEL_VOLUME)) volume.values.push_back(v * 0.01);
    // A stored 255 becomes 2.55, the top of the scale; the last grid line sits just below it at
    // 2.5.
    volume.high = 2.55;
    volume.pen = kMagenta;
    volume.legend = u"Volum";
    volume.legendColour = dc->GetTextColor();
    volume.legendShift = 5;
    volume.grid = {0, 0.5, 1.0, 1.5, 2.0, 2.5};
    volume.format = u"%.01f";
    strips.push_back(std::move(volume));

    modkit::DrawMinuteStrips(dc, area, frame.right - w, e00, n, strips,
                             modkit::ChangedMinutes(s.GetChannel(C::CHANNEL_FLAGS1)), modkit::MarkReach::kAreaEdges);
    // The saved state goes back before the release, so the chart's context is not returned with
    // the view's font selected.
    dc->RestoreDC(saved);
    m_ChartFrame.ReleaseDC(dc);
}

void CDisplaySessionView::DrawHistograms(CDC* dc, int top, int settingsBottom) {
    const CTernBilSession& s = *m_pSession;
    const bool st = s.GetSessionSettings().GetDeviceType() == SOMNIVALE_MAPLEST;
    // The font is passed along because DrawSession has already restored the context it selected
    // its fonts into.
    modkit::DrawBilevelHistograms(dc, &m_NormalFont, m_DrawRect, top, settingsBottom, modkit::HistogramInputsOf(s, st),
                                  CString(modkit::kRateLowLabel));
}

}  // namespace petrel
