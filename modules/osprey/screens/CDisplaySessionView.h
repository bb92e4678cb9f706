#pragma once
// The device screen's session display (class "CurrentSessionView", window "WindowsSessionView",
// 10029): the session in progress or a stored one as the worker reads it, parsed from the device
// buffer and drawn as the text columns, the one-minute curves and the event marks. The frame,
// its buttons and layout are the kit's; it frees itself with its window.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "modules/kit/screens/SessionDisplayFrame.h"
#include "modules/kit/screens/SessionHistograms.h"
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

    CDisplaySessionView();
    ~CDisplaySessionView() override;

    void SetLangID(LANGID language) {
        m_wLanguage = language;
        SessionDisplayFrame::SetLangID(language);
    }
    // True: the session in progress; false: the stored sessions, browsed from the newest. This
    // device's display has no export of its own in either.
    void SetCurrentSessionMode(bool current);
    // Browsing only: the buttons give way to the running progress bar while a session is read.
    void StartSessionLoad();
    void EndSessionLoad();
    // The previous (older) and next (newer) session buttons.
    void EnableBrowse(bool previous, bool next);
    bool IsPreviousEnabled() const { return m_bPreviousEnabled; }
    bool IsNextEnabled() const { return m_bNextEnabled; }

    void OnUpdateDisplay() override;
    void DrawSession(CDC* dc) override;

    // The bytes a record claims: its header and the minute blocks its header counts.
    static INT_PTR ClaimedSize(const CByteArray& bytes);
    // The start date in the display language's order.
    static CString StartDateText(const CMyOleDateTime& start, LANGID language);
    // The values of the date and time rows: no date for a stored session that is not valid
    // ("Invalid data" stands there, its time 00:00); both blank for a start the record does not
    // hold.
    struct StartRows {
        std::optional<CString> date;
        CString time;
    };
    static StartRows StartTexts(const COspreySession& session, bool currentSession, LANGID language);
    // The title: "Session" and the number, with the compliance state for the session in progress.
    static CString TitleText(int number, bool current, bool compliance);

    // The rows of the first column under "Compliance" and "Pressures": usage, mask disconnected,
    // time in ramp, mean pressure, mean leak.
    static std::vector<CString> MeansLines(const COspreySession& session);
    // The second column after "Settings": the change count that follows it on its line, the mode,
    // the pressures of the mode, the ramp and the comfort pressure of the device's settings.
    static std::vector<CString> SettingsLines(const COspreySession& session, double currentComfort);

    // The bars of the three histograms, here and in the session's detail: time at each pressure
    // (bin k at k + 2 cmH2O, the first below 3, the last above 20) on the axis of the pressure
    // limits (1/10 cmH2O), the mean leak of each hour (l/min, at most 153) and the mean pressure of
    // each hour (cmH2O, at most the upper limit / 10 + 1, coloured by the pressure palette).
    static modkit::HistogramBars PressureBars(const COspreySession& session, int lowerLimit, int upperLimit);
    static modkit::HistogramBars LeakBars(const COspreySession& session);
    static modkit::HistogramBars HourlyPressureBars(const COspreySession& session, int upperLimit);
    static constexpr const char16_t* kPressureLowLabel = u"<3";
    static constexpr const char16_t* kPressureHighLabel = u">20";

    // Written by the device screen while its worker is paused.
    COspreyData* m_pData = nullptr;          // not owned
    CByteArray* m_pRawBuffer = nullptr;      // the worker's buffer, not owned
    std::mutex* m_pRawBufferLock = nullptr;  // the lock the worker fills it under
    int m_nSessionIndex = 0;
    int m_nSessionSize = 0;
    int m_nMinPressureLimit = 30;
    int m_nMaxPressureLimit = 200;
    unsigned long m_nCurrentSessionSize = 0;
    LANGID m_wLanguage = 1033;
    // The session parsed at the last update; the device screen drops it when it changes mode.
    std::unique_ptr<COspreySession> m_pSession;
    COspreySession m_displayedSession;

protected:
    bool HasSession() const override { return m_pSession != nullptr; }
    bool CanGoBackFrom() const override { return m_pSession && m_pSession->GetState() == SESSION_VALID; }

    bool m_bPreviousEnabled = false;
    bool m_bNextEnabled = false;

private:
    CByteArray CopyBuffer() const;
    void DrawSettingsColumn(CDC* dc, int x2, int y);
    void DrawCurves(CDC* paint);
    void DrawHistograms(CDC* dc, int x3, int y0);
    bool m_bHasShown = false;
};

}  // namespace osprey
