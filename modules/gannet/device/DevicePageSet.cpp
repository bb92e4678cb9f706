#include "modules/gannet/device/DevicePageSet.h"

#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/gannet/screens/Page_MainView.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

struct DevicePageSet::Pages {
    Pages(CTernAutoData& data, int mask) : data(data), main(&data), realTime(&data), sampling(&data, mask) {}
    CTernAutoData& data;
    Page_MainView main;
    Page_RLTView realTime;
    Page_SamplingView sampling;
    CDisplaySessionView* session = nullptr;  // frees itself with its window
};

DevicePageSet::DevicePageSet(CTernAutoData& data, int displayChannelMask)
    : m_pages(std::make_unique<Pages>(data, displayChannelMask)) {}

DevicePageSet::~DevicePageSet() = default;

void DevicePageSet::Create(CWnd* view, CByteArray& streamBuffer, std::mutex& streamLock, UINT& flowRecordCount,
                           LANGID language) {
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const CRect none(0, 0, 0, 0);
    if (!m_pages->main.Create(nullptr, u"MainView", style, none, view, kMainPageId)) MessageBeep(MB_OK);
    if (!m_pages->realTime.Create(nullptr, u"RLTView", style, none, view, kRealTimePageId)) MessageBeep(MB_OK);
    if (!m_pages->sampling.Create(nullptr, u"SamplingView", style, none, view, kSamplingPageId)) MessageBeep(MB_OK);
    auto* session = new CDisplaySessionView;
    if (session->Create(CDisplaySessionView::kClassName, CDisplaySessionView::kWindowName, style, none, view,
                        kSessionDisplayId)) {
        session->m_pData = &m_pages->data;
        session->m_pBuffer = &streamBuffer;
        session->m_pBufferLock = &streamLock;
        session->m_pFlowRecordCount = &flowRecordCount;
        session->SetLangID(language);
        m_pages->session = session;
    } else {
        delete session;
        MessageBeep(MB_OK);
    }
}

void DevicePageSet::Destroy() {
    for (CWnd* page : {static_cast<CWnd*>(&m_pages->main), static_cast<CWnd*>(&m_pages->realTime),
                       static_cast<CWnd*>(&m_pages->sampling)})
        if (page->GetSafeHwnd()) page->DestroyWindow();
    m_pages->session = nullptr;
}

void DevicePageSet::Move(const CRect& page) {
    for (CWnd* w : {MainPage(), RealTimePage(), SamplingPage(), SessionDisplay()})
        if (w) w->MoveWindow(&page, TRUE);
}

CWnd* DevicePageSet::MainPage() const {
    return m_pages->main.GetSafeHwnd() ? &m_pages->main : nullptr;
}
CWnd* DevicePageSet::RealTimePage() const {
    return m_pages->realTime.GetSafeHwnd() ? &m_pages->realTime : nullptr;
}
CWnd* DevicePageSet::SamplingPage() const {
    return m_pages->sampling.GetSafeHwnd() ? &m_pages->sampling : nullptr;
}
CWnd* DevicePageSet::SessionDisplay() const {
    return SessionView();
}

CDisplaySessionView* DevicePageSet::SessionView() const {
    return m_pages->session && m_pages->session->GetSafeHwnd() ? m_pages->session : nullptr;
}

void DevicePageSet::RefreshMainPage() {
    if (MainPage()) m_pages->main.InitPage();
}

void DevicePageSet::UpdateMainPage() {
    if (MainPage()) m_pages->main.UpdateDisplay();
}

void DevicePageSet::ShowRealTimePage(int show) {
    if (RealTimePage()) m_pages->realTime.ShowPage(show);
}

void DevicePageSet::RefreshRealTimePage() {
    if (RealTimePage()) m_pages->realTime.InitPage();
}

void DevicePageSet::ShowSamplingPage(int show) {
    if (CWnd* w = SamplingPage()) w->ShowWindow(show);
}

void DevicePageSet::ShowSessionDisplay(int show) {
    if (CWnd* w = SessionDisplay()) w->ShowWindow(show);
}

void DevicePageSet::SetStreamBuffer(CByteArray* buffer) {
    m_pages->realTime.SetStreamBuffer(buffer);
    m_pages->sampling.SetStreamBuffer(buffer);
}

std::mutex& DevicePageSet::RealTimeBufferLock() {
    return m_pages->realTime.m_StreamBufferLock;
}

std::mutex& DevicePageSet::SamplingBufferLock() {
    return m_pages->sampling.m_StreamBufferLock;
}

bool DevicePageSet::IsSamplingProcessing() const {
    return m_pages->sampling.m_bProcessing;
}

void DevicePageSet::SetSamplingStreaming(bool streaming) {
    m_pages->sampling.m_bStreaming = streaming;
}

bool DevicePageSet::IsSamplingStreaming() const {
    return m_pages->sampling.m_bStreaming;
}

int DevicePageSet::GetDisplayChannelMask() const {
    return m_pages->sampling.GetDisplayChannels();
}

}  // namespace gannet
