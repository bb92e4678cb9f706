#pragma once
// The advanced settings of the bilevel records (template 10159), alike on both platforms: the ten
// event-detection bars of modules/kit/screens/DetectionBars.h on the kit's scroll-settings dialog.
// The caller fills m_Settings and m_DefaultSettings before DoModal and reads m_Settings after
// IDOK; Default and the bars change nothing in the record before OK, and nothing is sent to a
// device here. The module gives its record type and the device code its records are built for.

#include "modules/kit/screens/DetectionBars.h"
#include "modules/kit/screens/ScrollSettingsDialog.h"
#include "plover/model/DeviceType.h"

namespace modkit {

template <class Settings>
class DetectionSettingsDialog : public ScrollSettingsDialog {
public:
    static constexpr UINT kTemplate = 10159;

    // `defaultCommand`: command 10055 runs Default too.
    DetectionSettingsDialog(CWnd* parent, DeviceType type, bool defaultCommand)
        : ScrollSettingsDialog(kTemplate, parent, defaultCommand), m_Settings(type), m_DefaultSettings(type) {}

    Settings m_Settings;
    Settings m_DefaultSettings;

protected:
    void AddRows(ScrollSettingTable& table) override { detection::AddBars(table, m_Settings, m_DefaultSettings); }
};

}  // namespace modkit
