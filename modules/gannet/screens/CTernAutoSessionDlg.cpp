/*
 * Shows one recorded session in a dialog. OnInitDialog writes the fixed captions and the session's
 * times, mean pressure and leak, then hands over to FillSettings for the treatment settings and to
 * FillEvents for the table of respiratory events; OnPaint draws three histograms from the same
 * m_Session. The event table depends on the compliance criteria: VisibleRows turns them into an
 * ordered list of rows, and FillEvents moves the controls of those rows together and hides the
 * rest.
 */
#include "modules/gannet/screens/CTernAutoSessionDlg.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/graphs/CGraph.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/screens/SessionDetailParts.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "platform/ui/CDC.h"

namespace gannet {

namespace {

// One event row: the controls of its label, count and index, and the text of the label. FillEvents
// casts its row index to EventRow, so kRows and the two value tables there have to keep the order
// of that enum.
struct RowIds {
    int label;
    int count;
    int index;
    int text;
};
// clang-format off
constexpr std::array<RowIds, CTernAutoSessionDlg::kEventRows> kRows{{
    {10694, 10697, 10698, 2044}, {10695, 10699, 10700, 2042}, {10696, 10701, 10702, 2043},
    {10615, 10703, 10704, 2037}, {10616, 10705, 10706, 2038}, {10617, 10707, 10708, 2040},
    {10618, 10709, 10710, 2041}, {10620, 10711, 10712, 2035}, {10619, 10713, 10714, 2499},
}};
// clang-format on

constexpr int kValueControls[] = {10495, 5035,  5037,  5038,  10566, 5039,  5042,  10520, 10517,
                                  10525, 10518, 10521, 10522, 10523, 10524, 10689, 10691, 10716,
                                  10718, 10497, 10498, 10499, 10500, 10642, 13005};

// Whole days are folded into the hours, so a span of 1 day, 2 hours and 5 minutes reads 26 h 05.
CString HoursMinutes(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%d h %02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                              static_cast<int>(span.GetMinutes()));
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(CTernAutoSessionDlg, "CTernAutoSessionDlg", CNTRDialog)

CTernAutoSessionDlg::CTernAutoSessionDlg(const CTernAutoSession& session, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_Session(session) {
    modkit::detail::MakeArialFont(m_TitleFont, -12, FW_BOLD);
    modkit::detail::MakeArialFont(m_AxisFont, -8, FW_NORMAL);
    MapCommand(kPrevious, &CTernAutoSessionDlg::OnPrevious);
    MapCommand(kNext, &CTernAutoSessionDlg::OnNext);
}

CTernAutoSessionDlg::~CTernAutoSessionDlg() = default;

// Chooses the event rows, in display order, from three criteria expected to be 0 or 1. For example
// (1, 0, 0) gives all nine rows and sets averages, (1, 1, 0) gives six rows without the central
// hypopneas and the totals that hold them, (0, 0, 0) gives five and (0, 1, 0) gives three.
std::vector<CTernAutoSessionDlg::EventRow> CTernAutoSessionDlg::VisibleRows(int withRamp, int withoutHypopneaCnt,
                                                                            int withoutApneaCnt, bool& averages) {
    averages = false;
    // A criterion other than 0 or 1, such as 2, leads to the full list, so no row is hidden on a
    // value that is not understood.
    const auto known = [](int v) { return v == 0 || v == 1; };
    if (!known(withRamp) || !known(withoutHypopneaCnt) || !known(withoutApneaCnt) ||
        (withRamp == 1 && !withoutHypopneaCnt && !withoutApneaCnt)) {
        averages = true;
        return {AH, OBS_AH, CNT_AH, OBS_APNEAS, CNT_APNEAS, OBS_HYPOPNEAS, CNT_HYPOPNEAS, SNORINGS, RUNS};
    }
    // The case with both central kinds has returned above, so at least one kind is left out here,
    // and AH and CNT_AH are in none of these lists.
    if (withRamp == 1) {
        if (withoutHypopneaCnt && withoutApneaCnt) return {OBS_AH, OBS_APNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS};
        if (withoutHypopneaCnt) return {OBS_AH, OBS_APNEAS, CNT_APNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS};
        return {OBS_AH, OBS_APNEAS, CNT_HYPOPNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS};
    }
    if (!withoutHypopneaCnt && !withoutApneaCnt) return {AH, OBS_AH, CNT_AH, SNORINGS, RUNS};
    // Without central events of one kind the totals that hold them have no values to show.
    return {OBS_AH, SNORINGS, RUNS};
}

BOOL CTernAutoSessionDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();

    modkit::detail::LoadButtons(*this, m_OkButton, m_PreviousButton, m_NextButton);
    modkit::detail::MakeBoldFontOf(*this, 5035, m_ValueFont);
    const struct {
        int control;
        int text;
    } fixed[] = {{13005, 2504}, {10608, 2491}, {10609, 2493}, {10610, 2432}, {10611, 2260},
                 {10497, 2423}, {10612, 2852}, {10498, 2424}, {10613, 2335}, {10614, 2342},
                 {10693, 2479}, {10692, 2480}, {10620, 2035}, {10619, 2499}, {10499, 2448},
                 {10621, 2495}, {10688, 2720}, {10690, 2721}, {10715, 2780}, {10717, 2781}};
    for (const auto& f : fixed) SetDlgItemTextIDS(f.control, f.text);
    SetDlgItemTextIDS(10500, 2646);
    // Any value but 0 and 1 leaves 10642 with the text of its template.
    if (criteria.actionTypeVisuRampe == 1) SetDlgItemTextIDS(10642, 2820);
    if (criteria.actionTypeVisuRampe == 0) SetDlgItemTextIDS(10642, 2821);
    if (m_ValueFont.GetSafeHandle())
        for (int id : kValueControls)
            if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_ValueFont);

    const CTernAutoSession& s = m_Session;
    const CTernAutoSettings& settings = s.GetSessionSettings();
    SetDlgItemText(10495, LoadText(2504) + CString::Formatted(u" %d", static_cast<int>(s.GetNumber())));
    SetDlgItemText(5035, s.GetDateTime().Format(CMyOleDateTime::kDateTimeFormatId));
    SetDlgItemText(5037, HoursMinutes(s.GetGlobalDuration()));
    SetDlgItemText(5038, HoursMinutes(s.GetUsingDuration()));
    // Held in minutes and split here: 135 reads 2 h 15.
    const int maskOff = static_cast<int>(s.GetTempsEnInfo01());
    SetDlgItemText(10566, CString::Formatted(u"%d h %02d", maskOff / 60, maskOff % 60));
    // Whole minutes: an hour and a quarter in ramp reads 75, not 15.
    SetDlgItemText(5039, CString::Formatted(u"%d min", static_cast<int>(s.GetTimeInRampe())));
    SetDlgItemText(5042, settings.FormatPressure(s.GetPressionmoyenneSeance()));
    // The mean leak is stored in hundredths, and the two figures shown differ by a factor of 60: a
    // stored 50 gives 0.5 in the brackets and 30 in front.
    const double leak = s.GetFuitemoyenneSeance() / 100.0;
    SetDlgItemText(10520, CString::Formatted(u"%d ", CDM::Round(leak * 60)) + LoadText(2680) + u" (" +
                              CString::Formatted(u"%.1f ", leak) + LoadText(2501) + u")");
    FillSettings();
    FillEvents();
    return TRUE;
}

void CTernAutoSessionDlg::FillSettings() {
    const CTernAutoSession& s = m_Session;
    const CTernAutoSettings& settings = s.GetSessionSettings();
    CString text;
    settings.GetPilotModeString(text);
    SetDlgItemText(10517,
                   text + u" " + LoadText(2523) + u" " + CString::Formatted(u"(%d)", s.GetCompteurChangeReglage()));
    settings.GetCalibString(text);
    SetDlgItemText(10689, text);
    settings.GetCCPlusString(text);
    SetDlgItemText(10691, text);
    SetDlgItemText(10525, CString::Formatted(u"%d min [%s: %d min]", s.GetRampDuration(), LoadText(2513).GetString(),
                                             s.GetMaxRampTime()) +
                              u"(" + settings.FormatPressure(s.GetConfortPressure()) + u")");
    // Both modes share controls such as 10512 and 10518, so each branch sets captions and values
    // together. CPAP has three values to show here and hides the two spare pairs; neither branch
    // shows them again, so this counts on a fresh window.
    if (settings.GetModeOsprey() != 0) {
        SetDlgItemTextIDS(10622, 2359);
        SetDlgItemTextIDS(10512, 2525);
        SetDlgItemText(10518, settings.FormatPressure(settings.GetMinPressure()));
        SetDlgItemTextIDS(10513, 2526);
        SetDlgItemText(10521, settings.FormatPressure(settings.GetMaxPressure()));
        SetDlgItemTextIDS(10514, 2515);
        SetDlgItemText(10522, settings.FormatPressure(settings.GetPresMaxCmdPause()));
        SetDlgItemTextIDS(10515, 2343);
        // Only bit 0x08 counts: a flag of 0x0A selects text 2347, one of 0x02 selects 2346.
        SetDlgItemText(10523, LoadText((s.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        SetDlgItemTextIDS(10516, 2644);
        SetDlgItemText(10524, LoadText((s.GetFonctionOsprey() & 0x20) ? 2170 : 2171));
    } else {
        SetDlgItemTextIDS(10622, 2571);
        SetDlgItemTextIDS(10512, 2497);
        SetDlgItemText(10518, settings.FormatPressure(s.GetPressionCPAP()));
        SetDlgItemTextIDS(10513, 2669);
        SetDlgItemText(10521, settings.FormatPressure(s.GetPressionCPAPPatient()));
        SetDlgItemTextIDS(10515, 2340);
        SetDlgItemText(10523, LoadText(settings.IsPressureAlter() ? 2060 : 2341));
        for (int id : {10514, 10522, 10516, 10524})
            if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
    }
}

void CTernAutoSessionDlg::FillEvents() {
    const modkit::ComplianceCriteria c = modkit::ReadComplianceCriteria();
    bool averages = false;
    const std::vector<EventRow> visible =
        VisibleRows(c.actionTypeVisuRampe, c.withoutHypopneaCNT, c.withoutApneaCNT, averages);
    const bool withRamp = c.actionTypeVisuRampe != 0;
    const CTernAutoSession& s = m_Session;
    // Row values with the ramp included and excluded, both indexed like kRows. The four zero rows
    // are the separate apneas and hypopneas: when all three criteria are 0 or 1, the lists without
    // ramp leave those rows out.
    const struct {
        UINT count;
        double index;
    } including[kEventRows] = {{s.GetAHNumber(), s.GetIAH()},
                               {s.GetAH_OBSNumber(), s.GetIAH_OBS()},
                               {s.GetAH_CNTNumber(), s.GetIAH_CNT()},
                               {s.GetNombrePauseSncObs(), s.GetApneasOBSIndex()},
                               {s.GetNombrePauseSncCent(), s.GetApneasCAIndex()},
                               {s.GetNombreHypopneeSncObs(), s.GetHypopneasOBSIndex()},
                               {s.GetNombreHypopneeSncCent(), s.GetHypopneasCAIndex()},
                               {s.GetNombreRonflementSnc(), s.GetSnoringsIndex()},
                               {s.GetNombreRunSnc(), s.GetRunsIndex()}},
      excluding[kEventRows] = {{s.GetAHNumber_HR(), s.GetIAH_HR()},
                               {s.GetAH_OBSNumber_HR(), s.GetIAH_OBS_HR()},
                               {s.GetAH_CNTNumber_HR(), s.GetIAH_CNT_HR()},
                               {0, 0},
                               {0, 0},
                               {0, 0},
                               {0, 0},
                               {s.GetRFL_HR(), s.GetSnoringsIndex_HR()},
                               {s.GetRun_HR(), s.GetRunsIndex_HR()}};
    // Each row's place in the template, before any moves.
    std::array<std::array<CRect, 3>, kEventRows> places{};
    // All places are recorded first, because the loop below moves controls and a place measured
    // there could be that of a row already moved.
    for (std::size_t r = 0; r < kEventRows; ++r) {
        const int ids[3] = {kRows[r].label, kRows[r].count, kRows[r].index};
        for (int k = 0; k < 3; ++k)
            if (CWnd* w = GetDlgItem(ids[k])) {
                w->GetWindowRect(&places[r][static_cast<std::size_t>(k)]);
                // GetWindowRect gives screen coordinates, while MoveWindow places a child control
                // in its parent's client coordinates.
                ScreenToClient(&places[r][static_cast<std::size_t>(k)]);
            }
    }
    for (std::size_t r = 0; r < kEventRows; ++r) {
        const auto it = std::find(visible.begin(), visible.end(), static_cast<EventRow>(r));
        const int ids[3] = {kRows[r].label, kRows[r].count, kRows[r].index};
        const bool shown = it != visible.end();
        // The slot is the row's position in the visible list, so the shown rows close up without
        // gaps: with OBS_AH, SNORINGS, RUNS, the SNORINGS controls move to the second row's place.
        // For a hidden row the slot is not used.
        const auto slot = static_cast<std::size_t>(it - visible.begin());
        for (int k = 0; k < 3; ++k) {
            CWnd* w = GetDlgItem(ids[k]);
            if (!w) continue;
            w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            if (shown) w->MoveWindow(&places[slot][static_cast<std::size_t>(k)]);
        }
        if (!shown) continue;
        SetDlgItemTextIDS(kRows[r].label, kRows[r].text);
        const auto& v = withRamp ? including[r] : excluding[r];
        SetDlgItemText(kRows[r].count, CString::Formatted(u"%d", static_cast<int>(v.count)));
        SetDlgItemText(kRows[r].index, CString::Formatted(u"%.1f", v.index));
    }
    const UINT apneas = s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent();
    const UINT hypopneas = s.GetNombreHypopneeSncObs() + s.GetNombreHypopneeSncCent();
    // Without events there is nothing to divide by and a dash is shown. The cast keeps the
    // fraction for rounding: 95 seconds over 4 events are 23.75 and read 24 s.
    const auto mean = [](UINT seconds, UINT count) {
        return count == 0 ? CString(u"-")
                          : CString::Formatted(u"%d s", CDM::Round(static_cast<double>(seconds) / count));
    };
    SetDlgItemText(10716, mean(s.GetSecondInApneaCounter(), apneas));
    SetDlgItemText(10718, mean(s.GetSecondInHypopneaCounter(), hypopneas));
    for (int id : {10715, 10716, 10717, 10718})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(averages ? SW_SHOW : SW_HIDE);
}

void CTernAutoSessionDlg::OnPaint() {
    // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    const CTernAutoSession& s = m_Session;
    const CTernAutoSettings& settings = s.GetSessionSettings();
    CFont* old = dc.SelectObject(&m_TitleFont);
    // Measured with the title font, so it has to follow the SelectObject call; the drawing loop
    // passes this height on for each chart.
    const int h = dc.GetTextExtent(CString(u" 000")).cy;
    const int lo = settings.GetLimMiniPressure(), hi = settings.GetLimMaxiPressure();
    CGraph palette;
    palette.LoadShadingPalette(CColor(BASIC_COLOR(6), COLORSPACE(2)), CColor(BASIC_COLOR(5), COLORSPACE(2)),
                               CColor(BASIC_COLOR(2), COLORSPACE(2)), 4, 21);
    const modkit::HistogramBars pressures =
        modkit::PressureLevelBars(s.GetPressuresPercentageArray(), lo, hi, 3, RGB(0, 0, 255));
    // The factor 0.6 combines the division by 100 and the multiplication by 60 that OnInitDialog
    // applies to the mean leak: a stored 50 becomes 30.
    const modkit::HistogramBars leaks =
        modkit::HourlyBars(s.GetDurationHour(), s.GetDurationMin(), s.GetLeakPerHourArray(), 0.6, 153,
                           [](double) { return RGB(255, 0, 0); });
    // The division is an integer one: a limit of 200 gives 21, which is also the last value given
    // to LoadShadingPalette, and 195 gives 20.
    const modkit::HistogramBars hourly = modkit::HourlyBars(
        s.GetDurationHour(), s.GetDurationMin(), s.GetPressurePerHourArray(), 1.0, hi / 10 + 1, [&palette](double v) {
            CColor colour;
            palette.GetColorFromValue(v, colour);
            return colour.GetCOLORREF();
        });
    using modkit::detail::Chart;
    // The entries point to the bar sets above, so those locals must live until the drawing loop
    // ends.
    const Chart charts[] = {
        {10503, &pressures, LoadText(2518), LoadText(2511) + u" (" + LoadText(2477) + u")", u"<4", u">20"},
        {10502, &leaks, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {10501, &hourly, LoadText(2519) + u" (" + LoadText(2477) + u")", LoadText(2472)},
    };
    dc.SetBkMode(TRANSPARENT);
    for (const Chart& c : charts) modkit::detail::DrawChartInBox(dc, *this, c, &m_AxisFont, &m_TitleFont, h);
    // m_TitleFont outlives this context, so the former font goes back in before dc is destroyed.
    dc.SelectObject(old);
}

}  // namespace gannet
