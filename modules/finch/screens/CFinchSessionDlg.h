#pragma once
// One session of a Morvane fixed-pressure card (template 5033), opened from a night of the analysis
// view's calendar: its start, durations, time in ramp, session and mean pressures.

#include <array>

#include "common/base/CColor.h"
#include "common/controls/MyButton.h"
#include "modules/finch/data/CFinchSession.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "plover/model/DeviceEnums.h"

namespace finch {

class CFinchSessionDlg : public CDialog {
    DECLARE_DYNAMIC(CFinchSessionDlg)

public:
    static constexpr UINT kTemplate = 5033;
    static constexpr int kTitle = 5054;
    static constexpr int kDateLabel = 5053;
    // The five labels 5055 to 5059, beside the values 5037 to 5040 and 5042.
    static constexpr int kFirstLabel = 5055;
    static constexpr std::array<int, 6> kValueControls{5035, 5037, 5038, 5039, 5040, 5042};
    static constexpr UINT kOkPicture = 6165;
    static constexpr UINT kOkFocusPicture = 6166;

    // The pressures are shown in `unit`, the one the analysis shows them in.
    CFinchSessionDlg(const CFinchSession& session, CWnd* parent, CPAP_PRESSURE_UNIT unit = PRESSURE_UNIT_CMH2O);
    ~CFinchSessionDlg() override;

    // The six values' texts, in the order of kValueControls.
    std::array<CString, 6> ValueTexts() const;

    BOOL OnInitDialog() override;

    CFinchSession m_Session;
    CPAP_PRESSURE_UNIT m_Unit;
    CColor m_LabelColor;  // basic colour 11: the template's own texts
    CColor m_ValueColor;  // basic colour 14
    CFont m_BoldFont;
    // Title, date label, then the five labels.
    std::array<CString, 7> m_Texts;
    MyButton m_OkButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    CBrush m_Background;
};

}  // namespace finch
