/*
 * Combines a day from the calendar with a typed hour and minute, or takes the PC's clock instead,
 * and leaves the result in m_DateTime. OnInitDialog seeds fields, calendar and clock line from the
 * preset and the PC time, and a timer keeps the clock line current. Typing is checked at each
 * change, and OnOK checks again because a warned value may still stand in the field. Each way out
 * passes through StopClock.
 */
#include "plover/dialogs/SetHourDlg.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(SetHourDlg, CNTRDialog)

namespace {

// The calendar sits inside its group box, clear of the box's caption and month buttons.
constexpr int kFrameSideInset = 5;
constexpr int kFrameTopBottomInset = 30;

// An empty text passes, which lets the user clear a field while typing; FieldValue tests for
// emptiness itself.
bool AllDigits(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// -1 for an empty text or one too long to be a field's value.
int FieldValue(const CString& text) {
    // At most four digits keeps the value within 9999, so the sum below cannot overflow. "07"
    // gives 0, then 0 * 10 + 7 = 7.
    if (text.IsEmpty() || text.GetLength() > 4 || !AllDigits(text)) return -1;
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) value = value * 10 + (text[i] - u'0');
    return value;
}

}  // namespace

SetHourDlg::SetHourDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_PREVIOUS_MONTH, &SetHourDlg::OnPreviousMonth);
    MapCommand(IDC_NEXT_MONTH, &SetHourDlg::OnNextMonth);
    MapCommand(IDC_PC_DATE_HOUR, &SetHourDlg::OnPCDateHour);
    MapControl(EN_CHANGE, IDC_HOUR, &SetHourDlg::OnHourChange);
    MapControl(EN_CHANGE, IDC_MINUTE, &SetHourDlg::OnMinuteChange);
}

SetHourDlg::~SetHourDlg() = default;

CMyOleDateTime SetHourDlg::CurrentPCTime() const {
    return CMyOleDateTime::GetTickCount();
}

void SetHourDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_HOUR, m_Hour);
    DDX_Text(dx, IDC_MINUTE, m_Minute);
}

BOOL SetHourDlg::OnInitDialog() {
    m_Hour.Format(u"%02d", m_DateTime.GetHour());
    m_Minute.Format(u"%02d", m_DateTime.GetMinute());
    // Gives CheckField a valid text to put back if the very first edit is not a digit.
    m_acceptedHour = m_Hour;
    m_acceptedMinute = m_Minute;
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_TIME_LABEL, static_cast<int>(plover::texts::IDS_TIME));
    SetDlgItemTextIDS(IDC_PC_DATE_HOUR, static_cast<int>(plover::texts::IDS_PC_DATE_HOUR));
    if (auto* hour = dynamic_cast<CEdit*>(GetDlgItem(IDC_HOUR))) hour->LimitText(2);
    if (auto* minute = dynamic_cast<CEdit*>(GetDlgItem(IDC_MINUTE))) minute->LimitText(2);

    m_PCDateTime = CurrentPCTime();
    ShowPCTime();

    CRect frame;
    if (CWnd* box = GetDlgItem(IDC_CALENDAR_FRAME)) box->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // Takes 5 off the left and right and 30 off the top and bottom, so a box of 200 by 180 leaves
    // 190 by 120.
    frame.DeflateRect(kFrameSideInset, kFrameTopBottomInset);
    m_Calendar.SetFrameRect(frame);
    m_Calendar.SetDateWindow(m_DateTime);
    m_Calendar.SetDateProg(m_DateTime);

    // SetTimer returns 0 on failure. The dialog still works then, with the clock line standing at
    // the opening time.
    m_clockRunning = SetTimer(kClockTimer, kClockPeriodMs) != 0;
    return TRUE;
}

void SetHourDlg::ShowPCTime() {
    CString label;
    label.LoadString(plover::texts::IDS_PC_DATE_HOUR);
    // In the language's own date order, as every other date of the program.
    const CString date = m_PCDateTime.FormatDate();
    CString time;
    time.Format(u" %02d:%02d", m_PCDateTime.GetHour(), m_PCDateTime.GetMinute());
    SetDlgItemText(IDC_PC_TIME, label + u": " + date + time);
}

void SetHourDlg::OnTimer(UINT_PTR id) {
    if (id != kClockTimer) {
        CNTRDialog::OnTimer(id);
        return;
    }
    const CMyOleDateTime now = CurrentPCTime();
    // The timer ticks every second but the line shows no seconds, so ticks within the same minute
    // leave it alone and avoid flicker.
    if (now.GetYear() != m_PCDateTime.GetYear() || now.GetMonth() != m_PCDateTime.GetMonth() ||
        now.GetHour() != m_PCDateTime.GetHour() || now.GetMinute() != m_PCDateTime.GetMinute()) {
        m_PCDateTime = now;
        ShowPCTime();
    }
}

void SetHourDlg::OnPaint() {
    // Needed even if nothing were drawn: CPaintDC validates the window, without which Windows
    // would keep sending paint messages.
    CPaintDC dc(this);
    m_Calendar.Display(&dc);
}

void SetHourDlg::OnLButtonDown(UINT flags, CPoint point) {
    m_Calendar.ButtonDown(point);
    CClientDC dc(this);
    m_Calendar.InvertRects(&dc);
    CNTRDialog::OnLButtonDown(flags, point);
}

void SetHourDlg::OnPreviousMonth() {
    m_Calendar.DownDate(this);
}

void SetHourDlg::OnNextMonth() {
    m_Calendar.UpDate(this);
}

void SetHourDlg::CheckField(int id, CString& accepted, int maximum) {
    CWnd* field = GetDlgItem(id);
    if (!field) return;
    const CString text = field->GetWindowTextString();
    if (!AllDigits(text)) {
        // Setting the text raises EN_CHANGE again; the nested call finds digits only and does not
        // restore a second time.
        field->SetWindowText(accepted);
        // Setting the text moves the caret to the start, so it is put back at the end for typing
        // to go on.
        if (auto* edit = dynamic_cast<CEdit*>(field)) edit->SetSel(accepted.GetLength(), accepted.GetLength());
        return;
    }
    // Stored before the range check: an hour of "24" brings the warning but stays in the field for
    // the user to correct.
    accepted = text;
    const int value = FieldValue(text);
    if (!text.IsEmpty() && (value < 0 || value > maximum)) WarnIncorrect(id);
}

void SetHourDlg::OnHourChange() {
    CheckField(IDC_HOUR, m_acceptedHour, 23);
}

void SetHourDlg::OnMinuteChange() {
    CheckField(IDC_MINUTE, m_acceptedMinute, 59);
}

void SetHourDlg::WarnIncorrect(int focusId) {
    CString text;
    text.LoadString(plover::texts::IDS_INCORRECT_DATE_HOUR);
    MessageBox(text, u"", MB_OK | MB_ICONWARNING | MB_TOPMOST);
    if (CWnd* field = GetDlgItem(focusId)) field->SetFocus();
}

bool SetHourDlg::ValidField(int id, int maximum) {
    CString text;
    GetDlgItemText(id, text);
    const int value = FieldValue(text);
    if (value >= 0 && value <= maximum) return true;
    WarnIncorrect(id);
    return false;
}

void SetHourDlg::OnOK() {
    // The hour is tested first and a failure stops there, so only one warning appears at a time.
    // An empty field gives -1 and fails too.
    if (!ValidField(IDC_HOUR, 23) || !ValidField(IDC_MINUTE, 59)) return;
    if (!UpdateData(TRUE)) return;
    StopClock();
    const CMyOleDateTime day = m_Calendar.GetDateProg();
    // The day comes from the calendar and the seconds are set to 0, so "07" and "30" give 07:30:00
    // on that day.
    m_DateTime =
        CMyOleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), FieldValue(m_Hour), FieldValue(m_Minute), 0);
    EndDialog(IDOK);
}

void SetHourDlg::OnPCDateHour() {
    StopClock();
    // Reads the clock afresh to include the current seconds, and ignores both the calendar and the
    // typed fields.
    m_DateTime = CurrentPCTime();
    EndDialog(IDOK);
}

void SetHourDlg::OnCancel() {
    StopClock();
    CNTRDialog::OnCancel();
}

void SetHourDlg::OnDestroy() {
    // Closing by any other way still stops the clock.
    StopClock();
    CNTRDialog::OnDestroy();
}

void SetHourDlg::StopClock() {
    // OnOK, OnPCDateHour and OnCancel stop the clock before OnDestroy does so again; the flag
    // makes the second call do nothing.
    if (m_clockRunning) KillTimer(kClockTimer);
    m_clockRunning = false;
}
