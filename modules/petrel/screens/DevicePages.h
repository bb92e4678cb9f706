#pragma once
// The pages the bilevel device screen hosts, as shells with their names, ids and the operations
// the screen calls; their content comes with the screens they belong to. Each reads the screen's
// data object and repaints on the worker's command 10028.

#include <atomic>

#include "modules/kit/pages/Page_BaseView.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/CDisplaySessionView.h"
#include "modules/petrel/screens/Page_MainView.h"
#include "modules/petrel/screens/Page_RLTView.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CWnd.h"

namespace petrel {

// The sampling page ("SamplingView", 10026): the streamed or converter samples.
class Page_SamplingView : public modkit::Page_BaseView {
public:
    Page_SamplingView(CPPCData* data, int channelMask) : Page_BaseView(data), m_nDisplayChannels(channelMask) {}
    void InitPage() override {}
    int UpdateDisplay() override { return 0; }
    void SetDisplayChannels(int mask) { m_nDisplayChannels = mask; }
    int GetDisplayChannels() const { return m_nDisplayChannels; }
    bool IsStreaming() const { return m_bStreaming; }
    void SetStreaming(bool on) { m_bStreaming = on; }
    std::atomic<bool> m_bStreaming{false};
    // The value byte of the word at 0x17FFFF that the worker reads with converter samples.
    void SetPressureScaleFlag(BYTE flag) { m_PressureScaleFlag = flag; }
    BYTE GetPressureScaleFlag() const { return m_PressureScaleFlag; }

    // The user's pause.
    bool m_bFrozen = false;
    // Set while the page draws its last block: the worker does not replace it meanwhile.
    std::atomic<bool> m_bProcessing{false};

private:
    int m_nDisplayChannels;
    BYTE m_PressureScaleFlag = 0;
};

// The real-curve page ("RealCurveView", 1266): the converter's real curve.
class Page_RealCurveView : public modkit::Page_BaseView {
public:
    using Page_BaseView::Page_BaseView;
    void InitPage() override {}
    int UpdateDisplay() override { return 0; }

    // Set while the page draws its last block: the worker does not replace it meanwhile.
    std::atomic<bool> m_bProcessing{false};
};

}  // namespace petrel
