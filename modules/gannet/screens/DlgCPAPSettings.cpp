/*
 * Gives the kit's settings window its template, the child id for the form and a Cedar record to
 * start from, and loads the default caption from the text resources.
 */
#include "modules/gannet/screens/DlgCPAPSettings.h"

#include "modules/gannet/screens/SettingsResourceIds.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

namespace {
constexpr UINT IDS_PROGRAMMED_SETTINGS = 2645;
}

DlgCPAPSettings::DlgCPAPSettings(CWnd* parent)
    : SettingsDialog(settings_ids::IDD_SETTINGS_DIALOG, kFormId, parent, CTernAutoSettings(SOMNIVALE_CEDAR)) {}

CString DlgCPAPSettings::DefaultCaption() const {
    return LoadText(IDS_PROGRAMMED_SETTINGS);
}

}  // namespace gannet
