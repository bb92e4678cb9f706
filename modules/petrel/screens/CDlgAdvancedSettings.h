#pragma once
// The event-detection parameters of one bilevel settings record on ten scroll bars: the kit's
// detection dialog on Maple records. The caller fills the edited and the default records before
// DoModal and reads the edited record after IDOK; Default and the bars change nothing in the
// record before OK. Nothing is sent to the device here.

#include "modules/kit/screens/DetectionSettingsDialog.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class CDlgAdvancedSettings : public modkit::DetectionSettingsDialog<CTernBilSettings> {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;
};

}  // namespace petrel
