/*
 * Opens the settings form in the kit's window, starting from a Maple record until the caller
 * supplies one.
 */
#include "modules/bilevel/screens/DlgCPAPSettings.h"

namespace bilevel {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

DlgCPAPSettings::DlgCPAPSettings(CWnd* parent)
    : SettingsDialog(kTemplate, kFormId, parent, CBILSettings(MORVANE_MAPLE)) {}

DlgCPAPSettings::~DlgCPAPSettings() = default;

}  // namespace bilevel
