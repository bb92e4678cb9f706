#include "modules/petrel/screens/CPAPSettingsView.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CView)

}  // namespace petrel
