#include "modules/bilevel/screens/Page_SamplingView.h"

#include "modules/bilevel/data/CBilevelData.h"

namespace bilevel {

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    modkit::SamplingPageLayout layout = SamplingPage::PageLayout(kFrameBytes);
    // The worker hands the page the frame it last read; read again before a new one came, it is
    // the same sample, and stored twice it would put every later sample of the record 40 ms late.
    layout.dropRepeatedFrames = true;
    return layout;
}

Page_SamplingView::Style Page_SamplingView::ModuleStyle() {
    Style style;
    style.pressureLevelLabel = 2524;
    style.rampDurationLabel = 2527;
    style.panelLineFont = modkit::PageFont(u"Arial", -12, FW_BOLD);
    // Each button 5 pixels after the one before it.
    style.buttonGaps = {5, 5, 5, 5};
    style.wholeAdcReads = {kAdcBytes, kLongAdcBytes};
    return style;
}

Page_SamplingView::Page_SamplingView(CBilevelData* data, int displayChannels)
    : SamplingPageOf(data, PageLayout(), displayChannels, ModuleStyle()) {}

Page_SamplingView::~Page_SamplingView() = default;

}  // namespace bilevel
