/*
 * Shows a freshly read set of PDF options and saves it on OK. The constructor turns the options
 * into values the controls can hold, DoDataExchange moves these between members and controls, and
 * OnOK builds a changed copy of the options. That copy has to pass the security change and be
 * written before it replaces the dialog's options and the library's. A refusal or a failed write
 * therefore leaves both as they were and the dialog open.
 */
#include "common/reports/CDlgPDFOptions.h"

#include <string>

#include "platform/ui/CDataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

namespace {

// Numbers in the string table; the wording is fetched only when a control or message box needs it.
constexpr UINT IDS_OK = 2528;
constexpr UINT IDS_CANCEL = 2464;
constexpr UINT IDS_PDF_OPTIONS = 2252;
constexpr UINT IDS_SECURITY = 2255;
constexpr UINT IDS_ENABLE_ENCRYPTION = 2256;
constexpr UINT IDS_CONFIRM = 2257;
constexpr UINT IDS_PASSWORD = 2552;
constexpr UINT IDS_OLD_PASSWORD = 2687;
constexpr UINT IDS_INVALID_PASSWORD = 2681;
constexpr UINT IDS_ENTER_OLD_PASSWORD = 2682;
constexpr UINT IDS_SECURITY_NOT_FOUND = 2683;
constexpr UINT IDS_DISABLE_PROTECTION = 2684;
constexpr UINT IDS_OPTIONS_SAVED = 2686;
constexpr UINT IDS_CANNOT_SAVE = 2690;
constexpr UINT IDS_CANNOT_RESTORE = 2691;
constexpr UINT IDS_DEFAULT_PASSWORD_USED = 2692;
constexpr UINT IDS_OPTIONS_NOT_FOUND = 2693;

// The controls' texts by number.
const std::pair<int, UINT> kTexts[] = {
    {CDlgPDFOptions::IDC_PRINT_GROUP, 2834},
    {CDlgPDFOptions::IDC_AVOID_PAGE_BREAK, 2842},
    {CDlgPDFOptions::IDC_DISPLAY_AFTER_SAVING, 2833},
    {CDlgPDFOptions::IDC_NIGHT_CALENDAR_BW, 2784},
    {CDlgPDFOptions::IDC_ZOOM_LABEL, 2837},
    {CDlgPDFOptions::IDC_ZOOM_ACTUAL, 2838},
    {CDlgPDFOptions::IDC_ZOOM_FIT_PAGE, 2839},
    {CDlgPDFOptions::IDC_ZOOM_FIT_WIDTH, 2840},
    {CDlgPDFOptions::IDC_WAVEFORM_GROUP, 2841},
    {CDlgPDFOptions::IDC_ORIENTATION_LABEL, 2825},
    {CDlgPDFOptions::IDC_PORTRAIT, 2826},
    {CDlgPDFOptions::IDC_LANDSCAPE, 2827},
    {CDlgPDFOptions::IDC_SCALE_LABEL, 2828},
    {CDlgPDFOptions::IDC_HOURS_LABEL, 2835},
    {CDlgPDFOptions::IDC_MINUTES_LABEL, 2836},
    {CDlgPDFOptions::IDC_ONLY_WAVEFORM, 2843},
    {CDlgPDFOptions::IDC_SECURITY_GROUP, IDS_SECURITY},
    {CDlgPDFOptions::IDC_ENCRYPT, IDS_ENABLE_ENCRYPTION},
    {CDlgPDFOptions::IDC_OLD_PASSWORD_LABEL, IDS_OLD_PASSWORD},
    {CDlgPDFOptions::IDC_PASSWORD_LABEL, IDS_PASSWORD},
    {CDlgPDFOptions::IDC_CONFIRM_LABEL, IDS_CONFIRM},
    {IDOK, IDS_OK},
    {IDCANCEL, IDS_CANCEL},
};

// In dialog units of MS Shell Dlg 8; the texts come from the string table when it opens.
constexpr const char* kTemplate = R"(DIALOGEX 0, 0, 260, 282
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "", 1001, 7, 7, 246, 88
    AUTOCHECKBOX    "", 1002, 14, 19, 232, 10
    AUTOCHECKBOX    "", 1003, 14, 31, 232, 10
    AUTOCHECKBOX    "", 1004, 14, 43, 232, 10
    LTEXT           "", 1005, 14, 58, 232, 8
    AUTORADIOBUTTON "", 1006, 20, 72, 66, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "", 1007, 90, 72, 72, 10
    AUTORADIOBUTTON "", 1008, 166, 72, 80, 10
    GROUPBOX        "", 1009, 7, 99, 246, 78
    LTEXT           "", 1010, 14, 113, 62, 8
    AUTORADIOBUTTON "", 1011, 80, 112, 72, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "", 1012, 156, 112, 80, 10
    LTEXT           "", 1013, 14, 129, 62, 8
    EDITTEXT        1014, 80, 127, 30, 12, ES_NUMBER | WS_GROUP
    LTEXT           "", 1015, 114, 129, 132, 8
    EDITTEXT        1016, 80, 143, 30, 12, ES_NUMBER
    LTEXT           "", 1017, 114, 145, 132, 8
    AUTOCHECKBOX    "", 1018, 14, 160, 232, 10
    GROUPBOX        "", 1019, 7, 181, 246, 74
    AUTOCHECKBOX    "", 1020, 14, 193, 232, 10
    LTEXT           "", 1021, 14, 209, 80, 8
    EDITTEXT        1022, 100, 207, 146, 12, ES_PASSWORD | ES_AUTOHSCROLL
    LTEXT           "", 1023, 14, 225, 80, 8
    EDITTEXT        1024, 100, 223, 146, 12, ES_PASSWORD | ES_AUTOHSCROLL
    LTEXT           "", 1025, 14, 241, 80, 8
    EDITTEXT        1026, 100, 239, 146, 12, ES_PASSWORD | ES_AUTOHSCROLL
    DEFPUSHBUTTON   "", IDOK, 146, 262, 50, 14
    PUSHBUTTON      "", IDCANCEL, 203, 262, 50, 14
END
)";

}  // namespace

// The options are read again from the library's file, so the library's own object stays untouched
// until OK has written.
CDlgPDFOptions::CDlgPDFOptions(CWnd* parent) : CDialog(), m_options(GetPDFOptions().GetFile()) {
    m_pParentWnd = parent;
    if (auto t = platform::ui::DialogTemplate::Parse(kTemplate)) SetTemplate(*t);
    // The option and the check box have opposite senses: PageBreak 0 shows as ticked. OnOK turns
    // it round again.
    m_avoidPageBreak = m_options.PageBreak == 0 ? 1 : 0;
    m_display = m_options.DISPLAY_AS == 1 ? 1 : 0;
    m_nightCalendarBW = m_options.NC_BW == 1 ? 1 : 0;
    // A value outside the three choices falls back to the first, so that one radio button is
    // always selected at the start.
    m_zoom = m_options.ZOOM >= 0 && m_options.ZOOM <= 2 ? m_options.ZOOM : 0;
    m_orientation = m_options.WF_ORIENT == 1 ? 1 : 0;
    // Taken over as read; the limits for both numbers stand in DoDataExchange.
    m_hours = m_options.WF_SCALE;
    m_minutes = m_options.FL_SCALE;
    m_onlyWaveform = m_options.ONLY_WF == 1 ? 1 : 0;
    m_encrypt = m_options.ENCRYPT == 1 ? 1 : 0;
}

BOOL CDlgPDFOptions::OnInitDialog() {
    SetWindowText(LoadText(IDS_PDF_OPTIONS));
    for (const auto& [id, text] : kTexts) SetDlgItemText(id, LoadText(text));
    // The base class runs the first data exchange, which puts the members into the controls.
    const BOOL result = CDialog::OnInitDialog();
    // What could not be read was written back with its defaults when the options were read, by
    // the library at its start or by this dialog; the user hears of it once.
    CPDFOptions& library = GetPDFOptions();
    // Both objects are asked because the library may have met the problem first and already
    // restored the file, in which case the fresh read finds nothing wrong. A missing file is
    // reported alone, without the password message.
    if (!library.FileWasFound() || !m_options.FileWasFound())
        AfxMessageBox(IDS_OPTIONS_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
    else if (!library.PasswordWasFound() || !m_options.PasswordWasFound())
        AfxMessageBox(IDS_SECURITY_NOT_FOUND, MB_OK | MB_ICONWARNING);
    // Outside the chain above, since a failed restoration is told in addition to what was missing.
    if (library.RewriteFailed() || m_options.RewriteFailed()) AfxMessageBox(IDS_CANNOT_RESTORE, MB_OK | MB_ICONERROR);
    // Acknowledged only after the questions above. m_options is included because OnOK assigns a
    // copy of it to the library's options.
    library.AcknowledgeReadProblems();
    m_options.AcknowledgeReadProblems();
    return result;
}

void CDlgPDFOptions::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_AVOID_PAGE_BREAK, m_avoidPageBreak);
    DDX_Check(dx, IDC_DISPLAY_AFTER_SAVING, m_display);
    DDX_Check(dx, IDC_NIGHT_CALENDAR_BW, m_nightCalendarBW);
    // The radio exchange takes the first button of a group and yields a zero-based index, or -1
    // when none is chosen. It depends on the WS_GROUP styles and the button order in the template.
    DDX_Radio(dx, IDC_ZOOM_ACTUAL, m_zoom);
    DDX_Radio(dx, IDC_PORTRAIT, m_orientation);
    DDX_Text(dx, IDC_HOURS, m_hours);
    // The check must directly follow the exchange of its own field, so that a failure returns the
    // focus to that field.
    DDV_MinMaxInt(dx, m_hours, 1, 168);  // pages are cut by it: never 0
    DDX_Text(dx, IDC_MINUTES, m_minutes);
    // Zero is allowed here, unlike for the hours.
    DDV_MinMaxInt(dx, m_minutes, 0, 1440);
    DDX_Check(dx, IDC_ONLY_WAVEFORM, m_onlyWaveform);
    DDX_Check(dx, IDC_ENCRYPT, m_encrypt);
    DDX_Text(dx, IDC_OLD_PASSWORD, m_oldPassword);
    DDX_Text(dx, IDC_PASSWORD, m_password);
    DDX_Text(dx, IDC_CONFIRM, m_confirm);
}

void CDlgPDFOptions::OnOK() {
    // Fails when a number is out of range; the dialog then stays open with nothing changed.
    if (!UpdateData(TRUE)) return;
    // All changes go into a copy, so each early return below leaves m_options as it was.
    CPDFOptions next = m_options;
    next.PageBreak = m_avoidPageBreak ? 0 : 1;
    next.DISPLAY_AS = m_display;
    next.NC_BW = m_nightCalendarBW;
    // The exchange gives -1 when no button is selected; that is stored as the first choice.
    next.ZOOM = m_zoom < 0 ? 0 : m_zoom;
    next.WF_ORIENT = m_orientation < 0 ? 0 : m_orientation;
    next.WF_SCALE = m_hours;
    next.FL_SCALE = m_minutes;
    next.ONLY_WF = m_onlyWaveform;

    // Members and fields are emptied together, as the next data exchange would otherwise bring the
    // passwords back from the fields.
    auto clearPasswords = [this] {
        m_oldPassword.Empty();
        m_password.Empty();
        m_confirm.Empty();
        for (int id : {IDC_OLD_PASSWORD, IDC_PASSWORD, IDC_CONFIRM}) SetDlgItemText(id, u"");
    };
    const bool encrypt = m_encrypt != 0;
    // Typing only the old password is no change. With encryption already on, a new password or its
    // confirmation is enough to count as one.
    const bool securityChanged = encrypt != (m_options.ENCRYPT == 1) || !m_password.IsEmpty() || !m_confirm.IsEmpty();
    if (securityChanged) {
        // The old password is asked for only when one is stored.
        if (m_oldPassword.IsEmpty() && !m_options.GetPassword().IsEmpty()) {
            AfxMessageBox(IDS_ENTER_OLD_PASSWORD, MB_OK | MB_ICONINFORMATION);
            GotoDlgCtrl(GetDlgItem(IDC_OLD_PASSWORD));
            return;
        }
        // Declining ends the whole OK, not just the security part; what was typed stays in the
        // fields.
        if (!encrypt && m_options.ENCRYPT == 1 &&
            AfxMessageBox(IDS_DISABLE_PROTECTION, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
        // Works on the copy, so an accepted change takes effect only if the writing below
        // succeeds.
        switch (next.ChangeSecurity(encrypt, m_oldPassword, m_password, m_confirm)) {
            case CPDFOptions::SecurityChange::Refused:
                AfxMessageBox(IDS_INVALID_PASSWORD, MB_OK | MB_ICONERROR);
                clearPasswords();
                GotoDlgCtrl(GetDlgItem(IDC_OLD_PASSWORD));
                return;
            // Not a refusal: the user is told, and the saving goes on.
            case CPDFOptions::SecurityChange::AppliedWithDefaultPassword:
                AfxMessageBox(IDS_DEFAULT_PASSWORD_USED, MB_OK | MB_ICONINFORMATION);
                break;
            case CPDFOptions::SecurityChange::None:
            case CPDFOptions::SecurityChange::Applied:
                break;
        }
    }
    // Emptied before the write, so after a failed write the passwords have to be typed again.
    clearPasswords();
    if (!next.Write()) {
        AfxMessageBox(IDS_CANNOT_SAVE, MB_OK | MB_ICONERROR);
        return;
    }
    // Only now that the file holds the new options do the dialog and the library take them over,
    // so all three agree.
    m_options = next;
    GetPDFOptions() = next;
    AfxMessageBox(IDS_OPTIONS_SAVED, MB_OK | MB_ICONINFORMATION);
    // The data exchange has already run, so the dialog is closed directly and not through
    // CDialog::OnOK, which would repeat it.
    EndDialog(IDOK);
}
