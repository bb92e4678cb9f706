// The page-set contracts over Osprey's pages (no real-curve page).

#include "modules/osprey/device/DevicePageSet.h"
#include "tests/modules/kit/pages/DevicePageSetContract.h"

namespace pages_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, DevicePageSetContract, ::testing::Types<osprey::DevicePageSet>);

}  // namespace pages_test
