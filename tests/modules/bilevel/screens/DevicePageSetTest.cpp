// The page-set contracts over the bilevel pages (no real-curve page).

#include "modules/bilevel/device/DevicePageSet.h"
#include "tests/modules/kit/pages/DevicePageSetContract.h"

namespace pages_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, DevicePageSetContract, ::testing::Types<bilevel::DevicePageSet>);

}  // namespace pages_test
