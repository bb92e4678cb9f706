#pragma once
// The device screen's session display for the Maple and MapleST (class "CurrentSessionView",
// window "WindowsSessionView", control 10029): the session the device is recording, re-read about
// every 200 ms and repainted only when it changed, or the stored sessions browsed with "<<" and
// ">>", each one reached added to the device screen's data for its text export. The worker's
// bytes are parsed into a CBilevelSession and drawn as two text columns, the minute curves and
// four histograms. The frame (buttons, progress, timer, queue, layout, modes, keys) is the kit's.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/screens/SessionDisplayFrame.h"

namespace bilevel {

class CDisplaySessionView : public modkit::SessionDisplayFrame {
    DECLARE_DYNCREATE(CDisplaySessionView)

public:
    static constexpr UINT kViewId = 10029;

    CDisplaySessionView();
    ~CDisplaySessionView() override;

    // True: the session in progress; false: the stored sessions, a new browse from the newest.
    void SetCurrentSessionMode(bool current);
    void SetLangID(LANGID language) {
        m_wLanguage = language;
        SessionDisplayFrame::SetLangID(language);
    }
    void SetLanguageId(LANGID language) { SetLangID(language); }
    void ResetSessionCount() { m_nSessionIndex = 0; }
    // The "<<" and ">>" buttons, as the device screen enables them.
    void EnableBrowse(bool previous, bool next);

    void OnUpdateDisplay() override;
    void DrawSession(CDC* dc) override;

    // The texts of the display, one entry a line as drawn.
    // "Session" and the number; for the session in progress the compliance state after " - ".
    static CString TitleText(int number, bool current, bool compliance);
    // The start date in the language's order: month first for US English (1033) only.
    static CString StartDateText(const CMyOleDateTime& start, LANGID language);
    // The values of the date and time lines: no date for a stored session that is not valid
    // ("Invalid data" stands alone in the value column); "--:--" for a start the record does not
    // hold.
    struct StartRows {
        std::optional<CString> date;
        CString time;
    };
    static StartRows StartTexts(const CBilevelSession& session, bool currentSession, LANGID language);
    // Under "Compliance": usage, time without cycle, mask off, mean rate, I/E class, leak, ramp.
    static std::vector<CString> ComplianceLines(const CBilevelSession& session);
    // The second column after its heading's line: the mode, then the pressures of the mode, the
    // comfort pressure and the ramp, all from the settings shown with the session.
    static std::vector<CString> SettingsLines(const CBilevelSession& session);
    // The two event lines' values: apnoeas and hypopnoeas, obstructive and central together.
    static std::vector<CString> EventValues(const CBilevelSession& session);

    // Written by the device view while its worker is paused.
    CBilevelData* m_pData = nullptr;          // not owned
    CByteArray* m_pRawBuffer = nullptr;       // the worker's buffer, not owned
    std::mutex* m_pRawBufferLock = nullptr;   // the lock the worker fills it under, if any
    int m_nSessionIndex = 0;                  // the session number
    int m_nSessionSize = 0;                   // the record length handed to the parser
    unsigned long m_nCurrentSessionSize = 0;  // non-zero: the session in progress
    int m_nMinPressureLimit = 30;
    int m_nMaxPressureLimit = 200;
    UINT m_nRecordCountAddress = 0;
    LANGID m_wLanguage = 1033;
    // The session parsed at the last update; the device screen drops it when it changes mode.
    std::unique_ptr<CBilevelSession> m_pSession;
    // The copy of the session last painted.
    CBilevelSession m_ShownSession;

    bool IsPreviousEnabled() const { return IsItemEnabled(kPreviousButton); }
    bool IsNextEnabled() const { return IsItemEnabled(kNextButton); }
    DWORD CurrentSessionSize() const override { return m_nCurrentSessionSize; }

protected:
    bool HasSession() const override { return m_pSession != nullptr; }
    // Any stored session leads back to the older ones, a session not valid too.
    bool CanGoBackFrom() const override { return m_pSession != nullptr; }

private:
    CByteArray CopyBuffer() const;
    // Files the stored session shown in the data once per browse, until session 1.
    void FileStoredSession();
    void DrawCurves(CDC* paint);
    // The strips of `minutes` minutes on the curves frame's context `dc`.
    void DrawStrips(CDC* dc, CDC* paint, int minutes);

    bool m_bHasShown = false;
};

}  // namespace bilevel
