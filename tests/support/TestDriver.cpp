/*
 * Turns calls made by a test into Qt events sent straight to widgets, and answers modal questions
 * from queues filled beforehand. Constructing the driver installs hooks for message boxes,
 * dialogs, file dialogs, popup menus and beeps; each hook records the request before it looks for
 * an answer, so the records include questions nobody scripted. Answers must therefore be queued
 * before the action that raises the question. Mouse calls find the widget under the point, key
 * calls the focused part of the window, and the events are delivered synchronously, so handlers
 * have run by the time a call returns.
 */
#include "tests/support/TestDriver.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "platform/ui/Application.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UiConstants.h"
#include "platform/ui/detail/Keys.h"
#include "platform/ui/detail/ModalHooks.h"

namespace platform::ui {
namespace {

// One button is chosen even when several flags are set: right wins over middle, and anything else,
// including 0, means left.
Qt::MouseButton QtButton(UINT button) {
    if (button & MK_RBUTTON) return Qt::RightButton;
    if (button & MK_MBUTTON) return Qt::MiddleButton;
    return Qt::LeftButton;
}

Qt::KeyboardModifiers QtModifiers(UINT m) {
    Qt::KeyboardModifiers q;
    if (m & MK_SHIFT) q |= Qt::ShiftModifier;
    if (m & MK_CONTROL) q |= Qt::ControlModifier;
    if (m & TestDriver::kAlt) q |= Qt::AltModifier;
    return q;
}

// Events sent directly to a widget bypass the redirection Qt does for a mouse grab, so it is done
// here. The point goes through global coordinates, which keeps it at the same place on the screen
// although the receiver has changed.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
    if (!target) return;
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != target) {
        local = grabber->mapFromGlobal(target->mapToGlobal(local));
        target = grabber;
    }
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent e(type, QPointF(local), global, button, buttons, mods);
    QApplication::sendEvent(target, &e);
}

}  // namespace

TestDriver::TestDriver() {
    EnsureApplication();
    // The hooks are shared by the whole program and capture this driver. The destructor must clear
    // them before the object goes, and since it clears the whole set, two drivers must not overlap
    // in lifetime.
    auto& hooks = detail::Hooks();
    hooks.messageBox = [this](const detail::MessageBoxRequest& r) -> std::optional<int> {
        const Box box{r.caption, r.text, r.type};
        m_boxes.push_back(box);
        // Queued answers come first, each used once; then the standing callback; and only then the
        // box's default button.
        if (!m_boxAnswers.empty()) {
            const int a = m_boxAnswers.front();
            m_boxAnswers.pop_front();
            return a;
        }
        if (m_boxAnswer) return m_boxAnswer(box);
        // The default button.
        static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
        static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
        // The box kind indexes both tables, and the clamp to 5 keeps it inside their six entries.
        // A yes/no box is kind 4: with MB_DEFBUTTON2 it answers second[4], IDNO, and with the
        // first button as default IDYES.
        const UINT kind = std::min<UINT>(r.type & MB_TYPEMASK, 5);
        return (r.type & MB_DEFMASK) == MB_DEFBUTTON2 ? second[kind] : first[kind];
    };
    hooks.dialogShown = [this](CDialog& dialog) {
        m_dialogs.push_back(dialog.GetTemplateID());
        if (!m_dialogScripts.empty()) {
            // The script leaves the queue before it runs, so a dialog opened from inside it takes
            // the next script and not this one again.
            auto script = std::move(m_dialogScripts.front());
            m_dialogScripts.pop_front();
            script(dialog);
        }
        // A dialog that the script left open would wait for a user: cancel it (unless the
        // script had its loop abandoned, which answers nothing).
        if (dialog.IsModalLoopRunning() && !platform::ui::ModalLoopsAbandoned()) dialog.EndDialog(IDCANCEL);
    };
    hooks.fileDialog = [this](const detail::FileDialogRequest& r) -> std::optional<std::optional<CString>> {
        m_files.push_back({r.open, r.defaultExt, r.fileName, r.filter, r.folder});
        // This returns a filled outer optional holding an empty inner one: the hook has answered,
        // and the answer is a cancel. Returning nullopt would leave the outer one empty instead.
        if (m_fileAnswers.empty()) return std::optional<CString>();
        auto a = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        return a;
    };
    hooks.popupMenu = [this](const detail::PopupMenuRequest& r) -> std::optional<UINT> {
        m_menus.push_back(r.items);
        if (m_menuAnswers.empty()) return 0u;
        const UINT a = m_menuAnswers.front();
        m_menuAnswers.pop_front();
        return a;
    };
    hooks.beep = [this](UINT type) { m_beeps.push_back(type); };
}

TestDriver::~TestDriver() {
    detail::Hooks() = detail::ModalHooks{};
}

// Changes `at` as well as finding the widget: when a child lies under the point, the point is
// rewritten in that child's coordinates. For a child at (100, 0), the point (110, 5) becomes (10,
// 5). Callers must send the event with the changed point.
QWidget* TestDriver::Target(CWnd* wnd, CPoint& at) const {
    QWidget* w = wnd ? wnd->GetQWidget() : nullptr;
    if (!w) return nullptr;
    // The deepest Qt widget under the point (a window's own scroll bar, a combo's parts).
    if (QWidget* child = w->childAt(at.x, at.y)) {
        const QPoint local = child->mapFrom(w, QPoint(at.x, at.y));
        at = CPoint(local.x(), local.y());
        return child;
    }
    return w;
}

void TestDriver::Press(CWnd* wnd, std::optional<CPoint> at, UINT button, UINT modifiers) {
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QWidget* t = Target(wnd, p);
    SendMouse(t, QEvent::MouseButtonPress, QPoint(p.x, p.y), QtButton(button), QtButton(button),
              QtModifiers(modifiers));
}

void TestDriver::Release(CWnd* wnd, std::optional<CPoint> at, UINT button, UINT modifiers) {
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QWidget* t = Target(wnd, p);
    // Qt's set of held buttons describes the state after the event, so a release of the only
    // button reports none, while the press reports the button itself.
    SendMouse(t, QEvent::MouseButtonRelease, QPoint(p.x, p.y), QtButton(button), Qt::NoButton, QtModifiers(modifiers));
}

void TestDriver::Click(CWnd* wnd, std::optional<CPoint> at, UINT button, UINT modifiers) {
    if (!wnd || !wnd->m_hWnd) return;
    QPointer<QWidget> alive(wnd->GetQWidget());
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QWidget* t = Target(wnd, p);
    // A handler for the press may destroy the widget; the QPointer then turns null and no release
    // is sent. The target is found once, so the release goes to the pressed widget even if the
    // press rearranged the window.
    QPointer<QWidget> target(t);
    SendMouse(t, QEvent::MouseButtonPress, QPoint(p.x, p.y), QtButton(button), QtButton(button),
              QtModifiers(modifiers));
    if (target)
        SendMouse(target, QEvent::MouseButtonRelease, QPoint(p.x, p.y), QtButton(button), Qt::NoButton,
                  QtModifiers(modifiers));
}

void TestDriver::DoubleClick(CWnd* wnd, std::optional<CPoint> at, UINT button, UINT modifiers) {
    if (!wnd || !wnd->m_hWnd) return;
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QPointer<QWidget> t(Target(wnd, p));
    const QPoint q(p.x, p.y);
    const auto b = QtButton(button);
    const auto m = QtModifiers(modifiers);
    // Qt reports a double click as press, release, double click, release, the third event standing
    // in place of a second press. The target is tested before each later event because any of them
    // may have closed it.
    SendMouse(t, QEvent::MouseButtonPress, q, b, b, m);
    if (t) SendMouse(t, QEvent::MouseButtonRelease, q, b, Qt::NoButton, m);
    if (t) SendMouse(t, QEvent::MouseButtonDblClick, q, b, b, m);
    if (t) SendMouse(t, QEvent::MouseButtonRelease, q, b, Qt::NoButton, m);
}

// `buttons` carries held buttons and modifiers together, so MK_LBUTTON | MK_SHIFT is a drag with
// Shift down. The event's own button is none, since no button causes a move.
void TestDriver::Move(CWnd* wnd, CPoint at, UINT buttons) {
    QWidget* t = Target(wnd, at);
    Qt::MouseButtons b;
    if (buttons & MK_LBUTTON) b |= Qt::LeftButton;
    if (buttons & MK_RBUTTON) b |= Qt::RightButton;
    SendMouse(t, QEvent::MouseMove, QPoint(at.x, at.y), Qt::NoButton, b, QtModifiers(buttons));
}

void TestDriver::Leave(CWnd* wnd) {
    if (QWidget* w = wnd ? wnd->GetQWidget() : nullptr) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

void TestDriver::Wheel(CWnd* wnd, int delta, std::optional<CPoint> at) {
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QWidget* t = Target(wnd, p);
    if (!t) return;
    const QPointF local(p.x, p.y);
    // The turn goes in as the angle delta, in eighths of a degree: 120 is 15 degrees, one notch of
    // a common wheel. The pixel delta stays empty.
    QWheelEvent e(local, t->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(t, &e);
}

bool TestDriver::DropFiles(CWnd* wnd, const std::vector<CString>& paths, std::optional<CPoint> at) {
    if (!wnd || !wnd->m_hWnd) return false;
    CRect c;
    wnd->GetClientRect(&c);
    CPoint p = at.value_or(c.CenterPoint());
    QWidget* t = Target(wnd, p);
    QMimeData mime;
    QList<QUrl> urls;
    for (const CString& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromUtf16(path.GetString(), path.GetLength())));
    mime.setUrls(urls);
    // Qt hands the drag to the nearest window under the point that takes drops, then the drop
    // to the window that accepted the drag.
    QDragEnterEvent enter(QPoint(p.x, p.y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &enter);
    // A window that refuses the drag is never sent the drop, just as in a real drag.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(p.x, p.y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &drop);
    Pump();
    return drop.isAccepted();
}

void TestDriver::ClickDlgItem(CWnd* dialog, int id) {
    if (CWnd* item = dialog ? dialog->GetDlgItem(id) : nullptr) Click(item);
}

namespace {

// With no window given, the key goes to the application's focus widget. Otherwise the window's own
// record of its focused child is used, which Qt keeps even while the window is not active, so keys
// arrive offscreen too.
QWidget* KeyTarget(CWnd* wnd) {
    QWidget* w = wnd ? wnd->GetQWidget() : QApplication::focusWidget();
    if (!w) return nullptr;
    // A composite control takes keys in its focused part (an editable combo's edit).
    if (QWidget* focus = w->focusWidget(); focus && w->isAncestorOf(focus)) return focus;
    return w;
}

// The text a key would produce. Control or Alt suppresses it, and letters are lower case unless
// Shift is held: 'A' is 65, and 65 + 32 gives 'a'. Digits ignore Shift, and keys not handled here
// yield no text, so punctuation is better entered through Type.
QString KeyText(UINT vk, Qt::KeyboardModifiers m) {
    if (m & (Qt::ControlModifier | Qt::AltModifier)) return QString();
    if (vk >= 'A' && vk <= 'Z') return QString(QChar((m & Qt::ShiftModifier) ? vk : vk + 32));
    if (vk >= '0' && vk <= '9') return QString(QChar(vk));
    switch (vk) {
        case VK_SPACE:
            return QStringLiteral(" ");
        case VK_RETURN:
            return QStringLiteral("\r");
        case VK_BACK:
            return QString(QChar(8));
        case VK_TAB:
            return QStringLiteral("\t");
        case VK_ESCAPE:
            return QString(QChar(27));
        default:
            return QString();
    }
}

}  // namespace

void TestDriver::KeyDown(CWnd* wnd, UINT vk, UINT modifiers, bool autoRepeat) {
    QWidget* t = KeyTarget(wnd);
    if (!t) return;
    Qt::KeyboardModifiers m = QtModifiers(modifiers);
    // The key lookup receives the modifiers by pointer and may alter them, so it has to run before
    // they are used for the text and the event.
    const int key = detail::QtKeyOf(vk, &m);
    QKeyEvent e(QEvent::KeyPress, key, m, KeyText(vk, m), autoRepeat);
    QApplication::sendEvent(t, &e);
}

void TestDriver::KeyUp(CWnd* wnd, UINT vk, UINT modifiers) {
    QWidget* t = KeyTarget(wnd);
    if (!t) return;
    Qt::KeyboardModifiers m = QtModifiers(modifiers);
    const int key = detail::QtKeyOf(vk, &m);
    QKeyEvent e(QEvent::KeyRelease, key, m, KeyText(vk, m));
    QApplication::sendEvent(t, &e);
}

// The release looks up its target afresh, so if the press moved the focus, the release follows it.
void TestDriver::Key(CWnd* wnd, UINT vk, UINT modifiers) {
    KeyDown(wnd, vk, modifiers);
    KeyUp(wnd, vk, modifiers);
}

void TestDriver::Type(CWnd* wnd, const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        // Looked up for every character, because a keystroke can move the focus or close the
        // window; typing stops when no target is left.
        QWidget* t = KeyTarget(wnd);
        if (!t) return;
        const QChar ch(text[i]);
        int key = Qt::Key_unknown;
        // Both cases of a letter share one key code and differ in the Shift modifier and the text:
        // 'c' and 'C' are both Key_A + 2.
        if (ch.isLetter() && ch.unicode() < 128)
            key = Qt::Key_A + (ch.toUpper().unicode() - 'A');
        else if (ch.isDigit() && ch.unicode() < 128)
            key = Qt::Key_0 + (ch.unicode() - '0');
        else if (ch == u' ')
            key = Qt::Key_Space;
        else
            key = ch.unicode();
        const Qt::KeyboardModifiers m = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, m, QString(ch));
        QApplication::sendEvent(t, &press);
        if (QWidget* again = KeyTarget(wnd)) {
            QKeyEvent release(QEvent::KeyRelease, key, m, QString(ch));
            QApplication::sendEvent(again, &release);
        }
    }
}

void TestDriver::Pump() {
    PumpPending();
    // The second pass gives work queued during the first a chance to run before the test goes on.
    PumpPending();
}

void TestDriver::PumpFor(DWORD ms) {
    QElapsedTimer t;
    t.start();
    // The elapsed time is the condition, and the timeout lies a second beyond it, so the condition
    // is what normally ends the wait: for 50 ms the limit is 1050.
    PumpUntil([&] { return t.elapsed() >= static_cast<qint64>(ms); }, ms + 1000);
}

bool TestDriver::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    // The full qualification is needed; the bare name would find this member and recurse.
    return platform::ui::PumpUntil(done, timeoutMs);
}

void TestDriver::QueueBoxAnswer(int result) {
    m_boxAnswers.push_back(result);
}
void TestDriver::AnswerBoxesWith(std::function<int(const Box&)> answer) {
    // Unlike a queued answer, this one is not used up: it serves every later box that finds the
    // queue empty, until it is replaced.
    m_boxAnswer = std::move(answer);
}
void TestDriver::OnNextDialog(std::function<void(CDialog&)> script) {
    m_dialogScripts.push_back(std::move(script));
}
void TestDriver::QueueFileAnswer(std::optional<CString> path) {
    m_fileAnswers.push_back(std::move(path));
}
void TestDriver::QueueMenuAnswer(UINT command) {
    m_menuAnswers.push_back(command);
}

QImage TestDriver::Grab(CWnd* wnd) {
    Pump();
    QWidget* w = wnd ? wnd->GetQWidget() : nullptr;
    if (!w) return QImage();
    // RGB32 has no transparency, so pixels compare by colour alone.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool TestDriver::GrabToPng(CWnd* wnd, const std::string& path) {
    const QImage image = Grab(wnd);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::ui
