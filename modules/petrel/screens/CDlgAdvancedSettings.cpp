#include "modules/petrel/screens/CDlgAdvancedSettings.h"

namespace petrel {

using modkit::ScrollSettingsDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", ScrollSettingsDialog)

// Command 10055 runs Default too, though the template has no control for it.
CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : DetectionSettingsDialog(parent, SOMNIVALE_MAPLE, true) {}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

}  // namespace petrel
