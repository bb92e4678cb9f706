#pragma once
// The event-detection parameters of one bilevel settings record on ten scroll bars. The caller
// fills the edited and the default records before DoModal and reads the edited record after IDOK;
// Default and the bars change nothing in the record before OK. Nothing is sent to the device here.

#include "modules/kit/screens/ScrollSettingsDialog.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class CDlgAdvancedSettings : public modkit::ScrollSettingsDialog {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    static constexpr UINT kTemplate = 10159;

    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;

    CTernBilSettings m_Settings{SOMNIVALE_MAPLE};
    CTernBilSettings m_DefaultSettings{SOMNIVALE_MAPLE};

protected:
    void AddRows(modkit::ScrollSettingTable& table) override;
};

}  // namespace petrel
