#pragma once
// The device view's sampling page. Streaming: the device sends one 22-byte sample frame after
// another (25 a second); the page draws five curves, shows the settings the frames carry and can
// record the frames to acquisition files. Converter sampling: eight raw values a read, of which
// the page draws the channels of the display mask, without recording. The frame is the kit's;
// the module gives the channels, the frame's cells, the curves and the settings panel.

#include <array>

#include "modules/kit/pages/SamplingPageFrame.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_SamplingView : public modkit::SamplingPageFrame {
public:
    static constexpr int kFrameBytes = 22;
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 21;
    static constexpr int kRecordedRows = 20;
    static constexpr int kBlockSize = 25;

    // The display mask comes from the device view's settings.
    explicit Page_SamplingView(CTernAutoData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The settings that a stream frame carries (rows 7 to 19), in the host's bit order.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& cells, CTernAutoSettings& out);
    // The frame bits of the mode and memory words to the settings' bits.
    static int RemapModeBits(int frameBits);
    // The channels, frame sizes, commands and texts of the page.
    static modkit::SamplingPageLayout PageLayout();

    CTernAutoData* Data() const;

protected:
    CString RecordReference() const override;
    void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) override;
    void DrawPanel() override;
    void DrawCurves() override;
};

}  // namespace gannet
