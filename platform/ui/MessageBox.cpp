/*
 * Shows modal message boxes through Qt and reports the answer as a dialog command id. The global
 * functions and the error reporter settle text and caption, then meet in ShowMessageBox, which
 * moves the call to the UI thread when needed. There a hook may answer first; without an
 * application object the text goes to standard error, and otherwise a QMessageBox runs until it is
 * closed. A result of 0 means that no answer was obtained.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>

#include "platform/core/CException.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/detail/ModalHooks.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WndShared.h"

namespace platform::ui {
namespace detail {

// One shared instance, created on first use; both the message box and the beep consult it before
// touching Qt.
ModalHooks& Hooks() {
    static ModalHooks hooks;
    return hooks;
}

}  // namespace detail

namespace {

QString Q(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

struct BoxButton {
    QMessageBox::StandardButton button;
    int result;
};

// The order matters: the first entry is the answer when no application exists, and the
// default-button number counts along this list. It is never empty, since unknown types get OK.
std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

int ShowOnUiThread(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    // Nobody is there to answer: as a box that could not be made.
    if (ModalLoopsAbandoned()) return 0;
    detail::MessageBoxRequest request{owner ? owner->m_hWnd : nullptr, text, caption, type};
    if (auto& hook = detail::Hooks().messageBox)
        if (const std::optional<int> answer = hook(request)) return *answer;
    const std::vector<BoxButton> buttons = ButtonsOf(type);
    // Qt cannot make widgets without an application object, so the first button is taken as the
    // answer: OK, Yes, Abort or Retry, depending on the type.
    if (!QApplication::instance()) {
        std::cerr << caption << ": " << text << '\n';
        return buttons.front().result;
    }
    QWidget* parent = owner ? owner->GetQWidget() : nullptr;
    if (!parent)
        if (CWnd* main = AfxGetMainWnd()) parent = main->GetQWidget();
    QMessageBox box(parent ? parent->window() : nullptr);
    // A box without a caption goes by the application, not by the program file.
    box.setWindowTitle(Q(detail::ShownWindowTitle(caption)));
    box.setText(Q(text));
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    QMessageBox::StandardButtons all;
    for (const BoxButton& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    // The field holds 0x100 per step, so the shift gives a zero-based index. It is capped at the
    // last button: a third-button default (0x200, index 2) on a Yes/No box falls back to index 1,
    // No.
    const std::size_t defaultIndex = std::min<std::size_t>(buttons.size() - 1, (type & MB_DEFMASK) >> 8);
    box.setDefaultButton(buttons[defaultIndex].button);
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowModality(Qt::ApplicationModal);
    detail::LoopFrame frame;
    {
        // The inner braces end this object as soon as exec returns, before the result is read.
        const detail::ModalWait wait;
        box.exec();
    }
    // Asked again because the loops may have been abandoned while the box was open; whatever
    // closed it is then not an answer.
    if (ModalLoopsAbandoned()) return 0;
    const QAbstractButton* clicked = box.clickedButton();
    for (const BoxButton& b : buttons)
        if (clicked == box.button(b.button)) return b.result;
    // Closed without a button: Cancel when there is one, else the only button.
    for (const BoxButton& b : buttons)
        if (b.result == IDCANCEL) return IDCANCEL;
    // A Yes/No or Abort/Retry/Ignore box has no neutral answer, so closing it gives 0, and callers
    // must allow for that.
    return buttons.size() == 1 ? buttons.front().result : 0;
}

}  // namespace

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    // Without an application there is no Qt loop to hand the call to, so it runs on the calling
    // thread.
    if (IsUiThread() || !QApplication::instance()) return ShowOnUiThread(owner, text, caption, type);
    int result = 0;
    // The lambda writes to a local by reference, so this relies on RunOnUiThread returning only
    // after it has run.
    RunOnUiThread([&] { result = ShowOnUiThread(owner, text, caption, type); });
    return result;
}

CString ApplicationTitle() {
    CString title;
    if (!title.LoadString(57344) || title.IsEmpty()) title = u"Heron";
    return title;
}

void RecordBeep(UINT type) {
    // A hook replaces the sound and receives the type. Without one, a call from another thread
    // makes no sound.
    if (auto& hook = detail::Hooks().beep)
        hook(type);
    else if (QApplication::instance() && IsUiThread())
        QApplication::beep();
}

int ReportWithMessageBox(const CString& text, UINT type) {
    // The error icon is added only when the caller chose none; button and default bits stay as
    // they are.
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONERROR;
    return ShowMessageBox(nullptr, text, ApplicationTitle(), type);
}

namespace detail {

CString ShownWindowTitle(const CString& text) {
    return text.IsEmpty() ? ApplicationTitle() : text;
}

}  // namespace detail

}  // namespace platform::ui

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    return platform::ui::ShowMessageBox(nullptr, text ? CString(text) : CString(), platform::ui::ApplicationTitle(),
                                        type);
}

int AfxMessageBox(UINT textId, UINT type, UINT) {
    CString text;
    text.LoadString(textId);
    return platform::ui::ShowMessageBox(nullptr, text, platform::ui::ApplicationTitle(), type);
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    // A null caption becomes "Error", but an empty one is passed on and ends up as the application
    // title.
    return platform::ui::ShowMessageBox(CWnd::FromHandle(owner), text ? CString(text) : CString(),
                                        caption ? CString(caption) : CString(u"Error"), type);
}
