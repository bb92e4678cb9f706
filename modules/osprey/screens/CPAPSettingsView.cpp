#include "modules/osprey/screens/CPAPSettingsView.h"

namespace osprey {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CView)

}  // namespace osprey
