/*
 * Supplies the kit's bilevel sampling page with a layout built for 25-byte frames and a style
 * holding text ids, button gaps and raw-value read sizes.
 */
#include "modules/petrel/screens/Page_SamplingView.h"

#include "modules/petrel/data/CTernBilData.h"

namespace petrel {

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    return SamplingPage::PageLayout(kFrameBytes);
}

Page_SamplingView::Style Page_SamplingView::ModuleStyle() {
    Style style;
    style.pressureLevelLabel = 2497;
    style.rampDurationLabel = 2571;
    // Cancel 5 pixels from the next button, the others side by side.
    style.buttonGaps = {5, 0, 0, 0};
    style.wholeAdcReads = {kAdcBytes, kFrameBytes};
    return style;
}

// Both helpers must stay static, because they run before the base is constructed.
Page_SamplingView::Page_SamplingView(CTernBilData* data, int displayChannels)
    : SamplingPageOf(data, PageLayout(), displayChannels, ModuleStyle()) {}

Page_SamplingView::~Page_SamplingView() = default;

}  // namespace petrel
