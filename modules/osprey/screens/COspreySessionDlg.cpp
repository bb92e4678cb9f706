/*
 * Shows one recorded session in a modal dialog, with its times, means, event counts, settings and
 * three histograms. ShowModal builds the dialog and runs it. OnInitDialog writes the captions and
 * values into the template's controls once, and FillSettings then adapts the settings group to the
 * automatic or the fixed mode. The histograms are not controls: OnPaint computes their bars again
 * at each repaint, through the same functions the session display uses. The session is only read,
 * and the methods share it through m_session.
 */
#include "modules/osprey/screens/COspreySessionDlg.h"

#include "common/base/CDM.h"
#include "common/base/CommonLibrary.h"
#include "modules/kit/screens/SessionDetailParts.h"
#include "modules/osprey/screens/CDisplaySessionView.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"

namespace osprey {

namespace {

// Whole hours (a day and more keeps them) and minutes.
CString HoursMinutes(const CMyOleDateTimeSpan& span) {
    // Days are folded into the hours: a span of 1 day, 2 hours and 5 minutes prints as 26h05.
    return CString::Formatted(u"%02dh%02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                              static_cast<int>(span.GetMinutes()));
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(COspreySessionDlg, "COspreySessionDlg", CNTRDialog)

COspreySessionDlg::COspreySessionDlg(const COspreySession& session, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_session(session) {
    modkit::detail::MakeArialFont(m_fontSmall, -8, FW_NORMAL);
    modkit::detail::MakeArialFont(m_fontTitle, -12, FW_BOLD);
}

COspreySessionDlg::~COspreySessionDlg() {
    m_fontSmall.DeleteObject();
    m_fontTitle.DeleteObject();
}

INT_PTR COspreySessionDlg::ShowModal(const COspreySession& session, CWnd* parent) {
    COspreySessionDlg dialog(session, parent);
    return dialog.DoModal();
}

void COspreySessionDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    // Controls and members are paired by index, so m_statics needs an entry for each id in
    // kBoundControls, in the same order.
    for (std::size_t i = 0; i < kBoundControls.size(); ++i) DDX_Control(dx, kBoundControls[i], m_statics[i]);
    DDX_Control(dx, kSettingsGroup, m_settingsGroup);
}

void COspreySessionDlg::Hide(std::initializer_list<int> ids) {
    // An id without a control in the template is passed over.
    for (int id : ids)
        if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
}

// The order matters towards the end: FillSettings rewrites some of the captions set by the table
// below, so it has to run after that loop.
BOOL COspreySessionDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // Without its pictures the button keeps its caption.
    if (m_btnOK.LoadButImage(GetGraphicsHINSTANCE(), 6165, 0, 6166, 0)) m_btnOK.SubclassDlgItem(IDOK, this);
    modkit::detail::MakeBoldFontOf(*this, 5035, m_fontBoldDlg);

    const COspreySession& s = m_session;
    const COspreySettings& settings = s.GetSessionSettings();
    const bool automatic = settings.GetModeOsprey() != 0;
    // Control, text and optional suffix. The suffix lets one text serve two rows, as 2036 does
    // with OBS and CNT. The caption of 10622 is the one that depends on the mode.
    const struct {
        int control;
        int text;
        const char16_t* suffix;
    } labels[] = {{13005, 2504, nullptr}, {10608, 2491, nullptr},
                  {10609, 2493, nullptr}, {10610, 2432, nullptr},
                  {10611, 2260, nullptr}, {10497, 2423, nullptr},
                  {10612, 2852, nullptr}, {10498, 2424, nullptr},
                  {10613, 2335, nullptr}, {10614, 2342, nullptr},
                  {10500, 2646, nullptr}, {10615, 2036, u" OBS"},
                  {10616, 2036, u" CNT"}, {10617, 2039, u" OBS"},
                  {10618, 2039, u" CNT"}, {10620, 2035, nullptr},
                  {10619, 2499, nullptr}, {10499, 2448, nullptr},
                  {10621, 2495, nullptr}, {10622, automatic ? 2359 : 2571, nullptr},
                  {10515, 2343, nullptr}, {10512, 2525, nullptr},
                  {10513, 2526, nullptr}, {10514, 2515, nullptr},
                  {10516, 2644, nullptr}};
    for (const auto& l : labels)
        SetDlgItemText(l.control, LoadText(l.text) + (l.suffix ? CString(l.suffix) : CString()));

    // If the bold font could not be made, the controls keep the font they have.
    if (m_fontBoldDlg.GetSafeHandle())
        for (int id : {13005, 10495, 10497, 10498, 5035,  5037,  5038,  10566, 5039,  5042,  10520, 10499, 10517,
                       10518, 10521, 10522, 10523, 10524, 10525, 10500, 10527, 10528, 10529, 10530, 10531, 10532})
            if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_fontBoldDlg, TRUE);

    SetDlgItemText(10495, LoadText(2504) + CString::Formatted(u" %d", static_cast<int>(s.GetNumber())));
    SetDlgItemText(5035, s.GetDateTime().Format(CMyOleDateTime::kDateTimeFormatId));
    SetDlgItemText(5037, HoursMinutes(s.GetGlobalDuration()));
    // A count of minutes, split by hand: 95 gives 01h35.
    const int maskOff = static_cast<int>(s.GetTempsEnInfo01());
    SetDlgItemText(10566, CString::Formatted(u"%02dh%02d", maskOff / 60, maskOff % 60));
    SetDlgItemText(5038, HoursMinutes(s.GetUsingDuration()));
    // The whole count: an hour and more in ramp keeps its minutes.
    SetDlgItemText(5039, CString::Formatted(u"%d min", static_cast<int>(s.GetTimeInRampe())));
    SetDlgItemText(5042, settings.FormatPressure(s.GetPressionmoyenneSeance()));
    // Dividing by 100 gives the figure per second, and multiplying that by 60 the figure per
    // minute. A stored 50 gives 0.5 and is shown as 30, with 0.5 in brackets. The rounding is done
    // on the per-minute figure, not on the stored value.
    const double leak = s.GetFuitemoyenneSeance() / 100.0;
    SetDlgItemText(10520, CString::Formatted(u"%d", CDM::Round(leak * 60)) + u" " + LoadText(2680) + u" (" +
                              CString::Formatted(u"%.1f", leak) + u" " + LoadText(2501) + u")");
    CString mode;
    settings.GetPilotModeString(mode);
    SetDlgItemText(
        10517, mode + u" " + LoadText(2523) + u" " + CString::Formatted(u"(%d)", int{s.GetCompteurChangeReglage()}));
    // GetString points into the text loaded within this same expression, which lives until the
    // statement ends, so the pointer is good while Formatted reads it.
    CString ramp = CString::Formatted(u"%d min [%s: %d min]", int{s.GetRampDuration()}, LoadText(2513).GetString(),
                                      int{s.GetMaxRampTime()});
    // A duration of zero means no ramp, and the comfort pressure is then left out.
    if (s.GetRampDuration() != 0) ramp += u"(" + settings.FormatPressure(s.GetConfortPressure()) + u")";
    SetDlgItemText(10525, ramp);
    const unsigned counts[] = {s.GetNombrePauseSncObs(),     s.GetNombrePauseSncCent(),  s.GetNombreHypopneeSncObs(),
                               s.GetNombreHypopneeSncCent(), s.GetNombreRonflementSnc(), s.GetNombreRunSnc()};
    // The counts go to consecutive controls from 10527, so the array's order is the order of the
    // ids: counts[2] lands in 10529. A new count needs both the next id and a higher loop bound.
    for (int i = 0; i < 6; ++i) SetDlgItemText(10527 + i, CString::Formatted(u"%d", static_cast<int>(counts[i])));
    FillSettings();
    return TRUE;
}

// Both modes share the same controls. The automatic mode keeps the captions OnInitDialog gave them
// and only fills in values. The fixed mode hides two caption and value pairs and gives the other
// three new captions, so that 10518, for example, holds the fixed pressure instead of the minimum.
void COspreySessionDlg::FillSettings() {
    const COspreySession& s = m_session;
    const COspreySettings& settings = s.GetSessionSettings();
    if (settings.GetModeOsprey() != 0) {
        SetDlgItemText(10518, settings.FormatPressure(s.GetPressionMini()));
        SetDlgItemText(10521, settings.FormatPressure(s.GetPressionMaxi()));
        SetDlgItemText(10522, settings.FormatPressure(s.GetPressionMaxCmdPause()));
        // Bit 3 here and bit 5 on the next line are the same tests the session display makes in
        // SettingsLines; change them together or the two screens will disagree.
        SetDlgItemText(10523, LoadText((s.GetEnableDisableFlag() & 0x08) != 0 ? 2347 : 2346));
        SetDlgItemText(10524, LoadText((s.GetFonctionOsprey() & 0x20) != 0 ? 2170 : 2171));
        return;
    }
    Hide({10514, 10522, 10516, 10524});
    SetDlgItemText(10512, LoadText(2497));
    SetDlgItemText(10518, settings.FormatPressure(s.GetPressionCPAP()));
    SetDlgItemText(10513, LoadText(2669));
    SetDlgItemText(10521, settings.FormatPressure(s.GetPressionCPAPPatient()));
    SetDlgItemText(10515, LoadText(2340));
    SetDlgItemText(10523, LoadText(settings.IsPressureAlter() ? 2060 : 2341));
}

// Computes the bars from the session and draws each chart in turn. The bars stay in named locals
// because the chart table holds pointers to them, so they must outlive the drawing loop.
void COspreySessionDlg::OnPaint() {
    CPaintDC dc(this);
    const COspreySession& s = m_session;
    const COspreySettings& settings = s.GetSessionSettings();
    CFont* old = dc.SelectObject(&m_fontTitle);
    // Measured with the title font selected, so h is that font's line height and not the small
    // font's.
    const int h = static_cast<int>(dc.GetTextExtent(CString(u" 000")).cy);
    // The limits of the session's own settings.
    const int lower = settings.GetLimMiniPressure();
    const int upper = settings.GetLimMaxiPressure();
    const modkit::HistogramBars pressures = CDisplaySessionView::PressureBars(s, lower, upper);
    const modkit::HistogramBars leaks = CDisplaySessionView::LeakBars(s);
    const modkit::HistogramBars hourly = CDisplaySessionView::HourlyPressureBars(s, upper);
    const CString cmH2O = LoadText(2477);
    using modkit::detail::Chart;
    const Chart charts[] = {
        {10503, &pressures, LoadText(2518), LoadText(2511) + u" (" + cmH2O + u")",
         CDisplaySessionView::kPressureLowLabel, CDisplaySessionView::kPressureHighLabel},
        {10502, &leaks, LoadText(2642) + u" (" + LoadText(2680) + u")", LoadText(2472)},
        {10501, &hourly, LoadText(2519) + u" (" + cmH2O + u")", LoadText(2472)},
    };
    dc.SetBkMode(TRANSPARENT);
    for (const Chart& c : charts) modkit::detail::DrawChartInBox(dc, *this, c, &m_fontSmall, &m_fontTitle, h);
    // The previous font goes back before dc is destroyed, so m_fontTitle is no longer selected
    // when the paint context ends.
    dc.SelectObject(old);
}

}  // namespace osprey
