#pragma once
// The pages the bilevel device screen hosts: the kit's page set over Petrel's main, real-time,
// sampling and real-curve pages and its session display (the screen reaches each by its own type).

#include "modules/kit/pages/DevicePageSet.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DevicePages.h"

namespace petrel {

using DevicePageTypes = modkit::PageTypesWithRealCurve<CTernBilData, Page_MainView, Page_RLTView, Page_SamplingView,
                                                       CDisplaySessionView, Page_RealCurveView>;

using DevicePageSet = modkit::DevicePageSet<DevicePageTypes>;

}  // namespace petrel

// Made once, with the pages, in the device view's source.
extern template class modkit::DevicePageSet<petrel::DevicePageTypes>;
