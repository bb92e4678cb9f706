/*
 * Shows one session's figures, settings and charts in a dialog. OnInitDialog writes the fixed
 * captions and then the values, nearly all through SetValueText, and leaves the settings column to
 * FillSettings. The compliance option read there decides what EventCount counts, and EventIndex
 * divides that count by the hours of use. OnPaint draws the charts from the same session copy at
 * each repaint, so nothing drawn has to be kept.
 */
#include "modules/petrel/screens/CTernBilSessionDlg.h"

#include "common/base/CDM.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/screens/BilevelSessionDetail.h"
#include "platform/ui/CDC.h"
#include "plover/model/DeviceType.h"

namespace petrel {

namespace {

// Days are folded into the hours, since the span gives hours and days apart: 1 day, 2 hours and 5
// minutes reads "26 h 05".
CString HoursMinutes(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%d h %02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                              static_cast<int>(span.GetMinutes()));
}

}  // namespace

IMPLEMENT_DYNAMIC_NAMED(CTernBilSessionDlg, "CTernBilSessionDlg", CNTRDialog)

CTernBilSessionDlg::CTernBilSessionDlg(const CTernBilSession& session, CWnd* parent)
    : CNTRDialog(kTemplate, parent),
      m_Session(session),
      m_Grey(BASIC_COLOR(11), COLORSPACE(2)),
      m_Blue(BASIC_COLOR(14), COLORSPACE(2)) {
    // The chart fonts are made here and kept as members, so they are ready at the first OnPaint
    // and are not made again at each one.
    modkit::detail::MakeArialFont(m_CaptionFont, -12, FW_BOLD);
    modkit::detail::MakeArialFont(m_ChartFont, -8, FW_NORMAL);
    // Both handlers end the dialog with their own command id, so DoModal returns 10041 or 10042
    // and the caller can tell them from OK and Cancel.
    MapCommand(kPrevious, &CTernBilSessionDlg::OnPrevious);
    MapCommand(kNext, &CTernBilSessionDlg::OnNext);
}

CTernBilSessionDlg::~CTernBilSessionDlg() = default;

// An action other than 1 or 0 counts nothing, which makes the index 0 as well.
UINT CTernBilSessionDlg::EventCount(const CTernBilSession& s, int action) {
    if (action == 1)
        return s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent() + s.GetNombreHypopneeSncObs() +
               s.GetNombreHypopneeSncCent();
    if (action == 0) return s.GetAHNumber_HR();
    return 0;
}

double CTernBilSessionDlg::EventIndex(const CTernBilSession& s, int action) {
    // The hours of use with their part hour: whole days would make every night's index 0.
    const double hours = s.GetUsingDuration().GetTotalMinutes() / 60.0;
    // A session without use gives 0 instead of a division by zero. With 12 events in 450 minutes,
    // the hours are 7.5 and the index 1.6.
    return hours != 0 ? EventCount(s, action) / hours : 0.0;
}

void CTernBilSessionDlg::SetValueText(int id, const CString& text) {
    SetDlgItemText(id, text);
    // The font is set only once m_ValueFont exists; a call made before that changes the text
    // alone. The control does not own the font, so it must live as long as the dialog.
    if (CWnd* c = GetDlgItem(id); c && m_ValueFont.GetSafeHandle()) c->SetFont(&m_ValueFont);
}

BOOL CTernBilSessionDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    modkit::detail::LoadButtons(*this, m_OkButton, m_PreviousButton, m_NextButton);
    // Read once, so that the label, the count and the index below all follow the same option.
    const int action = modkit::ReadComplianceCriteria().actionTypeVisuRampe;
    // Must come before the first SetValueText, or the values written until then would keep the
    // template's font.
    modkit::detail::MakeBoldFontOf(*this, 5035, m_ValueFont);
    m_DateLabel.SubclassDlgItem(5035, this);
    m_EventsCaption.SubclassDlgItem(10500, this);
    m_RampTypeLabel.SubclassDlgItem(10642, this);

    const struct {
        int control;
        int text;
    } captions[] = {{10608, 2491}, {10609, 2493}, {10610, 2432}, {10611, 2260}, {10612, 2852}, {9086, 2656},
                    {9079, 2138},  {9080, 2655},  {10614, 2342}, {10692, 2480}, {10693, 2479}, {10615, 2044},
                    {10499, 2641}, {10621, 2495}, {10622, 2571}, {9067, 2654},  {9065, 2650},  {9066, 2649},
                    {9073, 2631},  {9075, 2633},  {9069, 2651},  {9077, 2655},  {9081, 2720}};
    for (const auto& c : captions) SetDlgItemTextIDS(c.control, c.text);
    SetValueText(10497, LoadText(2423));
    SetValueText(10500, LoadText(2646));
    // The label names the way of counting; any action but 1 and 0 gets the same text as control
    // 10500.
    SetValueText(10642, LoadText(action == 1 ? 2820 : action == 0 ? 2821 : 2646));
    modkit::detail::HideControls(*this, {10617, 10529, 10528, 10618, 10530, 10619, 10532, 10620, 10531});

    const CTernBilSession& s = m_Session;
    const CTernBilSettings& settings = s.GetSessionSettings();
    SetValueText(10495, LoadText(2504) + CString::Formatted(u" %d", static_cast<int>(s.GetNumber())));
    SetValueText(5035, s.GetDateTime().Format(2352u));
    SetValueText(5037, HoursMinutes(s.GetGlobalDuration()));
    // A plain number of minutes, not a span, so it is split here: 75 reads "1 h 15".
    const int maskOff = static_cast<int>(s.GetTempsEnInfo01());
    SetValueText(10566, CString::Formatted(u"%d h %02d", maskOff / 60, maskOff % 60));
    SetValueText(5038, HoursMinutes(s.GetUsingDuration()));
    SetValueText(5039, CString::Formatted(u"%d min", static_cast<int>(s.GetTimeInRampe())));
    SetValueText(9087, CString::Formatted(u"%d min", static_cast<int>(s.GetTimeWithoutCycle())));
    SetValueText(9083, modkit::detail::MeanRateText(s));
    SetValueText(9084, modkit::detail::MeanIEText(s));
    SetValueText(10520, modkit::detail::MeanLeakText(s));
    SetValueText(10517, modkit::detail::ModeLineText(s));
    CString text;
    // One line from three figures: the ramp's duration, its maximum in square brackets and the
    // comfort pressure in round ones.
    SetValueText(10525, CString::Formatted(u"%d min [%s: %d min]", s.GetRampDuration(), LoadText(2513).GetString(),
                                           s.GetMaxRampTime()) +
                            u"(" + settings.FormatPressure(s.GetConfortPressure()) + u")");
    settings.GetCalibString(text);
    SetValueText(9082, text);
    SetValueText(10527, CString::Formatted(u"%d", static_cast<int>(EventCount(s, action))));
    SetValueText(10616, CString::Formatted(u"%.01f", EventIndex(s, action)));
    FillSettings();
    return TRUE;
}

void CTernBilSessionDlg::FillSettings() {
    modkit::detail::FillBilevelSettingsColumn(*this, m_Session,
                                              m_Session.GetSessionSettings().GetDeviceType() == SOMNIVALE_MAPLEST);
}

void CTernBilSessionDlg::OnPaint() {
    CPaintDC dc(this);
    // Selected before the measuring below, because GetTextExtent uses the font that is in the
    // context; h is the line height the charts get.
    CFont* old = dc.SelectObject(&m_CaptionFont);
    const int h = dc.GetTextExtent(CString(u" 000")).cy;
    const DeviceType type = m_Session.GetSessionSettings().GetDeviceType();
    // Spontaneous cycles up to 100 %, the hourly rate's bars above 30 labelled.
    modkit::detail::DrawBilevelCharts(dc, *this, m_Session, type == MORVANE_MAPLEST || type == SOMNIVALE_MAPLEST,
                                      {100, 30}, &m_ChartFont, &m_CaptionFont, h);
    dc.SelectObject(old);
}

}  // namespace petrel
