/*
 * Presents one edit control over two Qt widgets: a QLineEdit, or a QPlainTextEdit when
 * ES_MULTILINE is set at creation. Methods find the widget through Line and Multi, of which at
 * most one is non-null, and the control's own settings through Data. ApplyStyle carries the window
 * style bits over to the widget, at creation and after each style change. Multiline text uses
 * single line feeds inside the widget and is converted to and from CR LF pairs at the edges. Text
 * and focus changes are reported to the parent as EN_ notifications.
 */
#include "platform/ui/CEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;
using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

namespace {

constexpr int kDefaultLimit = 30000;  // the platform's limit of a single-line edit

// ES_NUMBER keeps digits only; ES_UPPERCASE / ES_LOWERCASE change what is typed.
class StyleValidator : public QValidator {
public:
    // Reads the style through the window at each check, so a later style change takes effect
    // without a new validator.
    explicit StyleValidator(const WindowBase* w, QObject* parent) : QValidator(parent), m_w(w) {}
    // Case is changed in place before the digit check. With ES_UPPERCASE "ab1" becomes "AB1"; with
    // ES_NUMBER "12a" is refused, while an empty text passes.
    State validate(QString& input, int&) const override {
        if (m_w->dwStyle & ES_UPPERCASE)
            input = input.toUpper();
        else if (m_w->dwStyle & ES_LOWERCASE)
            input = input.toLower();
        if (m_w->dwStyle & ES_NUMBER)
            for (const QChar c : input)
                if (!c.isDigit()) return Invalid;
        return Acceptable;
    }

private:
    const WindowBase* m_w;
};

// Settings kept with the window because the widget alone cannot give them back.
struct EditData : platform::ui::detail::ControlData {
    // The limit asked for. A line edit's own maximum can be higher after WM_SETTEXT has put in a
    // longer text.
    int limit = kDefaultLimit;
    // Zero means that the text is shown as it is.
    char16_t passwordChar = u'*';
};

// Focus notifications follow the focus change itself.
class FocusWatch : public QObject {
public:
    explicit FocusWatch(WindowBase* w) : m_w(w) {}
    // An event filter runs before the widget handles the event, so the notification is queued. The
    // window may die in between, which is why it is tested again when the queued call runs.
    // Returning false lets the event go on to the widget.
    bool eventFilter(QObject*, QEvent* e) override {
        if (!WindowBase::IsLive(m_w)) return false;  // the window is being destroyed
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const UINT code = e->type() == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS;
            WindowBase* w = m_w;
            // After the widget has taken the focus change in.
            QMetaObject::invokeMethod(
                w->widget,
                [w, code] {
                    if (WindowBase::IsLive(w) && w->owner) platform::ui::detail::NotifyParent(w->owner, code);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    WindowBase* m_w;
};

// Null when the control is multiline or has no widget; Multi is the counterpart.
QLineEdit* Line(const CWnd* w) {
    return qobject_cast<QLineEdit*>(w->GetQWidget());
}
QPlainTextEdit* Multi(const CWnd* w) {
    return qobject_cast<QPlainTextEdit*>(w->GetQWidget());
}
// Null while there is no window, so callers must test it.
EditData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<EditData*>(b->control.get()) : nullptr;
}

// Sets the widget from the current style bits as a whole, not from the difference, so it can be
// called repeatedly.
void ApplyStyle(WindowBase* w) {
    const bool readOnly = (w->dwStyle & ES_READONLY) != 0;
    // A read-only edit asks for its colours as static text does.
    w->ctlColorKind = readOnly ? static_cast<int>(CTLCOLOR_STATIC) : static_cast<int>(CTLCOLOR_EDIT);
    // Without WS_TABSTOP the field can still be clicked into, but Tab passes it by.
    w->widget->setFocusPolicy((w->dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    const bool framed = (w->dwStyle & WS_BORDER) || (w->dwExStyle & WS_EX_CLIENTEDGE);
    if (auto* line = qobject_cast<QLineEdit*>(w->widget)) {
        line->setReadOnly(readOnly);
        line->setFrame(framed);
        auto* data = dynamic_cast<EditData*>(w->control.get());
        if (w->dwStyle & ES_PASSWORD) {
            line->setEchoMode(QLineEdit::Password);
            if (data && data->passwordChar == 0) line->setEchoMode(QLineEdit::Normal);
        } else {
            line->setEchoMode(QLineEdit::Normal);
        }
        Qt::Alignment align = Qt::AlignLeft;
        if (w->dwStyle & ES_CENTER) align = Qt::AlignHCenter;
        // ES_CENTER wins when both alignment bits are set.
        if ((w->dwStyle & ES_RIGHT) && !(w->dwStyle & ES_CENTER)) align = Qt::AlignRight;
        line->setAlignment(align | Qt::AlignVCenter);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w->widget)) {
        multi->setReadOnly(readOnly);
        multi->setFrameStyle(framed ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
        // Lines wrap at the widget's width unless either horizontal scrolling style is set.
        multi->setLineWrapMode((w->dwStyle & ES_AUTOHSCROLL) || (w->dwStyle & WS_HSCROLL)
                                   ? QPlainTextEdit::NoWrap
                                   : QPlainTextEdit::WidgetWidth);
        multi->setVerticalScrollBarPolicy((w->dwStyle & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        multi->setHorizontalScrollBarPolicy((w->dwStyle & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

// The registration runs as the initialiser of this constant; the factory gives a new CEdit for the
// class name EDIT.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"EDIT", [] { return static_cast<CWnd*>(new CEdit); }});
    return true;
}();

}  // namespace

// The initial text goes in before textChanged is connected, so creation sends no EN_CHANGE for it.
// Style and control data must be in place before ApplyStyle, which reads both.
QWidget* CEdit::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    WindowBase* w;
    QWidget* q;
    const QString text = ToQ(cs.lpszName);
    if (style & ES_MULTILINE) {
        auto* m = new WindowWidget<QPlainTextEdit>(parent);
        m->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [w = static_cast<WindowBase*>(m)] {
            if (WindowBase::IsLive(w) && w->owner) platform::ui::detail::NotifyParent(w->owner, EN_CHANGE);
        });
        w = m;
        q = m;
    } else {
        auto* l = new WindowWidget<QLineEdit>(parent);
        l->setText(text);
        l->setMaxLength(kDefaultLimit);
        l->setValidator(new StyleValidator(l, l));
        QObject::connect(l, &QLineEdit::textChanged, l, [w = static_cast<WindowBase*>(l)] {
            if (WindowBase::IsLive(w) && w->owner) platform::ui::detail::NotifyParent(w->owner, EN_CHANGE);
        });
        w = l;
        q = l;
    }
    w->paintKind = platform::ui::detail::PaintKind::Control;
    w->dwStyle = style;
    w->dwExStyle = cs.dwExStyle;
    w->control = std::make_unique<EditData>();
    ApplyStyle(w);
    auto* watch = new FocusWatch(w);
    // The widget owns the watch and frees it, so the filter needs no cleanup of its own.
    watch->setParent(q);
    q->installEventFilter(watch);
    return q;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"EDIT", nullptr, style, rect, parent, id);
}

// The argument is not needed, since ApplyStyle reads the style anew.
void CEdit::StyleChanged(DWORD) {
    if (WindowBase* w = WindowBase::FromHandle(m_hWnd)) ApplyStyle(w);
}

// Goes through the message, so the clamping of positions lives in one place, DefWindowProc.
void CEdit::SetSel(int start, int end, BOOL) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
}

// With "ell" selected in "hello" the result is 1 and 4, the end being one past the last character.
// Without a selection both values are the cursor position, and without a widget both are 0.
void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (QLineEdit* l = Line(this)) {
        if (l->hasSelectedText()) {
            start = l->selectionStart();
            end = start + static_cast<int>(l->selectedText().size());
        } else {
            start = end = l->cursorPosition();
        }
    } else if (QPlainTextEdit* m = Multi(this)) {
        const QTextCursor c = m->textCursor();
        start = c.selectionStart();
        end = c.selectionEnd();
    }
}

// Packs start into the low word and end into the high word. Each keeps 16 bits, so position 70000
// comes back as 4464; the other overload gives full values.
DWORD CEdit::GetSel() const {
    int s = 0, e = 0;
    GetSel(s, e);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
}

// Replaces the selection, or inserts at the cursor when nothing is selected.
void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    const QString t = ToQ(text);
    if (QLineEdit* l = Line(this))
        l->insert(t);
    else if (QPlainTextEdit* m = Multi(this))
        m->insertPlainText(QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CEdit::LimitText(int maxChars) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
}

// Gives the stored limit, not the line edit's current maximum.
UINT CEdit::GetLimitText() const {
    EditData* d = Data(this);
    return d ? static_cast<UINT>(d->limit) : 0;
}

// The result is TRUE even when the style already had the wanted value.
BOOL CEdit::SetReadOnly(BOOL readOnly) {
    return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0) || TRUE;
}

// The character is stored before the style changes, because ApplyStyle reads it to choose the echo
// mode. The direct call at the end covers the case where the style bit was already as wanted.
void CEdit::SetPasswordChar(char16_t ch) {
    EditData* d = Data(this);
    if (!d) return;
    d->passwordChar = ch;
    if (ch)
        ModifyStyle(0, ES_PASSWORD);
    else
        ModifyStyle(ES_PASSWORD, 0);
    if (WindowBase* w = WindowBase::FromHandle(m_hWnd)) ApplyStyle(w);
}

// The style is tested because every edit holds a default character, whether or not it hides its
// text.
char16_t CEdit::GetPasswordChar() const {
    EditData* d = Data(this);
    return d && (GetStyle() & ES_PASSWORD) ? d->passwordChar : 0;
}

// Counts text blocks, so a long line that wraps on screen counts once.
int CEdit::GetLineCount() const {
    if (QPlainTextEdit* m = Multi(this)) return m->document()->blockCount();
    return 1;
}

// A single-line edit ignores the index. In a multiline one a negative index means the cursor's
// line, and an index past the end gives 0.
int CEdit::LineLength(int line) const {
    if (QLineEdit* l = Line(this)) return static_cast<int>(l->text().size());
    if (QPlainTextEdit* m = Multi(this)) {
        const QTextBlock b = line < 0 ? m->textCursor().block() : m->document()->findBlockByNumber(line);
        // A block's length includes its separator: "abc" has length 4 and gives 3.
        return b.isValid() ? b.length() - 1 : 0;
    }
    return 0;
}

BOOL CEdit::Undo() {
    if (QLineEdit* l = Line(this)) {
        // Asked before undoing, because the undo itself can use up the last step.
        const bool can = l->isUndoAvailable();
        l->undo();
        return can;
    }
    if (QPlainTextEdit* m = Multi(this)) {
        m->undo();
        return TRUE;
    }
    return FALSE;
}

BOOL CEdit::CanUndo() const {
    if (QLineEdit* l = Line(this)) return l->isUndoAvailable();
    if (QPlainTextEdit* m = Multi(this)) return m->document()->isUndoAvailable();
    return FALSE;
}

void CEdit::EmptyUndoBuffer() {
    if (QPlainTextEdit* m = Multi(this)) m->document()->clearUndoRedoStacks();
}

void CEdit::Clear() {
    if (QLineEdit* l = Line(this))
        l->del();
    else if (QPlainTextEdit* m = Multi(this))
        m->textCursor().removeSelectedText();
}

// QLineEdit copies nothing while its echo mode hides the text, so a password cannot be taken out
// this way; Cut behaves alike.
void CEdit::Copy() {
    if (QLineEdit* l = Line(this))
        l->copy();
    else if (QPlainTextEdit* m = Multi(this))
        m->copy();
}

void CEdit::Cut() {
    if (QLineEdit* l = Line(this))
        l->cut();
    else if (QPlainTextEdit* m = Multi(this))
        m->cut();
}

// A line edit still applies its validator, so pasting letters into an ES_NUMBER field changes
// nothing.
void CEdit::Paste() {
    if (QLineEdit* l = Line(this))
        l->paste();
    else if (QPlainTextEdit* m = Multi(this))
        m->paste();
}

// Handles the text, selection and limit messages on the widget and passes the rest to the base
// class. Without a window it answers 0.
LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    if (!w) return 0;
    QLineEdit* line = Line(this);
    QPlainTextEdit* multi = Multi(this);
    switch (message) {
        case WM_SETTEXT: {
            CWnd::DefWindowProc(message, wParam, lParam);
            const QString t = lParam ? ToQ(reinterpret_cast<LPCTSTR>(lParam)) : QString();
            if (line) {
                // Code's text is not held to the typing limit, as on the platform.
                auto* d = dynamic_cast<EditData*>(w->control.get());
                // The maximum is raised before the text is set, because QLineEdit would cut it
                // otherwise. With a limit of 10, a text of 15 characters sets the maximum to 15
                // while the stored limit stays 10; a following text of 4 brings it back to 10.
                line->setMaxLength(std::max(d ? d->limit : kDefaultLimit, static_cast<int>(t.size())));
                line->setText(t);
            } else if (multi) {
                multi->setPlainText(QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            }
            return TRUE;
        }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            // The widget holds the current text, so w->text is refreshed from it before the base
            // class handles the request. Line feeds grow to pairs first, so "a" and "b" on two
            // lines count 4 characters, not 3.
            QString t = line ? line->text() : multi ? multi->toPlainText() : QString();
            if (multi) t.replace(u'\n', QStringLiteral("\r\n"));
            w->text = FromQ(t);
            return CWnd::DefWindowProc(message, wParam, lParam);
        }
        case EM_SETSEL: {
            // The signed cast brings back a -1 that was passed through the unsigned parameter.
            const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const int end = static_cast<int>(lParam);
            if (line) {
                const int len = static_cast<int>(line->text().size());
                if (start < 0)
                    line->deselect();
                else if (end < 0 || end > len)
                    line->setSelection(std::min(start, len), len - std::min(start, len));
                else if (start == end)
                    line->setCursorPosition(start);
                else
                    line->setSelection(std::min(start, end), std::abs(end - start));
            } else if (multi) {
                QTextCursor c = multi->textCursor();
                const int len = static_cast<int>(multi->toPlainText().size());
                if (start < 0) {
                    c.clearSelection();
                } else {
                    // The first call places the anchor and the second moves the cursor away from
                    // it, which makes the selection. The cursor is a copy, so it has to be set
                    // back on the widget.
                    c.setPosition(std::min(start, len));
                    c.setPosition(end < 0 ? len : std::min(end, len), QTextCursor::KeepAnchor);
                }
                multi->setTextCursor(c);
            }
            return 0;
        }
        case EM_LIMITTEXT: {
            auto* d = dynamic_cast<EditData*>(w->control.get());
            // Zero asks for the largest limit. Capping happens in the unsigned type before the
            // cast, so a huge value cannot turn negative.
            const int limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
            if (d) d->limit = limit;
            if (line) line->setMaxLength(std::min(limit, 0x7FFFFFFE));
            return 0;
        }
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
