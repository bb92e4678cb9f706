#pragma once
// The pages the Osprey device screen hosts, as shells with their names, ids and the members the
// screen uses; their content comes with the screens they belong to. Each reads the screen's data
// object and repaints on the worker's command 10028.

#include <atomic>
#include <functional>

#include "modules/kit/pages/Page_BaseView.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/screens/CDisplaySessionView.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CWnd.h"

namespace osprey {

// The main page ("MainView", 1031): the device picture with its display and the screen's buttons.
class Page_MainView : public modkit::Page_BaseView {
public:
    using Page_BaseView::Page_BaseView;
    void InitPage() override { UpdateInfoTexts(); }
    int UpdateDisplay() override {
        UpdateInfoTexts();
        DrawDeviceDisplay();
        return 0;
    }
    // The information texts rebuilt from the device view's data.
    virtual void UpdateInfoTexts() {}
    // The picture of the device's display redrawn from the current settings.
    void DrawDeviceDisplay() {
        if (GetSafeHwnd()) Invalidate(FALSE);
    }
};

// The real-time page ("RLTView", 10025): the ten-second buffers; command 10491 starts a
// synchronised recording.
class Page_RLTView : public modkit::Page_BaseView {
public:
    static constexpr UINT kSynchroRecordCommand = 10491;

    explicit Page_RLTView(CPPCData* data) : Page_BaseView(data) {
        MapCommand(kSynchroRecordCommand, &Page_RLTView::OnSynchroRecord);
    }
    void InitPage() override {}
    int UpdateDisplay() override {
        ++m_nBuffers;
        return 0;
    }
    void ShowPage(int show) {
        if (GetSafeHwnd()) ShowWindow(show);
    }
    // Buffers taken and synchronised recordings started, while the page has no drawing of its own.
    int m_nBuffers = 0;
    int m_nSynchroRecords = 0;

private:
    void OnSynchroRecord() { ++m_nSynchroRecords; }
};

// The sampling page ("SamplingView", 10026): the streamed frames or the converter's samples.
class Page_SamplingView : public modkit::Page_BaseView {
public:
    Page_SamplingView(CPPCData* data, int channelMask) : Page_BaseView(data), m_nDisplayChannels(channelMask) {}
    void InitPage() override {}
    int UpdateDisplay() override { return 0; }
    int GetDisplayChannels() const { return m_nDisplayChannels; }
    void SetDisplayChannels(int mask) { m_nDisplayChannels = mask; }

    // The 25 Hz stream runs (the streaming dialog's choice).
    bool m_bStreaming = false;
    // The user's pause of the acquisition (command 10489).
    bool m_bFrozen = false;
    // Set while the page draws its last block: the worker does not replace it meanwhile.
    std::atomic<bool> m_bProcessing{false};

private:
    int m_nDisplayChannels;
};

}  // namespace osprey
