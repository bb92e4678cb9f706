#pragma once
// The pages the bilevel device screen hosts, as the screen uses them: the main page ("MainView",
// 1031), the real-time page ("RLTView", 10025), the sampling page ("SamplingView", 10026), the
// real-curve page ("RealCurveView", 1266) and the session display ("CurrentSessionView" /
// "WindowsSessionView", 10029).

#include <memory>

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DevicePages.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Geometry.h"

class CWnd;

namespace petrel {

class DevicePageSet {
public:
    static constexpr UINT kMainPageId = 1031;
    static constexpr UINT kRealTimePageId = 10025;
    static constexpr UINT kSamplingPageId = 10026;
    static constexpr UINT kRealCurvePageId = 1266;
    static constexpr UINT kSessionDisplayId = 10029;

    DevicePageSet(CTernBilData& data, int displayChannelMask);
    ~DevicePageSet();
    DevicePageSet(const DevicePageSet&) = delete;
    DevicePageSet& operator=(const DevicePageSet&) = delete;

    // Visible children of `view` with an empty rectangle; a page that cannot be created only
    // beeps.
    void Create(CWnd* view);
    // Destroys the four pages; the session display frees itself with its window.
    void Destroy();
    void Move(const CRect& page);

    Page_MainView* MainPage() const;
    Page_RLTView* RealTimePage() const;
    Page_SamplingView* SamplingPage() const;
    Page_RealCurveView* RealCurvePage() const;
    CDisplaySessionView* SessionDisplay() const;
    // Each page's window shown or hidden, when it exists.
    void ShowAll(int show);
    // Null detaches the real-time, real-curve and sampling pages from the stream buffer.
    void SetStreamBuffer(CByteArray* buffer);
    int GetDisplayChannelMask() const;

private:
    Page_MainView m_main;
    Page_RLTView m_realTime;
    Page_SamplingView m_sampling;
    Page_RealCurveView m_realCurve;
    CDisplaySessionView* m_session = nullptr;  // frees itself with its window
};

}  // namespace petrel
