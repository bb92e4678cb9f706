#pragma once
// The Bilevel device screen's sampling page ("SamplingView", 10026): the sampled channels the
// device view's worker reads (command 10028, from the shared buffer), shown by the channel mask;
// its pause button sends 10489 to the device view. Its curves and recordings come with the
// screens.

#include <atomic>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/pages/Page_BaseView.h"

namespace bilevel {

class Page_SamplingView : public modkit::Page_BaseView {
public:
    static constexpr UINT ID_SAMPLING_PAUSE = 10489;

    explicit Page_SamplingView(CBilevelData* data, int displayChannels = 0)
        : Page_BaseView(data), m_nDisplayChannels(displayChannels) {}

    void InitPage() override {}
    int UpdateDisplay() override { return 0; }

    void SetDisplayChannels(int mask) { m_nDisplayChannels = mask; }
    int GetDisplayChannels() const { return m_nDisplayChannels; }
    // The pressure-scale word of device memory, read by the worker in converter sampling.
    void SetPressureScaleFlag(int flag) { m_nPressureScaleFlag = flag; }
    int GetPressureScaleFlag() const { return m_nPressureScaleFlag; }

    // 1 paused by the user.
    int m_nPause = 0;
    // The 25 Hz channel stream is on.
    std::atomic<bool> m_bStreaming{false};
    // The display is frozen: the worker leaves the buffer alone.
    std::atomic<bool> m_bFrozen{false};
    // A sample is being drawn: the worker does not replace the buffer meanwhile.
    std::atomic<bool> m_bProcessing{false};
    bool m_bActive = false;

private:
    int m_nDisplayChannels;
    std::atomic<int> m_nPressureScaleFlag{0};
};

}  // namespace bilevel
