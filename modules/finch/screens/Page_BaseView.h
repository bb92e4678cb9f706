#pragma once
// The base of the device view's page: the kit's (the link and back messages to the view, the pages'
// gradient).

#include "modules/kit/pages/Page_BaseView.h"

namespace finch {

using Page_BaseView = modkit::Page_BaseView;

}  // namespace finch
