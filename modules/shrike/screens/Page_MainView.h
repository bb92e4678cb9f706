#pragma once
// The device view's one page: the fixed-pressure device's picture (bitmap 10487).

#include "modules/kit/fixed/pages/FixedMainPage.h"

namespace shrike {

class Page_MainView : public modkit::fixed::FixedMainPage {
public:
    static constexpr UINT IDB_DEVICE_PICTURE = 10487;

    explicit Page_MainView(CPPCData* data) : FixedMainPage(data, IDB_DEVICE_PICTURE) {}
};

}  // namespace shrike
