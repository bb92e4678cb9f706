#pragma once
// The device screen's session display for the bilevel devices: the session in progress or one
// stored session read from the device, parsed from the buffer the device screen's worker fills,
// drawn as three text blocks, the minute curves (rate, spontaneous cycles on the MapleST, leak,
// volume, settings-change marks) and four histograms. Stored sessions shown while browsing back
// are added to the data object as copies, so that its export holds them.

#include <memory>

#include "modules/kit/screens/SessionDisplayFrame.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"

namespace petrel {

class CDisplaySessionView : public modkit::SessionDisplayFrame {
    DECLARE_DYNCREATE(CDisplaySessionView)

public:
    static constexpr UINT kViewId = 10029;

    CDisplaySessionView();
    ~CDisplaySessionView() override;

    // Set by the device screen while its worker is paused.
    CTernBilData* m_pData = nullptr;  // not owned
    // The session shown; the device screen drops it when it changes mode.
    std::unique_ptr<CTernBilSession> m_pSession;

    void OnUpdateDisplay() override;
    // Paints the session shown (nothing without one).
    void DrawSession(CDC* dc) override;

    // The I/E line's ratio text of a mean inspiratory share in percent of the cycle.
    static CString RatioText(int inspiratoryShare);
    // The start date in the display language's order.
    static CString StartDateText(const CMyOleDateTime& start, LANGID language);

protected:
    bool HasSession() const override { return m_pSession != nullptr; }
    bool CanGoBackFrom() const override { return m_pSession && m_pSession->GetState() == SESSION_VALID; }

private:
    void DrawCurves(CDC* paint);
    void DrawHistograms(CDC* dc, int top, int settingsBottom);
};

}  // namespace petrel
