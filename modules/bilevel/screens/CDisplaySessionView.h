#pragma once
// The Bilevel device screen's session display (class "CurrentSessionView", window
// "WindowsSessionView", 10029): the session in progress or a stored one as the device view's
// worker reads it into the shared buffer, shown on command 10028. The frame, its buttons (10041,
// 10042), its loaded flag (set by the worker once a stored session is in the buffer, cleared to
// ask for the next) and its update flag (set while it redraws) are the kit's; the session's
// parsing and drawing come with the screens. It frees itself with its window.

#include <memory>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/screens/SessionDisplayFrame.h"

namespace bilevel {

class CDisplaySessionView : public modkit::SessionDisplayFrame {
    DECLARE_DYNCREATE(CDisplaySessionView)

public:
    CDisplaySessionView();
    ~CDisplaySessionView() override;

    void SetLangID(LANGID language) {
        m_wLanguage = language;
        SessionDisplayFrame::SetLangID(language);
    }

    void OnUpdateDisplay() override;
    void DrawSession(CDC* dc) override;

    // Written by the device view while its worker is paused.
    CBilevelData* m_pData = nullptr;     // not owned
    CByteArray* m_pRawBuffer = nullptr;  // the worker's buffer, not owned
    int m_nSessionIndex = 0;
    int m_nSessionSize = 0;  // the session header's size
    unsigned long m_nCurrentSessionSize = 0;
    int m_nMinPressureLimit = 30;
    int m_nMaxPressureLimit = 200;
    UINT m_nRecordCountAddress = 0;
    LANGID m_wLanguage = 1033;
    // The session shown, parsed at the last update.
    std::unique_ptr<CBilevelSession> m_pSession;

protected:
    bool HasSession() const override { return m_pSession != nullptr; }
    bool CanGoBackFrom() const override { return m_pSession != nullptr; }
};

}  // namespace bilevel
