#pragma once
// The pages the bilevel device screen hosts: the kit's page set over Petrel's main, real-time,
// sampling and real-curve pages and its session display (the screen reaches each by its own type).

#include "modules/kit/pages/DevicePageSet.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DevicePages.h"

namespace petrel {

struct DevicePageTypes {
    using Data = CTernBilData;
    using MainPage = Page_MainView;
    using RealTimePage = Page_RLTView;
    using SamplingPage = Page_SamplingView;
    using SessionView = CDisplaySessionView;
    using RealCurvePage = Page_RealCurveView;
};

using DevicePageSet = modkit::DevicePageSet<DevicePageTypes>;

}  // namespace petrel

// Made once, with the pages, in the device view's source.
extern template class modkit::DevicePageSet<petrel::DevicePageTypes>;
