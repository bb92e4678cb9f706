#pragma once
// The base of the bilevel device screen's pages is the kit's: the device view's data object and
// stream buffer, the link hand-over passed on to the view with both parameters 0, the refresh on
// command 10028 and the pages' gradient background.

#include "modules/kit/pages/Page_BaseView.h"

namespace bilevel {

using Page_BaseView = modkit::Page_BaseView;

}  // namespace bilevel
