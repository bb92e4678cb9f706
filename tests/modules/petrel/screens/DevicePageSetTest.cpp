// The page-set contracts over Petrel's pages, the real-curve page among them.

#include "modules/petrel/device/DevicePageSet.h"
#include "tests/modules/kit/pages/DevicePageSetContract.h"

namespace pages_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, DevicePageSetContract, ::testing::Types<petrel::DevicePageSet>);

}  // namespace pages_test
