#include "modules/osprey/screens/CDlgAdvancedSettings.h"

namespace osprey {

using modkit::ScrollSettingsDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", ScrollSettingsDialog)

// Command 10055 runs Default too, though the template has no control for it.
CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : AutoPressureDialog(kTemplate, parent, MORVANE_CEDAR, true) {}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

}  // namespace osprey
