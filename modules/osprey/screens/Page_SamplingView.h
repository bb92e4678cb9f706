#pragma once
// The Osprey device screen's sampling page ("SamplingView", 10026). Streaming: the device sends
// one 22-byte channel frame after another (25 a second); the page decodes each into twenty
// rows, shows the settings the frames carry in a panel, draws five curves with their values and
// can record blocks of 25 samples to twenty channel files. Converter sampling: eight raw values a
// read, of which the page draws the channels of the display mask, without recording. The page
// is the kit's auto-CPAP sampling page; the module gives how its settings record reads a frame,
// and its panel's place.

#include <array>

#include "modules/kit/pages/AutoCpapSamplingPage.h"

namespace osprey {

class COspreyData;
class COspreySettings;

class Page_SamplingView : public modkit::autocpap::SamplingPage {
public:
    // The display mask comes from the device view's settings.
    explicit Page_SamplingView(COspreyData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The settings a frame's rows carry (rows 7 to 19) into a Cedar's scratch record.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& rows, COspreySettings& out);
    // The panel's lines for those settings, from its title on.
    static std::vector<CString> PanelLines(const COspreySettings& settings);
    // The kit's, with a repeated frame dropped.
    static modkit::SamplingPageLayout PageLayout();

    COspreyData* Data() const;
    // The worker's notification (command 10028): the sample taken from the stream buffer.
    int TakeSample() { return SamplingPageFrame::UpdateDisplay(); }
    int UpdateDisplay() override { return TakeSample(); }
    void SetOption(int) {}

protected:
    CString RecordReference() const override;
    std::vector<CString> PanelLines(const Rows& rows) const override;
};

}  // namespace osprey
