#include "modules/bilevel/screens/CDlgAdvancedSettings.h"

namespace bilevel {

using modkit::ScrollSettingsDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", ScrollSettingsDialog)

// Default is the button alone: this module's dialog hears no command 10055.
CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : DetectionSettingsDialog(parent, MORVANE_MAPLE, false) {}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

}  // namespace bilevel
