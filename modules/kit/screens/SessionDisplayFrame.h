#pragma once
// The frame of the device screens' session display: one therapy session read from the connected
// device, shown in place of the main page, either the session in progress (refreshed while the
// device runs) or the stored sessions one at a time with "<", ">", "Export" and a progress bar
// that sweeps while a session is read. The display never talks to the device: the device screen's
// worker fills a shared buffer and posts ID_UPDATE_DISPLAY; every request that needs the device
// goes to the parent device screen as a message.
//
// What the modules differ in (the session parser, its texts and the drawing) is theirs; this
// frame holds the buttons, the progress bar and its timer, the background, the navigation, Cancel,
// the layout and the modes.

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "modules/kit/device/SessionFeedSource.h"
#include "modules/kit/service/AccessWord.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"

namespace modkit {

class SessionDisplayFrame : public CFormView {
    DECLARE_DYNAMIC(SessionDisplayFrame)

public:
    static constexpr UINT kTemplate = 10029;
    static constexpr UINT ID_UPDATE_DISPLAY = 10028;
    static constexpr UINT kLeaveCommand = 10001;
    static constexpr UINT kProgressBar = 10040;
    static constexpr UINT kPreviousButton = 10041;
    static constexpr UINT kNextButton = 10042;
    static constexpr UINT kExportButton = 10179;
    static constexpr UINT kLoadTimer = 1;
    static constexpr UINT kLoadTimerPeriod = 10;  // ms: the bar sweeps once a second
    static constexpr int kMargin = 3;
    // The names the device screen creates the display under.
    static constexpr const char16_t* kClassName = u"CurrentSessionView";
    static constexpr const char16_t* kWindowName = u"WindowsSessionView";

    explicit SessionDisplayFrame(UINT templateId = kTemplate);
    ~SessionDisplayFrame() override;

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;

    // 1 the session in progress, 0 the stored sessions; a new mode starts a new browse.
    void SetCurrentSessionMode(bool mode);
    void ResetSessionCount() { m_SessionNumber = 0; }
    void SetLangID(LANGID language) { m_LangID = language; }
    // Stored sessions only: the buttons give way to the progress bar until the session arrives.
    void StartSessionLoad();
    void EndSessionLoad();

    bool IsCurrentSessionMode() const { return CurrentSessionSize() != 0; }

    // The module's service access word: with it, 'P' behind the word toggles the process-wide
    // display-events switch and Escape never closes the display.
    void SetServiceWord(const service::AccessWord& word) { m_ServiceWord = word; }
    static bool DisplayEvents();
    BOOL PreTranslateMessage(MSG* msg) override;

    // The feed the display reads (not owned), attached by the device screen while its worker is
    // paused; none: nothing to read.
    void AttachFeed(const SessionFeedSource* feed) { m_pFeed = feed; }
    const SessionFeedSource* Feed() const { return m_pFeed; }
    // What the feed gives, or the defaults without one.
    int SessionSize() const { return m_pFeed ? m_pFeed->ParserSize() : 0; }
    // A display that its device view fills directly, without a feed, says it itself.
    virtual DWORD CurrentSessionSize() const { return m_pFeed ? m_pFeed->CurrentSessionSize() : 0; }
    int MinPressure() const { return m_pFeed ? m_pFeed->MinPressure() : 40; }
    int MaxPressure() const { return m_pFeed ? m_pFeed->MaxPressure() : 200; }

    // Set by the device screen while its worker is paused, and by the display's own walk.
    int m_SessionNumber = 0;
    // Shared with the worker: it reads a stored session only while this is clear, and sets it
    // once the buffer holds one.
    std::atomic<bool> m_bSessionLoaded{false};
    // Set while an update's repaint is pending; the worker leaves the buffer of the session in
    // progress alone meanwhile.
    std::atomic<bool> m_bUpdateGuard{false};
    LANGID m_LangID = 1033;

    // Takes the guard for an update; false, the update remembered, while a repaint is pending.
    // A stored session's update comes once: dropped, the display would keep the session before.
    bool TakeUpdateGuard() {
        if (!m_bUpdateGuard.exchange(true)) return true;
        m_bUpdateMissed = true;
        return false;
    }

    CString m_Title;
    int m_X = 0;
    int m_Y = 0;
    int m_LabelWidth = 0;
    CFont m_NormalFont;
    CFont m_BoldFont;
    int m_LastDisplayKey = -1;
    CRect m_DrawRect;
    bool m_Mode = false;
    bool m_bFirstSessionReached = false;
    CButton m_CancelButton;
    CStatic m_ChartFrame;
    CProgressCtrl m_Progress;
    std::atomic<bool> m_bUpdateMissed{false};

    // Handlers. ID_UPDATE_DISPLAY: the worker's buffer becomes the session shown (the module's
    // parser).
    virtual void OnUpdateDisplay() = 0;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnPreviousSession();
    void OnNextSession();
    void OnExport();
    void OnCancel();
    LRESULT OnSetProtocolThread(WPARAM wParam, LPARAM lParam);
    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);

    // Whether a grid label `height` high standing on `bottom` clears every label already written
    // in the same column (given by the y each stands on).
    static bool GridLabelFits(const std::vector<int>& written, int bottom, int height) {
        for (int other : written)
            if (bottom > other - height && bottom - height < other) return false;
        return true;
    }

    // The key of one repaint: the session number and its duration to the minute.
    static int DisplayKey(int sessionNumber, int durationHours, int durationMinutes) {
        return sessionNumber * 1440 + durationHours * 60 + durationMinutes;
    }

protected:
    // The module's part of a paint, on the paint context.
    virtual void DrawSession(CDC* dc) = 0;
    // Whether a session is shown, and whether "<" can go back from it.
    virtual bool HasSession() const = 0;
    virtual bool CanGoBackFrom() const = 0;

    // The curves frame cleared of the last session's curves (it keeps what was drawn on it), and
    // a context on it; the caller gives it back with m_ChartFrame.ReleaseDC.
    CDC* BeginChart();
    // The curves frame cleared, for a session without curves: it would keep the last one's.
    void ClearChart();
    // Repaints when the key differs from the last one, else clears the guard at once.
    void RequestRepaint(int key);
    // Repaints when the session shown changed, else clears the guard at once.
    void RepaintIf(bool changed);
    // The feed's bytes.
    CByteArray TakeBuffer();
    CWnd* Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }
    void ShowItem(UINT id, bool show);
    void EnableItem(UINT id, bool enable);
    bool IsItemEnabled(UINT id) const;

private:
    const SessionFeedSource* m_pFeed = nullptr;
    std::optional<service::AccessWord> m_ServiceWord;
};

}  // namespace modkit
