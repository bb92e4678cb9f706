#pragma once
// The full detail of one bilevel session, opened from the analysis view's night calendar: its
// number, start and durations, compliance, leaks, the detected events with their hourly index as
// the compliance options count them, the settings in force and four histograms (rate
// distribution, mean leak and rate per hour, and on the MapleST the spontaneous cycles per hour).
// "<" and ">" close it with a request for the session before or after.

#include "common/base/CColor.h"
#include "common/controls/MyButton.h"
#include "common/dialogs/CNTRDialog.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

namespace petrel {

class CTernBilSessionDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CTernBilSessionDlg)

public:
    static constexpr UINT kTemplate = 9064;
    static constexpr int kPrevious = 10041;
    static constexpr int kNext = 10042;

    CTernBilSessionDlg(const CTernBilSession& session, CWnd* parent);
    ~CTernBilSessionDlg() override;

    // The events counted as the compliance options say (ActionTypeVisuRampe 1: every pause and
    // hypopnoea; 0: those outside the ramp; else none), and their index per hour of use.
    static UINT EventCount(const CTernBilSession& session, int actionTypeVisuRampe);
    static double EventIndex(const CTernBilSession& session, int actionTypeVisuRampe);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnPrevious() { EndDialog(kPrevious); }
    void OnNext() { EndDialog(kNext); }
    // The control's text, in the value font.
    void SetValueText(int id, const CString& text);

    CTernBilSession m_Session;
    MyButton m_OkButton;
    MyButton m_PreviousButton;
    MyButton m_NextButton;
    CStatic m_DateLabel;
    CStatic m_EventsCaption;
    CStatic m_RampTypeLabel;
    CColor m_Grey;
    CColor m_Blue;
    CFont m_CaptionFont;
    CFont m_ValueFont;
    CFont m_ChartFont;

private:
    void FillSettings();
};

}  // namespace petrel
