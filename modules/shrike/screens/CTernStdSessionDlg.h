#pragma once
// One session of a fixed-pressure card, opened from the night calendar: its start, durations,
// time in ramp, set and mean pressures. "<" and ">" close it asking for the session before or
// after, which the opener answers by opening it again on that one.

#include <array>

#include "common/base/CColor.h"
#include "common/controls/MyButton.h"
#include "common/dialogs/CNTRDialog.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"

namespace shrike {

class CTernStdSessionDlg : public CDialog {
    DECLARE_DYNAMIC(CTernStdSessionDlg)

public:
    static constexpr UINT kTemplate = 5033;
    static constexpr int kPrevious = 10041;
    static constexpr int kNext = 10042;
    static constexpr int kTitle = 10495;
    static constexpr std::array<int, 6> kValueControls{5035, 5037, 5038, 5039, 5040, 5042};

    CTernStdSessionDlg(const CTernStdSession& session, CWnd* parent);
    ~CTernStdSessionDlg() override;

    // "%d h %02d" of whole hours (days × 24 + hours) and minutes.
    static CString FormatHours(const CMyOleDateTimeSpan& span);

    BOOL OnInitDialog() override;

    CTernStdSession m_Session;
    CColor m_LabelColor;
    CColor m_ValueColor;
    CFont m_BoldFont;
    std::array<CString, 7> m_Labels;
    MyButton m_OkButton;
    MyButton m_PreviousButton;
    MyButton m_NextButton;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void OnPrevious() { EndDialog(kPrevious); }
    void OnNext() { EndDialog(kNext); }

    CBrush m_Background;
};

}  // namespace shrike
