/*
 * Connects a page to the device view that holds it. Requests and link or back messages go up to
 * the parent window, an update command becomes a call of the page's own UpdateDisplay, and the
 * worker's bytes are copied out under a lock. It also paints the gradient behind the page.
 */
#include "modules/kit/pages/Page_BaseView.h"

#include "common/base/HeronMessages.h"
#include "platform/ui/CDC.h"

namespace modkit {

Page_BaseView::Page_BaseView(CPPCData* data) : m_pData(data) {
    MapMessage(UM_SET_PROTOCOL_THREAD, &Page_BaseView::OnSetProtocolThread);
    MapMessage(UM_GO_BACK, &Page_BaseView::OnGoBack);
    MapCommand(kUpdateCommand, &Page_BaseView::OnUpdate);
}

Page_BaseView::~Page_BaseView() {
    m_pData = nullptr;
}

// Copies under the lock, so that the caller can work on `out` without holding up the worker. An
// empty buffer gives true and an empty `out`; without a buffer `out` keeps its old content.
bool Page_BaseView::TakeStreamBuffer(std::vector<BYTE>& out) {
    const std::lock_guard<std::mutex> hold(m_StreamBufferLock);
    if (!m_pStreamBuffer) return false;
    const BYTE* bytes = m_pStreamBuffer->GetData();
    out.assign(bytes, bytes + m_pStreamBuffer->GetSize());
    return true;
}

LRESULT Page_BaseView::SendToParent(UINT id) {
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(WM_COMMAND, id, 0) : 0;
}

// For the device view a page's UM_SET_PROTOCOL_THREAD always means that the link is closed.
LRESULT Page_BaseView::OnSetProtocolThread(WPARAM, LPARAM) {
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0) : 0;
}

LRESULT Page_BaseView::OnGoBack(WPARAM wParam, LPARAM lParam) {
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(UM_GO_BACK, wParam, lParam) : 0;
}

void Page_BaseView::OnUpdate() {
    UpdateDisplay();
}

void Page_BaseView::FillGradient(CDC& dc, const CRect& rect) {
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // A TRIVERTEX colour has 16 bits a channel, so the 8-bit value moves to the high byte: 228
    // becomes 58368 (0xE400).
    vertices[0].Red = static_cast<COLOR16>(GetRValue(kGradientTop) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(kGradientTop) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(kGradientTop) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(kGradientBottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(kGradientBottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(kGradientBottom) << 8);
    GRADIENT_RECT mesh{0, 1};
    dc.GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

// TRUE reports the background as erased, so no default brush is painted over the gradient.
BOOL Page_BaseView::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    FillGradient(*dc, client);
    return TRUE;
}

}  // namespace modkit
