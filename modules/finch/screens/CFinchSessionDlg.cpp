#include "modules/finch/screens/CFinchSessionDlg.h"

#include "common/base/CommonLibrary.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"

namespace finch {

IMPLEMENT_DYNAMIC_NAMED(CFinchSessionDlg, "CFinchSessionDlg", CDialog)

namespace {

// The texts, in the order of m_Texts: title, date label, then the labels 5055 to 5059.
constexpr UINT kTextIds[] = {
    2504,  // "Session"
    2617,  // "Date - Time"
    2493,  // "Duration"
    2432,  // "Usage time"
    2852,  // "Time in ramp"
    2669,  // "Patient pressure"
    2335,  // "Average pressure"
};

// "%02dh%02d" of whole hours (days × 24 + hours) and minutes.
CString FormatHours(const CMyOleDateTimeSpan& span) {
    CString text;
    text.Format(u"%02dh%02d", span.GetDays() * 24 + span.GetHours(), span.GetMinutes());
    return text;
}

// Whole minutes of the span (the half second rounding up): a ramp of 70 minutes is 70, not the 10
// past the hour.
int WholeMinutes(const CMyOleDateTimeSpan& span) {
    return static_cast<int>(span.GetTotalMinutes());
}

}  // namespace

CFinchSessionDlg::CFinchSessionDlg(const CFinchSession& session, CWnd* parent, CPAP_PRESSURE_UNIT unit)
    : CDialog(kTemplate, parent),
      m_Session(session),
      m_Unit(unit),
      m_LabelColor(static_cast<BASIC_COLOR>(11), static_cast<COLORSPACE>(2)),
      m_ValueColor(static_cast<BASIC_COLOR>(14), static_cast<COLORSPACE>(2)) {
    for (std::size_t i = 0; i < m_Texts.size(); ++i) m_Texts[i] = LoadText(kTextIds[i]);
}

CFinchSessionDlg::~CFinchSessionDlg() = default;

std::array<CString, 6> CFinchSessionDlg::ValueTexts() const {
    const CFinchSession& s = m_Session;
    CString ramp;
    ramp.Format(u"%d min", WholeMinutes(s.GetRampDuration()));
    return {s.GetDateTime().FormatDateTime(), FormatHours(s.GetGlobalDuration()), FormatHours(s.GetUsingDuration()),
            ramp,
            // In the analysis's unit, as the rest of the analysis shows them.
            plover::FormatPressure(m_Unit, s.GetPressure()), plover::FormatPressure(m_Unit, s.GetMeanPressure())};
}

void CFinchSessionDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kTitle, m_Texts[0]);
    DDX_Text(dx, kDateLabel, m_Texts[1]);
    for (std::size_t i = 2; i < m_Texts.size(); ++i) DDX_Text(dx, kFirstLabel + static_cast<int>(i) - 2, m_Texts[i]);
}

BOOL CFinchSessionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without its pictures the button keeps its caption.
    if (m_OkButton.LoadButImage(GetGraphicsHINSTANCE(), kOkPicture, 0, kOkFocusPicture, 0))
        m_OkButton.SubclassDlgItem(IDOK, this);

    const CWnd* date = GetDlgItem(kValueControls[0]);
    if (CFont* font = date ? date->GetFont() : GetFont()) {
        LOGFONT lf{};
        if (font->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            m_BoldFont.CreateFontIndirect(&lf);
        }
    }
    const std::array<CString, 6> values = ValueTexts();
    for (std::size_t i = 0; i < values.size(); ++i) SetDlgItemText(kValueControls[i], values[i]);
    if (m_BoldFont.GetSafeHandle()) {
        if (CWnd* title = GetDlgItem(kTitle)) title->SetFont(&m_BoldFont);
        for (int id : kValueControls)
            if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_BoldFont);
    }
    return TRUE;
}

HBRUSH CFinchSessionDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
    const CColor grey(static_cast<BASIC_COLOR>(9), static_cast<COLORSPACE>(2));
    if (!m_Background.GetSafeHandle()) m_Background.CreateSolidBrush(grey.GetCOLORREF());
    dc->SetBkColor(grey.GetCOLORREF());
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if ((id >= 5035 && id <= 5040) || id == 5042)
        dc->SetTextColor(m_ValueColor.GetCOLORREF());
    else if (id == -1 || id == 0xFFFF)
        dc->SetTextColor(m_LabelColor.GetCOLORREF());
    return static_cast<HBRUSH>(m_Background);
}

}  // namespace finch
