/*
 * Gives the settings window its run-time class, derived from CNTRDialog.
 */
#include "modules/osprey/screens/DlgCPAPSettings.h"

namespace osprey {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

}  // namespace osprey
