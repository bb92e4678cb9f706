#pragma once
// The auto-CPAP algorithm's parameters of one settings record: 32 numeric parameters on scroll
// bars, and the four algorithm options of the auto-CPAP word ("Pause", "Pause+oscillations
// cardiaques", "Hypopnée", "Vibrations acoustiques"). The caller fills the edited and the default
// records before DoModal and reads the edited record after IDOK; Default and the bars change
// nothing in the record before OK.

#include "common/dialogs/CNTRDialog.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/screens/ScrollSettingTable.h"
#include "platform/ui/CButton.h"

namespace gannet {

class CDlgAdvancedSettings : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    enum : int {
        IDC_CHECK_PAUSE = 10151,
        IDC_CHECK_HYPOPNEA = 10149,
        IDC_CHECK_SNORING = 10153,
        IDC_CHECK_CARDIAC = 10150,
        IDC_CHECK_FLOW_LIMITATION = 10155,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_NORMAL_LIMIT_BAR = 10096,
        IDC_MASK_PRESSURE_BAR = 10139,
    };
    enum : int {
        MODE_PAUSE = 0x04,
        MODE_SNORING = 0x08,
        MODE_HYPOPNEA = 0x10,
        MODE_CARDIAC = 0x80,
    };

    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;

    // `NormalLimit` is shown on a square-root scale: position = round(sqrt(limit) * 10).
    static int NormalLimitToPosition(int normalLimit);
    static int PositionToNormalLimit(int position);

    // The record edited (the result after IDOK) and the one Default and the pressure limits come
    // from.
    CTernAutoSettings m_Settings{SOMNIVALE_CEDAR};
    CTernAutoSettings m_DefaultSettings{SOMNIVALE_CEDAR};

    void UpdateStatic(CScrollBar* bar);
    modkit::ScrollSettingTable& Bars() { return m_Bars; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnBnClickedCheckPause();
    void OnBnClickedButtonDefault();

private:
    void BuildRows();
    // The option boxes from an auto-CPAP word.
    void ShowOptions(int mode);

    modkit::ScrollSettingTable m_Bars;
    CButton m_CheckPause;
    CButton m_CheckHypopnea;
    CButton m_CheckSnoring;
    CButton m_CheckCardiac;
    CButton m_CheckFlowLimitation;
    CString m_Unit = u"cmH2O";
    int m_ThumbStep = 10;
};

}  // namespace gannet
