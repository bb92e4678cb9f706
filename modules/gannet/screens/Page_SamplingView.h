#pragma once
// The device view's sampling page. Streaming: the device sends one 22-byte sample frame after
// another (25 a second); the page draws five curves, shows the settings the frames carry and can
// record the frames to acquisition files. Converter sampling: eight raw values a read, of which
// the page draws the channels of the display mask, without recording. The page is the kit's
// auto-CPAP sampling page; the module gives how its settings record reads a frame.

#include <array>

#include "modules/kit/pages/AutoCpapSamplingPage.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_SamplingView : public modkit::autocpap::SamplingPage {
public:
    // The display mask comes from the device view's settings.
    explicit Page_SamplingView(CTernAutoData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The settings that a stream frame carries (rows 7 to 19), in the host's bit order.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& cells, CTernAutoSettings& out);
    // The frame bits of the mode and memory words to the settings' bits.
    static int RemapModeBits(int frameBits);

    CTernAutoData* Data() const;

protected:
    CString RecordReference() const override;
    std::vector<CString> PanelLines(const Rows& rows) const override;
};

}  // namespace gannet
