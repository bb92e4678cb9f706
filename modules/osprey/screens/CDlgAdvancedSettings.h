#pragma once
// The automatic-pressure algorithm's tuning of one Osprey settings record (template 10159): the
// kit's auto-CPAP advanced settings on Cedar records. The caller fills m_Settings and
// m_DefaultSettings before DoModal and takes m_Settings after IDOK; nothing is sent to the device
// here, and the record changes only at OK.

#include "modules/kit/screens/AutoPressureDialog.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

class CDlgAdvancedSettings : public modkit::AutoPressureDialog<COspreySettings> {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    static constexpr UINT kTemplate = 10159;

    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;
};

}  // namespace osprey
