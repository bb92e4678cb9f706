// The session display's painting: the title, the session's column (times, compliance, events)
// and the settings column, then, for a session of more than one minute, the minute curves in the
// curves frame and the four histograms.

#include <algorithm>

#include "modules/bilevel/screens/CDisplaySessionView.h"
#include "modules/kit/data/IERatio.h"
#include "modules/kit/screens/BilevelSessionCharts.h"
#include "modules/kit/screens/SessionText.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "plover/model/DeviceType.h"

namespace bilevel {

namespace {

using namespace modkit::session_text;

// The distribution's low end, as this display captions it.
constexpr const char16_t* kRateLowCaption = u"3<";

// The cast gives "%d" the signed int it expects.
CString Number(unsigned value) {
    return CString::Formatted(u"%d", static_cast<int>(value));
}

// A pressure of tenths of cmH2O in the settings' unit, "%.1f %s".
CString Pressure(const CBILSettings& settings, double tenths) {
    // The unit text and the coefficient come from the same settings record, so number and unit
    // agree. With a coefficient of 0.1, 125 tenths print as 12.5.
    CString unit;
    settings.GetPressureUnitString(unit);
    return CString::Formatted(u"%.1f %s", tenths * settings.GetPressureUnitCoeff(), unit.GetString());
}

// The text height of a line in the font selected.
int LineHeight(CDC* dc) {
    // The result follows the font selected at the time of the call, so the caller selects its font
    // first.
    return static_cast<int>(dc->GetTextExtent(CString(u"0")).cy);
}

}  // namespace

CString CDisplaySessionView::StartDateText(const CMyOleDateTime& start, LANGID language) {
    // 1033 is the language id of US English, which puts the month first; every other language gets
    // the day first. The 5th of March starts 03/05 for the one and 05/03 for the others.
    return start.Format(language == 1033 ? u"%m/%d/%Y" : u"%d/%m/%Y");
}

CDisplaySessionView::StartRows CDisplaySessionView::StartTexts(const CBilevelSession& s, bool currentSession,
                                                               LANGID language) {
    const CMyOleDateTime& start = s.GetDateTime();
    // A start the record does not hold is not drawn as the time -1:-1.
    const CString time = start.GetStatus() == COleDateTime::valid
                             ? CString::Formatted(u"%02d:%02d", start.GetHour(), start.GetMinute())
                             : CString(u"--:--");
    // No date at all (nullopt) differs from the empty date returned below: for nullopt DrawSession
    // writes text 2673 in place of the labelled date, while an empty date keeps its label with
    // nothing beside it. A session in progress takes the second way even when its state is not
    // valid.
    if (s.GetState() != SESSION_VALID && !currentSession) return {std::nullopt, time};
    return {start.GetStatus() == COleDateTime::valid ? StartDateText(start, language) : CString(), time};
}

std::vector<CString> CDisplaySessionView::ComplianceLines(const CBilevelSession& s) {
    // One figure feeds both halves of the I:E line: the class text and the percentage in brackets.
    const int share = s.GetISurERatioMoyenSeance();
    return {
        UsageLine(s.GetUsingDuration()),
        LoadText(2656) + u" : " + CString::Formatted(u"%dmin", static_cast<int>(s.GetTimeWithoutCycle())),
        LoadText(2266) + u" : " + CString::Formatted(u"%dmin", static_cast<int>(s.GetTempsEnInfo01())),
        LoadText(2138) + u" : " + CString::Formatted(u"%d", int{s.GetFrequenceMoyenneSeance()}),
        LoadText(2655) + u" : " + modkit::IERatioClassText(share) + u" (" + CString::Formatted(u"%d", share) + u"%)",
        LeakLine(s.GetFuitemoyenneSeance()),
        LoadText(2852) + u" : " + CString::Formatted(u" %dmin", static_cast<int>(s.GetTimeInRampe()))};
}

std::vector<CString> CDisplaySessionView::EventValues(const CBilevelSession& s) {
    // Each value adds the Obs and Cent counters of one kind of event. The order is fixed:
    // DrawSession reads the first beside text 2520 and the second beside text 2521.
    return {Number(s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent()),
            Number(s.GetNombreHypopneeSncObs() + s.GetNombreHypopneeSncCent())};
}

std::vector<CString> CDisplaySessionView::SettingsLines(const CBilevelSession& s) {
    // The settings shown with the session: its own, or the device's of now for a session in
    // progress while the therapy is stopped.
    const CBILSettings& st = s.GetSessionSettings();
    std::vector<CString> lines;
    // The mode decides the pressure lines: EPAP and IPAP with the triggers and rise time in
    // bilevel mode, otherwise one line with the set pressure and the patient's pressure. The
    // comfort pressure and ramp lines after the branches are common to both.
    if (st.IsBilevelEnabled()) {
        lines.push_back(LoadText(2650) + u" : " + Pressure(st, st.GetEPAPSetting()));
        lines.push_back(LoadText(2649) + u" : " + Pressure(st, st.GetIPAPSetting()));
        // The backup rate and the set I:E ratio are listed for a MapleST only.
        if (st.GetDeviceType() == MORVANE_MAPLEST) {
            // The rate is kept in tenths and the division drops the remainder: 125 shows as 12.
            lines.push_back(LoadText(2651) + u" : " +
                            CString::Formatted(u"%01d %s", st.GetBackUpFrequency() / 10, LoadText(2665).GetString()));
            CString ratio;
            CBILSettings::GetIERatioString(st.GetIERatio(), ratio);
            lines.push_back(LoadText(2655) + u" : " + ratio);
        }
        lines.push_back(LoadText(2654) + u" : " + CString::Formatted(u"%01d", st.GetRiseTime()));
        lines.push_back(LoadText(2090) + u" : " + CString::Formatted(u"%01d", st.GetSensibiliteInspiBil()));
        lines.push_back(LoadText(2091) + u" : " + CString::Formatted(u"%01d", st.GetSensibiliteExpiBil()));
    } else {
        CString unit;
        st.GetPressureUnitString(unit);
        const double f = st.GetPressureUnitCoeff();
        lines.push_back(LoadText(2524) + u" : " +
                        CString::Formatted(u"%.1f %s(%.1f %s)", st.GetConsPressure() * f, unit.GetString(),
                                           st.GetPatientPressure() * f, unit.GetString()));
    }
    lines.push_back(LoadText(2667) + u" : " + Pressure(st, st.GetComfortPressure()));
    lines.push_back(LoadText(2527) + u" : " +
                    CString::Formatted(u"%dmin[MAX : %dmin]", static_cast<int>(st.GetRampTime()),
                                       static_cast<int>(st.GetMaxRampTime())));
    return lines;
}

void CDisplaySessionView::DrawSession(CDC* dc) {
    // With no session nothing is painted, and DrawCurves and DrawStrips, which use the pointer
    // unchecked, are not reached.
    if (!m_pSession) return;
    const CBilevelSession& s = *m_pSession;
    const DisplayContext context(dc);

    // The session's column.
    const CRect d = m_DrawRect;
    m_X = d.left + 3;
    m_Y = d.top + 1;
    const int x = m_X;
    // y is a reference to m_Y, so each line drawn in this column moves the member too; x is a
    // plain copy.
    int& y = m_Y;
    dc->SelectObject(&m_BoldFont);
    Line(dc, x, y, m_Title);
    // The height just under the title is kept because the settings column and the histograms start
    // from it, after y has moved on.
    const int top = y;
    // The labels are measured while the bold font is still selected, before the switch to the
    // normal one.
    m_LabelWidth = Widest(dc, {2491, 2492, 2493});
    dc->SelectObject(&m_NormalFont);
    // Taken after the normal font is selected, since the gaps between blocks are one and a half of
    // its lines: a height of 16 gives 24.
    const int h = LineHeight(dc);
    // A current session size other than 0 marks the session as the one in progress, whose date is
    // shown whatever its state.
    const StartRows start = StartTexts(s, m_nCurrentSessionSize != 0, m_wLanguage);
    if (start.date)
        LabelLine(dc, x, m_LabelWidth, y, LoadText(2491), *start.date);
    else
        Line(dc, x + m_LabelWidth, y, LoadText(2673));
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2492), start.time);
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2493),
              CString::Formatted(u"%02d:%02d", int{s.GetDurationHour()}, int{s.GetDurationMin()}));
    y += h * 3 / 2;

    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2423) + u" : ");
    for (const CString& line : ComplianceLines(s)) Line(dc, x, y, line);
    y += h * 3 / 2;

    Header(dc, &m_BoldFont, &m_NormalFont, x, y, LoadText(2646) + u" : ");
    // The label column must also hold text 2521 followed by " CNT ", which can be wider than the
    // four plain labels.
    m_LabelWidth = std::max(Widest(dc, {2520, 2521, 2522, 2038}),
                            static_cast<int>(dc->GetTextExtent(LoadText(2521) + u" CNT ").cx));
    const std::vector<CString> events = EventValues(s);
    // Only the two event lines are blue; black is set again after them, or the settings column
    // would be painted blue as well.
    dc->SetTextColor(kBlue);
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2520), events[0]);
    LabelLine(dc, x, m_LabelWidth, y, LoadText(2521), events[1]);
    dc->SetTextColor(kBlack);

    // The settings column, from just below the title.
    const int x2 = d.left + d.Width() * 3 / 9;
    // This column advances its own y2, so m_Y stays at the end of the session's column. After the
    // settings lines, y2 tells the histograms where the text above them stopped.
    int y2 = top;
    CString mode;
    s.GetSessionSettings().GetPilotModeString(mode);
    SettingsHeading(dc, &m_BoldFont, &m_NormalFont, x2, y2, s.GetCompteurChangeReglage(), mode);
    for (const CString& line : SettingsLines(s)) Line(dc, x2, y2, line);

    // Tests the announced number of minutes only. At one or none the old curves are wiped and the
    // histograms are skipped too.
    if (s.Get1mnBlocNumber() <= 1) {
        ClearChart();
    } else {
        DrawCurves(dc);
        const bool st = s.GetSessionSettings().GetDeviceType() == MORVANE_MAPLEST;
        modkit::DrawBilevelHistograms(dc, &m_NormalFont, d, top, y2, modkit::HistogramInputsOf(s, st),
                                      CString(kRateLowCaption));
    }
}

void CDisplaySessionView::DrawCurves(CDC* paint) {
    const CBilevelSession& s = *m_pSession;
    // The minutes the record announces and the parser read.
    const int n = static_cast<int>(std::min<std::size_t>(s.Get1mnBlocNumber(), s.GetMinuteCount()));
    // Needed besides DrawSession's own test, because a record may announce 60 minutes and yield
    // only one.
    if (n < 2) {
        ClearChart();
        return;
    }
    if (!m_ChartFrame.GetSafeHwnd()) return;
    CDC* dc = BeginChart();
    if (!dc) return;
    {
        // The inner block ends this object's life before ReleaseDC, so its destructor still has a
        // live device context to work on.
        const DisplayContext context(dc);
        dc->SelectObject(&m_NormalFont);
        DrawStrips(dc, paint, n);
    }
    m_ChartFrame.ReleaseDC(dc);
}

void CDisplaySessionView::DrawStrips(CDC* dc, CDC* paint, int n) {
    const CBilevelSession& s = *m_pSession;
    CRect c;
    m_ChartFrame.GetClientRect(&c);

    // The sample text is measured on the paint context, not on the chart's. Saving and restoring
    // around it gives the caller back the font it had selected.
    const int savedPaint = paint->SaveDC();
    paint->SelectObject(&m_NormalFont);
    const CSize e00 = paint->GetTextExtent(CString(u"00.00"));
    paint->RestoreDC(savedPaint);
    const int w = modkit::StripLegendWidth(dc, e00);
    // Leaves 20 above and below, and at the right the legend's width plus 40. In a client area of
    // 600 by 300 with w at 60, the strips span 0 to 500 across and 20 to 280 down, and the x of
    // 540 passed below lies 40 beyond them.
    const CRect area(c.left, c.top + 20, c.right - (40 + w), c.bottom - 20);

    using S = CBilevelSession::Signal;
    const bool st = s.GetSessionSettings().GetDeviceType() == MORVANE_MAPLEST;
    // Without a MapleST the spontaneous-cycle signal is passed as null instead of as a reference
    // to an unused signal.
    const std::vector<modkit::MinuteStrip> strips =
        modkit::BilevelStrips(s.GetSignal(S::SIGNAL_RESP_RATE), st ? &s.GetSignal(S::SIGNAL_CYCLE_SPON) : nullptr,
                              s.GetSignal(S::SIGNAL_LEAK), true);
    modkit::DrawMinuteStrips(dc, area, c.right - w, e00, n, strips, modkit::ChangedMinutes(s.GetSignal(S::SIGNAL_RUNS)),
                             modkit::MarkReach::kScale);
}

}  // namespace bilevel
