#pragma once
// The pages the Bilevel device screen hosts: the kit's page set over Bilevel's main, real-time
// and sampling pages and its session display; Bilevel has no real-curve page.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/DevicePages.h"
#include "modules/kit/pages/DevicePageSet.h"

namespace bilevel {

using DevicePageTypes =
    modkit::PageTypes<CBilevelData, Page_MainView, Page_RLTView, Page_SamplingView, CDisplaySessionView>;

using DevicePageSet = modkit::DevicePageSet<DevicePageTypes>;

}  // namespace bilevel

// Made once, with the pages, in DevicePageSet.cpp.
extern template class modkit::DevicePageSet<bilevel::DevicePageTypes>;
