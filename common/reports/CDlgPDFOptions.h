#pragma once
// The PDF options dialog: printing options, waveform pages and document security. It reads
// "GraphicNTR.ini" afresh; OK writes it and updates the library's own options.
//
// A change to the security settings needs the current password; turning encryption off asks
// first; a new password must be typed twice alike. The passwords are typed into hidden fields.

#include "common/reports/CPDFOptions.h"
#include "platform/ui/CDialog.h"

class CDlgPDFOptions : public CDialog {
public:
    // Control ids of the dialog's own template.
    enum : int {
        IDC_PRINT_GROUP = 1001,
        IDC_AVOID_PAGE_BREAK,
        IDC_DISPLAY_AFTER_SAVING,
        IDC_NIGHT_CALENDAR_BW,
        IDC_ZOOM_LABEL,
        IDC_ZOOM_ACTUAL,  // the three zoom choices, in ZOOM order
        IDC_ZOOM_FIT_PAGE,
        IDC_ZOOM_FIT_WIDTH,
        IDC_WAVEFORM_GROUP,
        IDC_ORIENTATION_LABEL,
        IDC_PORTRAIT,  // then landscape, in WF_ORIENT order
        IDC_LANDSCAPE,
        IDC_SCALE_LABEL,
        IDC_HOURS,
        IDC_HOURS_LABEL,
        IDC_MINUTES,
        IDC_MINUTES_LABEL,
        IDC_ONLY_WAVEFORM,
        IDC_SECURITY_GROUP,
        IDC_ENCRYPT,
        IDC_OLD_PASSWORD_LABEL,
        IDC_OLD_PASSWORD,
        IDC_PASSWORD_LABEL,
        IDC_PASSWORD,
        IDC_CONFIRM_LABEL,
        IDC_CONFIRM,
    };

    explicit CDlgPDFOptions(CWnd* parent = nullptr);

    // The options the dialog shows; after OK, those written.
    const CPDFOptions& GetOptions() const { return m_options; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    CPDFOptions m_options;
    int m_avoidPageBreak = 0, m_display = 0, m_nightCalendarBW = 0, m_zoom = 0;
    int m_orientation = 0, m_hours = 16, m_minutes = 15, m_onlyWaveform = 0, m_encrypt = 0;
    CString m_oldPassword, m_password, m_confirm;
};
