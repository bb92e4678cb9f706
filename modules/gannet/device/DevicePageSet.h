#pragma once
// The pages the Gannet device screen hosts: the kit's page set over Gannet's main, real-time and
// sampling pages and its session display (the screen reaches each by its own type); Gannet has no
// real-curve page.

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/gannet/screens/Page_MainView.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "modules/kit/pages/DevicePageSet.h"

namespace gannet {

using DevicePageTypes =
    modkit::PageTypes<CTernAutoData, Page_MainView, Page_RLTView, Page_SamplingView, CDisplaySessionView>;

using DevicePageSet = modkit::DevicePageSet<DevicePageTypes>;

}  // namespace gannet

// Made once, with the pages, in DevicePageSet.cpp.
extern template class modkit::DevicePageSet<gannet::DevicePageTypes>;
