/*
 * Registers the dialog's run-time class; its behaviour is in the header.
 */
#include "modules/petrel/screens/DlgCPAPSettings.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

}  // namespace petrel
