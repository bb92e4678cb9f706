#pragma once
// The pages the Osprey device screen hosts, as shells with their names, ids and the members the
// screen uses; their content comes with the screens they belong to. Each reads the screen's data
// object and repaints on the worker's command 10028.

#include <atomic>
#include <functional>

#include "modules/kit/pages/Page_BaseView.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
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

// The session display (class "CurrentSessionView", window "WindowsSessionView", 10029): the
// current session or a stored one as the worker reads it; it frees itself with its window.
class CDisplaySessionView : public CWnd {
public:
    static constexpr const char16_t* kClassName = u"CurrentSessionView";
    static constexpr const char16_t* kWindowName = u"WindowsSessionView";
    static constexpr UINT kRefreshCommand = 10028;
    enum DisplayMode : int { STORED_SESSION = 0, CURRENT_SESSION = 1 };

    static constexpr UINT kPreviousButton = 10041;
    static constexpr UINT kNextButton = 10042;

    CDisplaySessionView() { MapCommand(kRefreshCommand, &CDisplaySessionView::Refresh); }
    void SetLangID(LANGID language) { m_wLanguage = language; }
    // The session shown again from the device buffer: a stored one becomes the loaded session.
    void Refresh() {
        ++m_nRefreshes;
        if (m_nDisplayMode == STORED_SESSION && m_bSessionRead && m_copyBuffer) {
            CByteArray bytes;
            m_copyBuffer(bytes);
            if (bytes.GetSize() >= m_nSessionSize && m_nSessionSize > 0) {
                delete m_pLoadedSession;
                m_pLoadedSession = new COspreySession(1, bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()),
                                                      m_nSessionSize / 2, 0, 0);
            }
        }
        if (GetSafeHwnd()) Invalidate(FALSE);
    }
    // The previous (older) and next (newer) session buttons.
    void EnableBrowse(bool previous, bool next) {
        m_bPreviousEnabled = previous;
        m_bNextEnabled = next;
    }
    bool IsPreviousEnabled() const { return m_bPreviousEnabled; }
    bool IsNextEnabled() const { return m_bNextEnabled; }

    COspreyData* m_pData = nullptr;
    int m_nSessionIndex = 0;
    int m_nSessionCount = 0;
    int m_nSessionSize = 0;
    int m_nCurrentSessionSize = 0;
    int m_nMinPressure = 0;
    int m_nMaxPressure = 0;
    const std::atomic<UINT>* m_pMinuteCount = nullptr;
    // Copies the device buffer out under its lock.
    std::function<void(CByteArray&)> m_copyBuffer;
    LANGID m_wLanguage = 1033;
    int m_nDisplayMode = CURRENT_SESSION;
    COspreySession* m_pLoadedSession = nullptr;  // owned
    // The user's pause, and set once the worker has read the stored session shown.
    std::atomic<bool> m_bHold{false};
    std::atomic<bool> m_bSessionRead{false};
    int m_nRefreshes = 0;

protected:
    bool m_bPreviousEnabled = false;
    bool m_bNextEnabled = false;

    void PostNcDestroy() override {
        delete m_pLoadedSession;
        delete this;
    }
};

}  // namespace osprey
