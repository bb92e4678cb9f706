#pragma once
// The base of every page shown inside a device view: a child window that reads the view's data
// object and the byte array the view's worker fills for the page being shown, and sends every
// request to the view. It repaints itself on command 10028 (posted by the worker when new data
// is ready) and passes the link and back messages on to the view.

#include <mutex>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"

class CPPCData;

namespace modkit {

class Page_BaseView : public CWnd {
public:
    // Posted by the device view's worker to the page it feeds.
    static constexpr UINT kUpdateCommand = 10028;
    static constexpr COLORREF kGradientTop = RGB(228, 233, 235);
    static constexpr COLORREF kGradientBottom = RGB(197, 207, 219);

    // The data object belongs to the device view.
    explicit Page_BaseView(CPPCData* data);
    ~Page_BaseView() override;

    // Builds the page's content from the data object (the page refresh).
    virtual void InitPage() = 0;
    // Repaints the page with the latest data.
    virtual int UpdateDisplay() = 0;

    CPPCData* m_pData = nullptr;
    // The device view's stream buffer while this page is fed, null otherwise. The worker holds
    // m_StreamBufferLock while it replaces the buffer's content; the page holds it while it
    // copies the content out, so the two never overlap.
    CByteArray* m_pStreamBuffer = nullptr;
    std::mutex m_StreamBufferLock;
    void SetStreamBuffer(CByteArray* buffer) {
        const std::lock_guard<std::mutex> hold(m_StreamBufferLock);
        m_pStreamBuffer = buffer;
    }

protected:
    // The stream buffer's content as it stands, taken under the lock; false when there is no
    // buffer.
    bool TakeStreamBuffer(std::vector<BYTE>& out);
    // WM_COMMAND `id` (wParam the id, lParam 0) sent to the device view; 0 without a parent.
    LRESULT SendToParent(UINT id);

    BOOL OnEraseBkgnd(CDC* dc) override;
    // Fills `rect` with the page's vertical gradient.
    static void FillGradient(CDC& dc, const CRect& rect);

private:
    LRESULT OnSetProtocolThread(WPARAM wParam, LPARAM lParam);
    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    void OnUpdate();
};

}  // namespace modkit
