#include "modules/gannet/device/DevicePageSet.h"

#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/gannet/screens/Page_MainView.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "modules/kit/pages/DevicePageSetImpl.h"

template class modkit::DevicePageSet<gannet::DevicePageTypes>;
