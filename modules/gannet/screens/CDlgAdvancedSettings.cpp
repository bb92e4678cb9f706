/*
 * Binds the inherited auto-CPAP parameter editing to this module's dialog resource and the Cedar
 * constant; the AutoPressureDialog template supplies the behaviour.
 */
#include "modules/gannet/screens/CDlgAdvancedSettings.h"

#include "modules/gannet/screens/SettingsResourceIds.h"

namespace gannet {

using modkit::ScrollSettingsDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", ScrollSettingsDialog)

CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent)
    : AutoPressureDialog(settings_ids::IDD_ADVANCED_SETTINGS, parent, SOMNIVALE_CEDAR, false) {}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

}  // namespace gannet
