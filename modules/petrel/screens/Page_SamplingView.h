#pragma once
// The bilevel device screen's sampling page. Streaming: the device sends one 25-byte frame after
// another (25 a second), decoded into 22 value rows; the page draws seven curves (two of them in
// bilevel only) and the event strip, shows the settings the frames carry and can record the rows
// to the twenty files of the bilevel sampling record. Converter sampling: eight raw values a
// read, of which the page draws the channels of the display mask, channels 0 and 2 at double
// height while the device's pressure scale flag is 0. The page is the kit's bilevel one; the
// module gives its frame's size and settings record, and the panel's texts.

#include "modules/kit/pages/BilevelSamplingPage.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class CTernBilData;

class Page_SamplingView : public modkit::bilevel::SamplingPageOf<CTernBilData, CTernBilSettings, SOMNIVALE_MAPLE> {
public:
    static constexpr int kFrameBytes = 25;

    // The display mask comes from the device view's profile.
    explicit Page_SamplingView(CTernBilData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The channels, frame sizes, commands and texts of the page.
    static modkit::SamplingPageLayout PageLayout();
    static Style ModuleStyle();
};

}  // namespace petrel
