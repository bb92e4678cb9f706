#pragma once
// The pages the device screen hosts, as the screen uses them: the main page ("MainView", 1031),
// the real-time page ("RLTView", 10025), the sampling page ("SamplingView", 10026) and the session
// display ("CurrentSessionView" / "WindowsSessionView", 10029). The screen reaches them only
// through these operations, which are the pages' own (page refresh, the main page's display, the
// real-time page's show operation, the stream-buffer pointers, the sampling flags and channel
// mask).

#include <memory>
#include <mutex>

#include "modules/gannet/data/CTernAutoData.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Geometry.h"

class CWnd;

namespace gannet {

class CDisplaySessionView;

class DevicePageSet {
public:
    static constexpr UINT kMainPageId = 1031;
    static constexpr UINT kRealTimePageId = 10025;
    static constexpr UINT kSamplingPageId = 10026;
    static constexpr UINT kSessionDisplayId = 10029;

    DevicePageSet(CTernAutoData& data, int displayChannelMask);
    ~DevicePageSet();
    DevicePageSet(const DevicePageSet&) = delete;
    DevicePageSet& operator=(const DevicePageSet&) = delete;

    // Visible children of `view` with an empty rectangle; a page that cannot be created only
    // beeps. The session display reads the view's stream buffer under its lock.
    void Create(CWnd* view, CByteArray& streamBuffer, std::mutex& streamLock, UINT& flowRecordCount, LANGID language);
    // Destroys and deletes the three pages; the session display frees itself with its window.
    void Destroy();
    void Move(const CRect& page);

    CWnd* MainPage() const;
    CWnd* RealTimePage() const;
    CWnd* SamplingPage() const;
    CWnd* SessionDisplay() const;
    CDisplaySessionView* SessionView() const;

    // The main page's refresh operation (its content rebuilt from the data object).
    void RefreshMainPage();
    // The main page shown again from the data object, as on the worker's 10028.
    void UpdateMainPage();
    // The real-time page's show operation (it forgets its last buffer counter) and refresh.
    void ShowRealTimePage(int show);
    void RefreshRealTimePage();
    void ShowSamplingPage(int show);
    void ShowSessionDisplay(int show);
    // Null detaches the real-time and sampling pages from the stream buffer.
    void SetStreamBuffer(CByteArray* buffer);
    // What the real-time and sampling pages hold while they copy the buffer out; the worker
    // holds it too while it replaces the buffer for that page.
    std::mutex& RealTimeBufferLock();
    std::mutex& SamplingBufferLock();
    // The sampling page: processing a block, streaming its channels, its display channel mask.
    bool IsSamplingProcessing() const;
    bool IsSamplingStreaming() const;
    void SetSamplingStreaming(bool streaming);
    int GetDisplayChannelMask() const;

private:
    struct Pages;
    std::unique_ptr<Pages> m_pages;
};

}  // namespace gannet
