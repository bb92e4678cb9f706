#pragma once
// The pages a device view hosts, over a module's page types: the main page ("MainView", 1031),
// the real-time page ("RLTView", 10025), the sampling page ("SamplingView", 10026), the session
// display ("CurrentSessionView" / "WindowsSessionView", 10029) and, where the module has one, the
// real-curve page ("RealCurveView", 1266). The view reaches them only through these operations,
// which are the pages' own (page refresh, the main page's display, the real-time page's show
// operation, the stream-buffer pointers, the sampling flags and channel mask).
//
// What a module's page types give (PageTypes and PageTypesWithRealCurve below name them in order):
//
//   struct MyPageTypes {
//       using Data = ...;           // the data object the pages show
//       using MainPage = ...;       // Page_BaseView, made from Data*
//       using RealTimePage = ...;   // Page_BaseView, made from Data*, ShowPage(int)
//       using SamplingPage = ...;   // Page_BaseView, made from (Data*, channel mask): m_bProcessing,
//                                   // m_bStreaming, GetDisplayChannels()
//       using SessionView = ...;    // a heap window that frees itself: kClassName, kWindowName,
//                                   // m_pData, SetLangID (its screen's feed attaches to it)
//       using RealCurvePage = ...;  // optional: Page_BaseView, made from Data*
//   };
//
// The set's operations are defined in DevicePageSetImpl.h, which the module's own source
// includes with its page headers to instantiate the set once.

#include <concepts>
#include <memory>
#include <mutex>

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Geometry.h"

class CWnd;

namespace modkit {

// A module's page types named in order, for a module without a real-curve page; then with one.
template <class DataType, class Main, class RealTime, class Sampling, class Session>
struct PageTypes {
    using Data = DataType;
    using MainPage = Main;
    using RealTimePage = RealTime;
    using SamplingPage = Sampling;
    using SessionView = Session;
};
template <class DataType, class Main, class RealTime, class Sampling, class Session, class RealCurve>
struct PageTypesWithRealCurve : PageTypes<DataType, Main, RealTime, Sampling, Session> {
    using RealCurvePage = RealCurve;
};

// Whether a module's page types name a real-curve page.
template <class Types>
concept HasRealCurvePage = requires {
    typename Types::RealCurvePage;
};

// The real-curve page's type where the module has one, else a plain window (always null).
template <class Types>
struct RealCurvePageOf {
    using type = CWnd;
};
template <class Types>
requires HasRealCurvePage<Types>
struct RealCurvePageOf<Types> {
    using type = typename Types::RealCurvePage;
};

template <class Types>
class DevicePageSet {
public:
    using Data = typename Types::Data;

    static constexpr UINT kMainPageId = 1031;
    static constexpr UINT kRealTimePageId = 10025;
    static constexpr UINT kSamplingPageId = 10026;
    static constexpr UINT kSessionDisplayId = 10029;
    static constexpr UINT kRealCurvePageId = 1266;
    static constexpr bool kHasRealCurvePage = HasRealCurvePage<Types>;

    DevicePageSet(Data& data, int displayChannelMask);
    ~DevicePageSet();
    DevicePageSet(const DevicePageSet&) = delete;
    DevicePageSet& operator=(const DevicePageSet&) = delete;

    // Visible children of `view` with an empty rectangle; a page that cannot be created only
    // beeps. The session display reads the feed its screen attaches it to.
    void Create(CWnd* view, LANGID language);
    // Destroys the pages it owns; the session display frees itself with its window.
    void Destroy();
    void Move(const CRect& page);

    // Each page while its window exists.
    typename Types::MainPage* MainPage() const;
    typename Types::RealTimePage* RealTimePage() const;
    typename Types::SamplingPage* SamplingPage() const;
    CWnd* SessionDisplay() const;
    typename Types::SessionView* SessionView() const;
    // The real-curve page; null for a module without one.
    typename RealCurvePageOf<Types>::type* RealCurvePage() const;

    // The main page's refresh operation (its content rebuilt from the data object).
    void RefreshMainPage();
    // The main page shown again from the data object, as on the worker's 10028.
    void UpdateMainPage();
    // The real-time page's show operation (it forgets its last buffer counter) and refresh.
    void ShowRealTimePage(int show);
    void RefreshRealTimePage();
    void ShowSamplingPage(int show);
    void ShowSessionDisplay(int show);
    void ShowRealCurvePage(int show);
    // Every page's window shown or hidden, where it exists.
    void ShowAll(int show);
    // Null detaches the pages that read the stream buffer.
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

}  // namespace modkit
