#pragma once
// The device view's one page: the Morvane Alder's picture (bitmap 10487).

#include "modules/kit/fixed/pages/FixedMainPage.h"

namespace finch {

class Page_MainView : public modkit::fixed::FixedMainPage {
public:
    static constexpr UINT IDB_DEVICE_PICTURE = 10487;
    static constexpr int kPictureWidth = 379;
    static constexpr int kPictureHeight = 354;

    explicit Page_MainView(CPPCData* data) : FixedMainPage(data, IDB_DEVICE_PICTURE) {}
};

}  // namespace finch
