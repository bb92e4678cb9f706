/*
 * Keeps a device view's pages as members of one heap-allocated Pages struct, built over a single
 * data object when the set is constructed, while their windows exist only between Create and
 * Destroy. The page getters return null for a page without a window, and the refresh, show and
 * move operations go through them, so calling those before Create does nothing. The stream buffer,
 * the two locks and the sampling flags bypass the getters and reach the page objects directly. The
 * session display differs: it is allocated in Create and remembered only once its window exists.
 */
#pragma once
// The operations of modkit::DevicePageSet, for the one source of a module that instantiates its
// set (with the module's page headers included before this one).

#include "modules/kit/pages/DevicePageSet.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace modkit {

namespace detail {

// The real-curve page of the types that have one; nothing for the others.
template <class Types>
struct RealCurveSlot {
    // Takes and ignores the data pointer so that Pages can construct its slot the same way with or
    // without a real-curve page; the null windows below make the set's loops and getters skip it.
    explicit RealCurveSlot(typename Types::Data*) {}
    CWnd* Window() { return nullptr; }
    CWnd* Page() { return nullptr; }
    void SetStreamBuffer(CByteArray*) {}
};

// Chosen over the empty slot when the types name a RealCurvePage. Both forms must offer the same
// functions, since the set calls them without asking which one it has.
template <class Types>
requires HasRealCurvePage<Types>
struct RealCurveSlot<Types> {
    explicit RealCurveSlot(typename Types::Data* data) : page(data) {}
    CWnd* Window() { return &page; }
    typename Types::RealCurvePage* Page() { return &page; }
    void SetStreamBuffer(CByteArray* buffer) { page.SetStreamBuffer(buffer); }
    typename Types::RealCurvePage page;
};

}  // namespace detail

template <class Types>
struct DevicePageSet<Types>::Pages {
    // Inside the initialisers, data means the parameter. The pages receive its address and the
    // member below is only a reference, so the data object must outlive the set.
    Pages(Data& data, int mask) : data(data), main(&data), realTime(&data), sampling(&data, mask), realCurve(&data) {}
    Data& data;
    typename Types::MainPage main;
    typename Types::RealTimePage realTime;
    typename Types::SamplingPage sampling;
    detail::RealCurveSlot<Types> realCurve;
    typename Types::SessionView* session = nullptr;  // frees itself with its window
};

template <class Types>
DevicePageSet<Types>::DevicePageSet(Data& data, int displayChannelMask)
    : m_pages(std::make_unique<Pages>(data, displayChannelMask)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Pages type to
// delete it.
template <class Types>
DevicePageSet<Types>::~DevicePageSet() = default;

template <class Types>
void DevicePageSet<Types>::Create(CWnd* view, LANGID language) {
    using SessionViewType = typename Types::SessionView;
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const CRect none(0, 0, 0, 0);
    // A page whose creation fails keeps no window handle, so its getter stays null and later
    // operations pass over it while the other pages work on.
    if (!m_pages->main.Create(nullptr, u"MainView", style, none, view, kMainPageId)) MessageBeep(MB_OK);
    if (!m_pages->realTime.Create(nullptr, u"RLTView", style, none, view, kRealTimePageId)) MessageBeep(MB_OK);
    if (!m_pages->sampling.Create(nullptr, u"SamplingView", style, none, view, kSamplingPageId)) MessageBeep(MB_OK);
    if (CWnd* realCurve = m_pages->realCurve.Window())
        if (!realCurve->Create(nullptr, u"RealCurveView", style, none, view, kRealCurvePageId)) MessageBeep(MB_OK);
    auto* session = new SessionViewType;
    if (session->Create(SessionViewType::kClassName, SessionViewType::kWindowName, style, none, view,
                        kSessionDisplayId)) {
        // The data pointer and language are set after Create returns, so handlers that run during
        // the window's creation cannot count on them. The pointer is kept last, and only on
        // success.
        session->m_pData = &m_pages->data;
        session->SetLangID(language);
        m_pages->session = session;
    } else {
        delete session;
        MessageBeep(MB_OK);
    }
}

template <class Types>
void DevicePageSet<Types>::Destroy() {
    // Only the windows go; the page objects stay in Pages until the set is destroyed. The handle
    // test skips pages that were never created or are already gone.
    for (CWnd* page : {static_cast<CWnd*>(&m_pages->main), static_cast<CWnd*>(&m_pages->realTime),
                       static_cast<CWnd*>(&m_pages->sampling), m_pages->realCurve.Window()})
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
    // The session window is not destroyed here, only forgotten, because the object frees itself
    // and the pointer would otherwise dangle.
    m_pages->session = nullptr;
}

template <class Types>
void DevicePageSet<Types>::Move(const CRect& page) {
    // The casts give the list one element type, CWnd*, as the getters return different page types.
    for (CWnd* w : {static_cast<CWnd*>(MainPage()), static_cast<CWnd*>(RealTimePage()),
                    static_cast<CWnd*>(SamplingPage()), static_cast<CWnd*>(RealCurvePage()), SessionDisplay()})
        if (w) w->MoveWindow(&page, TRUE);
}

template <class Types>
typename Types::MainPage* DevicePageSet<Types>::MainPage() const {
    return m_pages->main.GetSafeHwnd() ? &m_pages->main : nullptr;
}

template <class Types>
typename Types::RealTimePage* DevicePageSet<Types>::RealTimePage() const {
    return m_pages->realTime.GetSafeHwnd() ? &m_pages->realTime : nullptr;
}

template <class Types>
typename Types::SamplingPage* DevicePageSet<Types>::SamplingPage() const {
    return m_pages->sampling.GetSafeHwnd() ? &m_pages->sampling : nullptr;
}

template <class Types>
typename RealCurvePageOf<Types>::type* DevicePageSet<Types>::RealCurvePage() const {
    // Either the real page type or a null CWnd*, so the null test must come before the handle
    // test.
    auto* page = m_pages->realCurve.Page();
    return page && page->GetSafeHwnd() ? page : nullptr;
}

template <class Types>
CWnd* DevicePageSet<Types>::SessionDisplay() const {
    return SessionView();
}

template <class Types>
typename Types::SessionView* DevicePageSet<Types>::SessionView() const {
    // The object is followed to ask for its window, so Destroy must have cleared the pointer
    // before the session window frees itself.
    return m_pages->session && m_pages->session->GetSafeHwnd() ? m_pages->session : nullptr;
}

template <class Types>
void DevicePageSet<Types>::RefreshMainPage() {
    if (MainPage()) m_pages->main.InitPage();
}

template <class Types>
void DevicePageSet<Types>::UpdateMainPage() {
    if (MainPage()) m_pages->main.UpdateDisplay();
}

template <class Types>
void DevicePageSet<Types>::ShowRealTimePage(int show) {
    if (RealTimePage()) m_pages->realTime.ShowPage(show);
}

template <class Types>
void DevicePageSet<Types>::RefreshRealTimePage() {
    if (RealTimePage()) m_pages->realTime.InitPage();
}

template <class Types>
void DevicePageSet<Types>::ShowSamplingPage(int show) {
    if (CWnd* w = SamplingPage()) w->ShowWindow(show);
}

template <class Types>
void DevicePageSet<Types>::ShowSessionDisplay(int show) {
    if (CWnd* w = SessionDisplay()) w->ShowWindow(show);
}

template <class Types>
void DevicePageSet<Types>::ShowRealCurvePage(int show) {
    if (CWnd* w = RealCurvePage()) w->ShowWindow(show);
}

template <class Types>
void DevicePageSet<Types>::ShowAll(int show) {
    for (CWnd* w : {static_cast<CWnd*>(MainPage()), static_cast<CWnd*>(RealTimePage()),
                    static_cast<CWnd*>(SamplingPage()), static_cast<CWnd*>(RealCurvePage()), SessionDisplay()})
        if (w) w->ShowWindow(show);
}

template <class Types>
void DevicePageSet<Types>::SetStreamBuffer(CByteArray* buffer) {
    // Handed over whether or not the windows exist. The set takes neither buffer lock here.
    m_pages->realTime.SetStreamBuffer(buffer);
    m_pages->sampling.SetStreamBuffer(buffer);
    m_pages->realCurve.SetStreamBuffer(buffer);
}

template <class Types>
std::mutex& DevicePageSet<Types>::RealTimeBufferLock() {
    // The mutex lives in the page object, so the reference holds for the set's lifetime, even
    // without a window.
    return m_pages->realTime.m_StreamBufferLock;
}

template <class Types>
std::mutex& DevicePageSet<Types>::SamplingBufferLock() {
    return m_pages->sampling.m_StreamBufferLock;
}

template <class Types>
bool DevicePageSet<Types>::IsSamplingProcessing() const {
    return m_pages->sampling.m_bProcessing;
}

template <class Types>
void DevicePageSet<Types>::SetSamplingStreaming(bool streaming) {
    // Written to the page object itself, so a value set before Create is kept.
    m_pages->sampling.m_bStreaming = streaming;
}

template <class Types>
bool DevicePageSet<Types>::IsSamplingStreaming() const {
    return m_pages->sampling.m_bStreaming;
}

template <class Types>
int DevicePageSet<Types>::GetDisplayChannelMask() const {
    return m_pages->sampling.GetDisplayChannels();
}

}  // namespace modkit
