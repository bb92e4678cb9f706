/*
 * Shows one session in a modal dialog that is filled once and then only painted. The constructor
 * copies the session and makes two fonts; OnInitDialog makes the third from one of the dialog's
 * controls, sets the captions and writes the values through SetValueText; OnPaint draws the charts
 * from the same copy each time the window needs it.
 */
#include "modules/bilevel/screens/CBilevelSessionDlg.h"

#include "common/base/CommonLibrary.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/screens/BilevelSessionDetail.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "plover/model/DeviceType.h"

namespace bilevel {

namespace {

bool IsBackupModel(const CBilevelSession& s) {
    return s.GetSessionSettings().GetDeviceType() == MORVANE_MAPLEST;
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(CBilevelSessionDlg, "CBilevelSessionDlg", CNTRDialog)

CBilevelSessionDlg::CBilevelSessionDlg(const CBilevelSession& session, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_session(session) {
    modkit::detail::MakeArialFont(m_fontCaption, -12, FW_BOLD);
    modkit::detail::MakeArialFont(m_fontSmall, -8, FW_NORMAL);
}

// SetFont does not hand a font over to its control, so the value font has to outlive the controls
// that use it. In ShowModal it does: DoModal has returned before the dialog object goes.
CBilevelSessionDlg::~CBilevelSessionDlg() {
    m_fontCaption.DeleteObject();
    m_fontValue.DeleteObject();
    m_fontSmall.DeleteObject();
}

INT_PTR CBilevelSessionDlg::ShowModal(const CBilevelSession& session, CWnd* parent) {
    CBilevelSessionDlg dialog(session, parent);
    return dialog.DoModal();
}

// The test for no usage also keeps the division from dividing by zero. Example: 12 events over 8
// hours give "12 [1.5]".
CString CBilevelSessionDlg::CountAndIndex(unsigned count, const CMyOleDateTimeSpan& usage) {
    const double hours = modkit::UsageHours(usage);
    if (hours <= 0) return CString::Formatted(u"%d [0.0]", static_cast<int>(count));
    return CString::Formatted(u"%d [%.01f]", static_cast<int>(count), count / hours);
}

void CBilevelSessionDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Control(dx, 5035, m_dateCtrl);
}

// A control the template lacks, or a value font not made yet, leaves the text set without a font
// change.
void CBilevelSessionDlg::SetValueText(int id, const CString& text) {
    SetDlgItemText(id, text);
    if (CWnd* c = GetDlgItem(id); c && m_fontValue.GetSafeHandle()) c->SetFont(&m_fontValue);
}

BOOL CBilevelSessionDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // Without its pictures the button keeps its caption.
    if (m_btnOK.LoadButImage(GetGraphicsHINSTANCE(), 6165, 0, 6166, 0)) m_btnOK.SubclassDlgItem(IDOK, this);
    // Has to come before the first SetValueText, which skips the font while there is none. It
    // needs the dialog's controls to exist, so the constructor is too early for it.
    modkit::detail::MakeBoldFontOf(*this, 5035, m_fontValue);

    const struct {
        int control;
        int text;
    } labels[] = {{10608, 2491}, {10609, 2493}, {10610, 2432}, {10611, 2260}, {10612, 2852},
                  {9079, 2138},  {9080, 2655},  {10614, 2342}, {10615, 2036}, {10617, 2039},
                  {10499, 2641}, {10621, 2495}, {10622, 2571}, {9065, 2650},  {9066, 2649},
                  {9067, 2654},  {9069, 2651},  {9073, 2631},  {9075, 2633},  {9077, 2655}};
    for (const auto& l : labels) SetDlgItemTextIDS(l.control, l.text);
    const CBilevelSession& s = m_session;
    SetValueText(10495, LoadText(2504) + CString::Formatted(u" %d", static_cast<int>(s.GetNumber())));
    SetValueText(10497, LoadText(2423));
    SetValueText(10500, LoadText(2646));
    modkit::detail::HideControls(*this, {10616, 10528, 10618, 10530, 10619, 10532, 10620, 10531});

    SetValueText(5035, s.GetDateTime().FormatDateTime());
    SetValueText(5037, modkit::FormatTwoDigitHours(s.GetGlobalDuration()));
    SetValueText(5038, modkit::FormatTwoDigitHours(s.GetUsingDuration()));
    // A count of minutes, split for display: 135 is shown as "02h15".
    const int maskOff = static_cast<int>(s.GetTempsEnInfo01());
    SetValueText(10566, CString::Formatted(u"%02dh%02d", maskOff / 60, maskOff % 60));
    // The whole count: an hour and more in ramp keeps its minutes.
    SetValueText(5039, CString::Formatted(u"%d min", static_cast<int>(s.GetTimeInRampe())));
    SetValueText(9083, modkit::detail::MeanRateText(s));
    SetValueText(9084, modkit::detail::MeanIEText(s));
    SetValueText(10520, modkit::detail::MeanLeakText(s));
    SetValueText(10517, modkit::detail::ModeLineText(s));
    modkit::detail::FillBilevelSettingsColumn(*this, s, IsBackupModel(s));

    CString ramp = CString::Formatted(u"%d min [%s: %d min]", int{s.GetRampDuration()}, LoadText(2513).GetString(),
                                      int{s.GetMaxRampTime()});
    // The comfort pressure is added only when the session has a ramp; with a ramp of 0 the line
    // ends at the bracket.
    if (s.GetRampDuration() != 0) ramp += u"(" + s.GetSessionSettings().FormatPressure(s.GetConfortPressure()) + u")";
    SetValueText(10525, ramp);
    // Obstructive and central events are summed before the division, so the index covers both
    // kinds: 3 and 5 over 4 hours give "8 [2.0]".
    SetValueText(10527, CountAndIndex(s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent(), s.GetUsingDuration()));
    SetValueText(10529,
                 CountAndIndex(s.GetNombreHypopneeSncObs() + s.GetNombreHypopneeSncCent(), s.GetUsingDuration()));
    return TRUE;
}

void CBilevelSessionDlg::OnPaint() {
    CPaintDC dc(this);
    CFont* old = dc.SelectObject(&m_fontCaption);
    // Measured with the caption font already selected, as the height depends on it. Only the
    // height is used, so the sample's digits do not matter.
    const int h = static_cast<int>(dc.GetTextExtent(CString(u" 000")).cy);
    modkit::detail::DrawBilevelCharts(dc, *this, m_session, IsBackupModel(m_session), {}, &m_fontSmall, &m_fontCaption,
                                      h);
    // The caption font is a member that outlives this paint, so the context gets its former font
    // back before it is released.
    dc.SelectObject(old);
}

}  // namespace bilevel
