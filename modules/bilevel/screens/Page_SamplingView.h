#pragma once
// The bilevel device screen's sampling page ("SamplingView", 10026). Streaming: the device sends
// one 24-byte frame after another (25 a second), decoded into 22 value rows; the page draws seven
// curves (the frequency and the inspiration share in bilevel mode only) and the event strip,
// shows the settings the frames carry (read as a Maple's) and can record the rows to the twenty
// files of the bilevel sampling record. Converter sampling: an 8-byte read (channels 0 and 2 at
// double height while the device's pressure scale flag is 0) or a 22-byte one, of which the page
// draws the channels of the display mask. The page is the kit's bilevel one.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/pages/BilevelSamplingPage.h"

namespace bilevel {

class CBilevelData;

class Page_SamplingView : public modkit::bilevel::SamplingPageOf<CBilevelData, CBILSettings, MORVANE_MAPLE> {
public:
    static constexpr int kFrameBytes = kFrameSampleBytes;
    static constexpr int kLongAdcBytes = 22;

    // The display mask comes from the device view's profile.
    explicit Page_SamplingView(CBilevelData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The kit's, with a repeated frame dropped.
    static modkit::SamplingPageLayout PageLayout();
    static Style ModuleStyle();

    // The worker's byte of device memory; only its low byte counts.
    void SetPressureScaleFlag(int flag) { SamplingPage::SetPressureScaleFlag(static_cast<WORD>(flag & 0xFF)); }

    // Set while the page is the one the device view shows.
    bool m_bActive = false;
};

}  // namespace bilevel
