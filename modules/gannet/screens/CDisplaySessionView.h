#pragma once
// The device screen's session display for the auto-CPAP devices: the session in progress or one
// stored session read from the device, parsed from the buffer the device screen's worker fills,
// drawn as two text columns, a minute chart and three histograms. Stored sessions shown while
// browsing back are added to the data object as copies, so that its export holds them.

#include <memory>
#include <vector>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/screens/SessionDisplayFrame.h"

namespace gannet {

class CDisplaySessionView : public modkit::SessionDisplayFrame {
    DECLARE_DYNCREATE(CDisplaySessionView)

public:
    static constexpr UINT kViewId = 10029;

    CDisplaySessionView();
    ~CDisplaySessionView() override;

    // Set by the device screen while its worker is paused.
    CTernAutoData* m_pData = nullptr;  // not owned
    // The session shown; the device screen drops it when it changes mode.
    std::unique_ptr<CTernAutoSession> m_pSession;

    void OnUpdateDisplay() override;
    // Paints the session shown (nothing without one).
    void DrawSession(CDC* dc) override;

    // The record version the parser reads a buffer of this display as, and the buffer laid out
    // for it: a stored session is checked against its checksum (version 0), the session in
    // progress is not (version 1, or 2 when its header carries the extended part). `headerBytes`
    // is where the buffer's minute records start. False when the buffer cannot hold the header
    // or the records its header counts.
    static bool ParserInput(const CByteArray& buffer, int headerBytes, bool current, CByteArray& out,
                            unsigned long& version);

    // The session's start date in the language's date format, as every other date of the program.
    static CString StartDateText(const CMyOleDateTime& start);

protected:
    bool HasSession() const override { return m_pSession != nullptr; }
    bool CanGoBackFrom() const override;

private:
    void DrawChart(CDC* paint);
    void DrawHistograms(CDC* dc, int y0);
};

}  // namespace gannet
