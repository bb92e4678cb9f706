#pragma once
// The auto-CPAP algorithm's parameters of one settings record: the kit's auto-CPAP advanced
// settings on Cedar records, on this module's template. The caller fills the edited and the
// default records before DoModal and reads the edited record after IDOK; Default and the bars
// change nothing in the record before OK.

#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/screens/AutoPressureDialog.h"

namespace gannet {

class CDlgAdvancedSettings : public modkit::AutoPressureDialog<CTernAutoSettings> {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;
};

}  // namespace gannet
