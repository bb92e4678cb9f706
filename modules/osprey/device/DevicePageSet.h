#pragma once
// The pages the Osprey device screen hosts: the kit's page set over Osprey's main, real-time and
// sampling pages and its session display; Osprey has no real-curve page.

#include "modules/kit/pages/DevicePageSet.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/DevicePages.h"

namespace osprey {

using DevicePageTypes =
    modkit::PageTypes<COspreyData, Page_MainView, Page_RLTView, Page_SamplingView, CDisplaySessionView>;

using DevicePageSet = modkit::DevicePageSet<DevicePageTypes>;

}  // namespace osprey

// Made once, with the pages, in DevicePageSet.cpp.
extern template class modkit::DevicePageSet<osprey::DevicePageTypes>;
