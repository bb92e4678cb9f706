/*
 * Shows one session in a dialog that works on its own copy, so the caller's object need not
 * outlive the constructor call. The constructor loads the label texts, OnInitDialog fills the
 * controls once the window exists, and OnCtlColor colours them at each repaint. The previous and
 * next buttons close the dialog with their own ids as its result, which tells the opener where to
 * go.
 */
#include "modules/shrike/screens/CTernStdSessionDlg.h"

#include "common/base/CommonLibrary.h"
#include "platform/ui/CDC.h"

namespace shrike {

IMPLEMENT_DYNAMIC_NAMED(CTernStdSessionDlg, "CTernStdSessionDlg", CDialog)

namespace {

constexpr UINT IDS_SESSION = 2504;
constexpr UINT IDS_CMH2O = 2477;
// The labels, in the order of their controls.
constexpr struct {
    int control;
    UINT text;
} kLabels[] = {
    {5054, IDS_SESSION},
    {5053, 2617},  // "Date - Time"
    {5055, 2493},  // "Duration"
    {5056, 2432},  // "Usage time"
    {5057, 2852},  // "Time in ramp"
    // The set pressure, not the patient's.
    {5058, 2497},  // "Prescribed pressure"
    {5059, 2335},  // "Average pressure"
};

}  // namespace

CTernStdSessionDlg::CTernStdSessionDlg(const CTernStdSession& session, CWnd* parent)
    : CDialog(kTemplate, parent),
      m_Session(session),
      m_LabelColor(static_cast<BASIC_COLOR>(11), static_cast<COLORSPACE>(2)),
      m_ValueColor(static_cast<BASIC_COLOR>(14), static_cast<COLORSPACE>(2)) {
    // `m_Labels` and `kLabels` run in parallel, so both must keep the same seven entries in the
    // same order; entry 0 also heads the title.
    for (std::size_t i = 0; i < m_Labels.size(); ++i) m_Labels[i] = LoadText(kLabels[i].text);
    MapCommand(kPrevious, &CTernStdSessionDlg::OnPrevious);
    MapCommand(kNext, &CTernStdSessionDlg::OnNext);
}

CTernStdSessionDlg::~CTernStdSessionDlg() = default;

CString CTernStdSessionDlg::FormatHours(const CMyOleDateTimeSpan& span) {
    CString text;
    // Seconds are dropped: 1 day 2 h 5 min 40 s gives "26 h 05".
    text.Format(u"%d h %02d", span.GetDays() * 24 + span.GetHours(), span.GetMinutes());
    return text;
}

BOOL CTernStdSessionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const platform::ResourceModule* graphics = GetGraphicsHINSTANCE();
    // The rows hold references, so the loop below loads pictures into the member buttons, which
    // live as long as the dialog.
    const struct {
        MyButton& button;
        int id;
        UINT normal;
        UINT focus;
    } buttons[] = {
        {m_OkButton, IDOK, 6165, 6166}, {m_PreviousButton, kPrevious, 6399, 6398}, {m_NextButton, kNext, 6401, 6400}};
    // Without its pictures a button keeps its caption.
    for (const auto& b : buttons)
        if (b.button.LoadButImage(graphics, b.normal, 0, b.focus, 0)) b.button.SubclassDlgItem(b.id, this);

    // Derived from the dialog's own font, so face and size match; this needs the window that the
    // base call has set up. If either step fails, `m_BoldFont` stays empty and the texts keep
    // their normal weight.
    if (CFont* font = GetFont()) {
        LOGFONT lf{};
        if (font->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            m_BoldFont.CreateFontIndirect(&lf);
        }
    }
    for (std::size_t i = 0; i < m_Labels.size(); ++i) SetDlgItemText(kLabels[i].control, m_Labels[i]);
    const CTernStdSession& s = m_Session;
    CString title;
    title.Format(u"%s %d", static_cast<const char16_t*>(m_Labels[0]), static_cast<int>(s.GetNumber()));
    SetDlgItemText(kTitle, title);
    SetDlgItemText(5035, s.GetDateTime().FormatDateTime());
    SetDlgItemText(5037, FormatHours(s.GetGlobalDuration()));
    SetDlgItemText(5038, FormatHours(s.GetUsingDuration()));
    CString ramp;
    ramp.Format(u"%d min", s.GetRampDuration().GetMinutes());
    SetDlgItemText(5039, ramp);
    const CString unit = LoadText(IDS_CMH2O);
    CString pressure;
    // Pressures are stored in tenths: 85 shows as 8.5. Dividing by 10.0 keeps the decimal.
    pressure.Format(u"%.1f %s", s.GetPressure() / 10.0, static_cast<const char16_t*>(unit));
    SetDlgItemText(5040, pressure);
    pressure.Format(u"%.1f %s", s.GetMeanPressure() / 10.0, static_cast<const char16_t*>(unit));
    SetDlgItemText(5042, pressure);
    if (m_BoldFont.GetSafeHandle()) {
        const auto bold = [this](int id) {
            // An id that the template lacks is passed over.
            if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_BoldFont);
        };
        bold(kTitle);
        bold(5054);
        for (int id : kValueControls) bold(id);
    }
    return TRUE;
}

HBRUSH CTernStdSessionDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    (void)ctlColor;
    const CColor grey(static_cast<BASIC_COLOR>(9), static_cast<COLORSPACE>(2));
    // Made at the first call and kept as a member: the returned handle is used after this method
    // ends, so a local brush would be gone too soon.
    if (!m_Background.GetSafeHandle()) m_Background.CreateSolidBrush(grey.GetCOLORREF());
    // Text is drawn on its own background colour, which must match the brush or boxes would show
    // behind the letters.
    dc->SetBkColor(grey.GetCOLORREF());
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    const bool value = (id >= 5035 && id <= 5040) || id == 5042;
    // Static controls without an id of their own report -1 or 0xFFFF and take the label colour, as
    // does a null window, read as 0. Other ids keep the text colour the DC came with.
    if (value)
        dc->SetTextColor(m_ValueColor.GetCOLORREF());
    else if (id <= 0 || id == 0xFFFF)
        dc->SetTextColor(m_LabelColor.GetCOLORREF());
    return static_cast<HBRUSH>(m_Background);
}

}  // namespace shrike
