#include "modules/petrel/screens/CDlgAdvancedSettings.h"

#include "modules/kit/screens/DetectionBars.h"

namespace petrel {

using modkit::ScrollSettingsDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", ScrollSettingsDialog)

// Command 10055 runs Default too, though the template has no control for it.
CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : ScrollSettingsDialog(kTemplate, parent, true) {}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

void CDlgAdvancedSettings::AddRows(modkit::ScrollSettingTable& table) {
    modkit::detection::AddBars(table, m_Settings, m_DefaultSettings);
}

}  // namespace petrel
