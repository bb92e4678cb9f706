#pragma once
// The device screen's session display (class "CurrentSessionView", window "WindowsSessionView",
// 10029): the session in progress or a stored one as the worker reads it, parsed from the device
// buffer and drawn as the text columns, the one-minute curves and the event marks. The frame,
// its buttons and layout are the kit's; it frees itself with its window.

#include <atomic>
#include <functional>

#include "modules/kit/screens/SessionDisplayFrame.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"

namespace osprey {

// Maps data values onto a pixel rectangle: the first x one pixel inside the left edge, the last
// point (xMax - 1) on the right edge, yMin one pixel above the bottom and yMax one below the top.
class DisplayCoef {
public:
    DisplayCoef(const CRect& rect, const double& xMin, const double& xMax, const double& yMin, const double& yMax);
    virtual ~DisplayCoef() = default;
    int X(double value) const;
    int Y(double value) const;

    double m_dXFactor = 0;
    double m_dXOffset = 0;
    double m_dYFactor = 0;
    double m_dYOffset = 0;
    double m_dLeft = 0;
    double m_dRight = 0;
    double m_dBottom = 0;
    double m_dTop = 0;
};

class CDisplaySessionView : public modkit::SessionDisplayFrame {
    DECLARE_DYNCREATE(CDisplaySessionView)

public:
    static constexpr UINT kRefreshCommand = ID_UPDATE_DISPLAY;
    enum DisplayMode : int { STORED_SESSION = 0, CURRENT_SESSION = 1 };

    CDisplaySessionView();
    ~CDisplaySessionView() override;

    void SetLangID(LANGID language) {
        m_wLanguage = language;
        SessionDisplayFrame::SetLangID(language);
    }
    // The session shown again from the device buffer.
    void Refresh();
    // The previous (older) and next (newer) session buttons.
    void EnableBrowse(bool previous, bool next);
    bool IsPreviousEnabled() const { return m_bPreviousEnabled; }
    bool IsNextEnabled() const { return m_bNextEnabled; }

    void OnUpdateDisplay() override;
    void DrawSession(CDC* dc) override;

    // The start date in the display language's order.
    static CString StartDateText(const CMyOleDateTime& start, LANGID language);
    // The title: "Session" and the number, with the compliance state for the session in progress.
    static CString TitleText(int number, bool current, bool compliance);

    COspreyData* m_pData = nullptr;  // not owned
    int m_nSessionIndex = 0;
    int m_nSessionCount = 0;
    int m_nSessionSize = 0;
    int m_nCurrentSessionSize = 0;
    int m_nMinPressure = 30;
    int m_nMaxPressure = 200;
    const std::atomic<UINT>* m_pMinuteCount = nullptr;
    // Copies the device buffer out under its lock.
    std::function<void(CByteArray&)> m_copyBuffer;
    LANGID m_wLanguage = 1033;
    int m_nDisplayMode = CURRENT_SESSION;
    COspreySession* m_pLoadedSession = nullptr;  // owned
    // The user's pause, and set once the worker has read the stored session shown.
    std::atomic<bool> m_bHold{false};
    std::atomic<bool> m_bSessionRead{false};
    int m_nRefreshes = 0;
    COspreySession m_displayedSession;

protected:
    bool HasSession() const override { return m_pLoadedSession != nullptr; }
    bool CanGoBackFrom() const override { return m_pLoadedSession && m_pLoadedSession->GetState() == SESSION_VALID; }

    bool m_bPreviousEnabled = false;
    bool m_bNextEnabled = false;

private:
    void DrawCurves(CDC* dc);
    bool m_bHasShown = false;
};

}  // namespace osprey
