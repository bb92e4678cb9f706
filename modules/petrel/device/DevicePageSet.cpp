#include "modules/petrel/device/DevicePageSet.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace petrel {

DevicePageSet::DevicePageSet(CTernBilData& data, int displayChannelMask)
    : m_main(&data), m_realTime(&data), m_sampling(&data, displayChannelMask), m_realCurve(&data) {}

DevicePageSet::~DevicePageSet() = default;

void DevicePageSet::Create(CWnd* view) {
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const CRect none(0, 0, 0, 0);
    const struct {
        CWnd* page;
        const char16_t* name;
        UINT id;
    } pages[] = {{&m_main, u"MainView", kMainPageId},
                 {&m_realTime, u"RLTView", kRealTimePageId},
                 {&m_sampling, u"SamplingView", kSamplingPageId},
                 {&m_realCurve, u"RealCurveView", kRealCurvePageId}};
    for (const auto& p : pages)
        if (!p.page->Create(nullptr, p.name, style, none, view, p.id)) MessageBeep(MB_OK);
    auto* session = new CDisplaySessionView;
    if (session->Create(CDisplaySessionView::kClassName, CDisplaySessionView::kWindowName, style, none, view,
                        kSessionDisplayId)) {
        m_session = session;
    } else {
        delete session;
        MessageBeep(MB_OK);
    }
}

void DevicePageSet::Destroy() {
    for (CWnd* page : {static_cast<CWnd*>(&m_main), static_cast<CWnd*>(&m_realTime), static_cast<CWnd*>(&m_sampling),
                       static_cast<CWnd*>(&m_realCurve)})
        if (page->GetSafeHwnd()) page->DestroyWindow();
    m_session = nullptr;
}

void DevicePageSet::Move(const CRect& page) {
    for (CWnd* w :
         {static_cast<CWnd*>(MainPage()), static_cast<CWnd*>(RealTimePage()), static_cast<CWnd*>(SamplingPage()),
          static_cast<CWnd*>(RealCurvePage()), static_cast<CWnd*>(SessionDisplay())})
        if (w) w->MoveWindow(&page, TRUE);
}

Page_MainView* DevicePageSet::MainPage() const {
    return m_main.GetSafeHwnd() ? const_cast<Page_MainView*>(&m_main) : nullptr;
}
Page_RLTView* DevicePageSet::RealTimePage() const {
    return m_realTime.GetSafeHwnd() ? const_cast<Page_RLTView*>(&m_realTime) : nullptr;
}
Page_SamplingView* DevicePageSet::SamplingPage() const {
    return m_sampling.GetSafeHwnd() ? const_cast<Page_SamplingView*>(&m_sampling) : nullptr;
}
Page_RealCurveView* DevicePageSet::RealCurvePage() const {
    return m_realCurve.GetSafeHwnd() ? const_cast<Page_RealCurveView*>(&m_realCurve) : nullptr;
}
CDisplaySessionView* DevicePageSet::SessionDisplay() const {
    return m_session && m_session->GetSafeHwnd() ? m_session : nullptr;
}

void DevicePageSet::ShowAll(int show) {
    for (CWnd* w :
         {static_cast<CWnd*>(MainPage()), static_cast<CWnd*>(RealTimePage()), static_cast<CWnd*>(SamplingPage()),
          static_cast<CWnd*>(RealCurvePage()), static_cast<CWnd*>(SessionDisplay())})
        if (w) w->ShowWindow(show);
}

void DevicePageSet::SetStreamBuffer(CByteArray* buffer) {
    m_realTime.SetStreamBuffer(buffer);
    m_realCurve.SetStreamBuffer(buffer);
    m_sampling.SetStreamBuffer(buffer);
}

int DevicePageSet::GetDisplayChannelMask() const {
    return m_sampling.GetDisplayChannels();
}

}  // namespace petrel
