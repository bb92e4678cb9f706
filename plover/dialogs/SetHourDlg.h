#pragma once
// Picks the date and time to write into a device clock: a month calendar for the day, hour and
// minute fields, and the PC's clock shown live (timer 1, every second) with a button that takes
// it as it is. The opener presets the date-time and reads it back after OK.

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CNTRDialog.h"
#include "plover/drawings/Calendar.h"

class SetHourDlg : public CNTRDialog {
    DECLARE_DYNAMIC(SetHourDlg)
public:
    static constexpr UINT kTemplate = 13411;
    static constexpr int IDC_CALENDAR_FRAME = 13417;
    static constexpr int IDC_PC_TIME = 10088;
    static constexpr int IDC_PREVIOUS_MONTH = 13413;
    static constexpr int IDC_NEXT_MONTH = 13414;
    static constexpr int IDC_TIME_LABEL = 10093;
    static constexpr int IDC_HOUR = 13415;
    static constexpr int IDC_MINUTE = 13416;
    static constexpr int IDC_PC_DATE_HOUR = 13412;
    static constexpr UINT_PTR kClockTimer = 1;
    static constexpr UINT kClockPeriodMs = 1000;

    explicit SetHourDlg(CWnd* parent = nullptr);
    ~SetHourDlg() override;

    // Preset by the opener; the result after OK.
    CMyOleDateTime m_DateTime;
    // The PC time the clock line shows.
    CMyOleDateTime m_PCDateTime;
    Calendar m_Calendar;
    CString m_Hour;
    CString m_Minute;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The PC's clock; tests give the dialog a clock of their own.
    virtual CMyOleDateTime CurrentPCTime() const;

private:
    void ShowPCTime();
    void OnPreviousMonth();
    void OnNextMonth();
    void OnPCDateHour();
    void OnHourChange();
    void OnMinuteChange();
    // Takes the field's text when it holds digits only, else puts `accepted` back; a value above
    // `maximum` is warned about at once.
    void CheckField(int id, CString& accepted, int maximum);
    // True when the field holds a number from 0 to `maximum`; else the warning, focus on it.
    bool ValidField(int id, int maximum);
    void WarnIncorrect(int focusId);
    void StopClock();

    CString m_acceptedHour;
    CString m_acceptedMinute;
    bool m_clockRunning = false;
};
