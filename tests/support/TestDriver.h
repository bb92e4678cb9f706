#pragma once
// Drives windows in tests, offscreen: clicks, keys and wheel turns delivered as a user's would be,
// the queue pumped, modal dialogs and message boxes answered by script (every question asked is
// recorded), and any window grabbed to an image or a PNG file.
//
// While a driver lives, nothing modal waits for a user: a box without a scripted answer gets its
// default button, a dialog without a script is cancelled, a file dialog is cancelled, a popup
// menu chooses nothing; each is recorded all the same.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageTypes.h"
#include "platform/ui/UiConstants.h"

class CWnd;
class CDialog;
class QImage;
class QWidget;

namespace platform::ui {

class TestDriver {
public:
    TestDriver();
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Mouse, in the window's client coordinates; the point defaults to the client centre.
    // Buttons: MK_LBUTTON, MK_RBUTTON, MK_MBUTTON; modifiers: MK_SHIFT, MK_CONTROL.
    void Click(CWnd* wnd, std::optional<CPoint> at = {}, UINT button = MK_LBUTTON, UINT modifiers = 0);
    void DoubleClick(CWnd* wnd, std::optional<CPoint> at = {}, UINT button = MK_LBUTTON, UINT modifiers = 0);
    void Press(CWnd* wnd, std::optional<CPoint> at = {}, UINT button = MK_LBUTTON, UINT modifiers = 0);
    void Release(CWnd* wnd, std::optional<CPoint> at = {}, UINT button = MK_LBUTTON, UINT modifiers = 0);
    void Move(CWnd* wnd, CPoint at, UINT buttons = 0);
    void Leave(CWnd* wnd);
    // One notch is 120; positive turns away from the user.
    void Wheel(CWnd* wnd, int delta, std::optional<CPoint> at = {});
    void ClickDlgItem(CWnd* dialog, int id);
    // Files dragged from the desktop and dropped at the point, as the user's file manager would;
    // true when a window took them.
    bool DropFiles(CWnd* wnd, const std::vector<CString>& paths, std::optional<CPoint> at = {});

    // Keys, to the window (its focus must not matter) or to the focused window. Modifiers:
    // MK_SHIFT, MK_CONTROL, and kAlt.
    static constexpr UINT kAlt = 0x100;
    void KeyDown(CWnd* wnd, UINT virtualKey, UINT modifiers = 0, bool autoRepeat = false);
    void KeyUp(CWnd* wnd, UINT virtualKey, UINT modifiers = 0);
    void Key(CWnd* wnd, UINT virtualKey, UINT modifiers = 0);
    // Types each character as a key press and release.
    void Type(CWnd* wnd, const CString& text);

    // The queue: what is waiting now, for a while, or until a condition holds.
    void Pump();
    void PumpFor(DWORD ms);
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

    // Message boxes.
    struct Box {
        CString caption;
        CString text;
        UINT type;
    };
    // Answers the next boxes in order; after them, `AnswerBoxesWith` or the default button.
    void QueueBoxAnswer(int result);
    void AnswerBoxesWith(std::function<int(const Box&)> answer);
    const std::vector<Box>& Boxes() const { return m_boxes; }
    void ClearBoxes() { m_boxes.clear(); }

    // Modal dialogs: the next dialog shown runs the first queued script inside its modal loop
    // (after OnInitDialog), which clicks, types and ends it as a user would. Dialog template ids
    // shown are recorded.
    void OnNextDialog(std::function<void(CDialog&)> script);
    const std::vector<UINT>& DialogsShown() const { return m_dialogs; }

    // File dialogs: the next one gets this answer (nullopt: cancelled).
    struct FileQuestion {
        bool open;
        CString defaultExt;
        CString fileName;
        CString filter;
        bool folder = false;  // a folder was asked for
    };
    void QueueFileAnswer(std::optional<CString> path);
    const std::vector<FileQuestion>& FileQuestions() const { return m_files; }

    // Popup menus: the next one chooses this command (0: none); the items offered are recorded.
    void QueueMenuAnswer(UINT command);
    const std::vector<std::vector<std::pair<UINT, CString>>>& MenusShown() const { return m_menus; }

    const std::vector<UINT>& Beeps() const { return m_beeps; }

    // The window as it shows now (pending paints run first).
    QImage Grab(CWnd* wnd);
    bool GrabToPng(CWnd* wnd, const std::string& path);

private:
    QWidget* Target(CWnd* wnd, CPoint& at) const;
    std::deque<int> m_boxAnswers;
    std::function<int(const Box&)> m_boxAnswer;
    std::vector<Box> m_boxes;
    std::deque<std::function<void(CDialog&)>> m_dialogScripts;
    std::vector<UINT> m_dialogs;
    std::deque<std::optional<CString>> m_fileAnswers;
    std::vector<FileQuestion> m_files;
    std::deque<UINT> m_menuAnswers;
    std::vector<std::vector<std::pair<UINT, CString>>> m_menus;
    std::vector<UINT> m_beeps;
};

}  // namespace platform::ui
