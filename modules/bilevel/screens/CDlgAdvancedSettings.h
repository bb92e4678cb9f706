#pragma once
// The event-detection parameters of one bilevel settings record (pauses, central pauses, loud
// snoring, hypopnoeas, flow limitation) on ten scroll bars: the kit's detection dialog on this
// module's records (template 10159). Opened by the settings form's Advanced Settings and by the
// device view's hidden options. The caller fills m_Settings and m_DefaultSettings before DoModal
// and reads m_Settings after IDOK; nothing is sent to the device here.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/screens/DetectionSettingsDialog.h"

namespace bilevel {

class CDlgAdvancedSettings : public modkit::DetectionSettingsDialog<CBILSettings> {
    DECLARE_DYNAMIC(CDlgAdvancedSettings)
public:
    explicit CDlgAdvancedSettings(CWnd* parent = nullptr);
    ~CDlgAdvancedSettings() override;
};

}  // namespace bilevel
