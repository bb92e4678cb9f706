/*
 * Only hands the parent window to the kit's debug view.
 */
#include "modules/petrel/screens/DebugView.h"

namespace petrel {

DebugView::DebugView(CWnd* parent) : modkit::DebugView(parent) {}

DebugView::~DebugView() = default;

}  // namespace petrel
