#pragma once
// The event-detection parameters of one bilevel settings record on ten scroll bars. The caller
// fills the edited and the default records before DoModal and reads the edited record after IDOK;
// Default and the bars change nothing in the record before OK. Nothing is sent to the device here.

#include "common/dialogs/CNTRDialog.h"
#include "modules/kit/screens/ScrollSettingTable.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class CDlgAdvancedSettings : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    static constexpr UINT kTemplate = 10159;
    enum : int { IDC_BUTTON_DEFAULT = 13140, ID_DEFAULT_COMMAND = 10055 };

    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;

    CTernBilSettings m_Settings{SOMNIVALE_MAPLE};
    CTernBilSettings m_DefaultSettings{SOMNIVALE_MAPLE};

    void UpdateStatic(CScrollBar* bar);
    modkit::ScrollSettingTable& Bars() { return m_Bars; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnDefault();

private:
    modkit::ScrollSettingTable m_Bars;
    int m_Increment = 10;
};

}  // namespace petrel
