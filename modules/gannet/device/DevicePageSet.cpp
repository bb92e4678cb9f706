#include "modules/gannet/device/DevicePageSet.h"

#include "modules/gannet/device/StandInPage.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

// Until the page classes exist, stand-ins with the pages' names and identifiers take their
// places; the sampling page's flags and mask are kept here. The session display is its own.
struct DevicePageSet::Pages {
    Pages(CTernAutoData& data, int mask)
        : data(data), main(&data, true), realTime(&data, false), sampling(&data, false), displayMask(mask) {}
    CTernAutoData& data;
    StandInPage main;
    StandInPage realTime;
    StandInPage sampling;
    CDisplaySessionView* session = nullptr;  // frees itself with its window
    CByteArray* streamBuffer = nullptr;
    bool samplingStreaming = false;
    int displayMask;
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
    m_pages->main.Refresh();
}

void DevicePageSet::DrawMainDisplay() {
    m_pages->main.Refresh();
}

void DevicePageSet::ShowRealTimePage(int show) {
    if (CWnd* w = RealTimePage()) w->ShowWindow(show);
}

void DevicePageSet::RefreshRealTimePage() {
    m_pages->realTime.Refresh();
}

void DevicePageSet::ShowSamplingPage(int show) {
    if (CWnd* w = SamplingPage()) w->ShowWindow(show);
}

void DevicePageSet::ShowSessionDisplay(int show) {
    if (CWnd* w = SessionDisplay()) w->ShowWindow(show);
}

void DevicePageSet::SetStreamBuffer(CByteArray* buffer) {
    m_pages->streamBuffer = buffer;
}

bool DevicePageSet::IsSamplingProcessing() const {
    return false;
}

bool DevicePageSet::IsSamplingStreaming() const {
    return m_pages->samplingStreaming;
}

int DevicePageSet::GetDisplayChannelMask() const {
    return m_pages->displayMask;
}

}  // namespace gannet
