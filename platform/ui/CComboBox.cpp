/*
 * Puts the platform's combo box calls, messages and notifications on top of a Qt combo box.
 * CreateWidget builds the widget from the window style and connects its signals, so that a user's
 * pick or typing reaches the parent window. The public methods look the widget up afresh on each
 * call and report CB_ERR or FALSE when there is none. Methods that change entries or selection
 * hold a Quiet for the length of the change, because the same Qt signal fires for code and for the
 * user. DefWindowProc maps the text messages onto the same widget.
 */
#include "platform/ui/CComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListView>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;
using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

namespace {

struct ComboData : platform::ui::detail::ControlData {
    int programmatic = 0;  // changes made by code send no CBN_SELCHANGE
    bool extendedUi = false;
};

// m_list is null except in a simple box, and that one pointer switches the popup, painting and
// layout behaviour.
class ComboWidget : public WindowWidget<QComboBox> {
public:
    explicit ComboWidget(QWidget* parent) : WindowWidget<QComboBox>(parent) {}
    void showPopup() override {
        if (m_list) return;  // a simple box's list is always open
        // The parent hears CBN_DROPDOWN before the list opens and CBN_CLOSEUP after it has closed.
        if (owner) platform::ui::detail::NotifyParent(owner, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        if (m_list) return;
        QComboBox::hidePopup();
        if (owner) platform::ui::detail::NotifyParent(owner, CBN_CLOSEUP);
    }
    // CBS_SIMPLE: the edit on top and, below it, the list, open for the box's whole height.
    void MakeSimple(DWORD style) {
        QLineEdit* edit = lineEdit();
        edit->setFrame(true);
        edit->installEventFilter(this);
        m_list = new QListView(this);
        // The list shares the combo box's model, so entries added or removed later show up without
        // any copying.
        m_list->setModel(model());
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Keyboard focus stays with the edit while the user clicks in the list.
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A pick in the list is the user's choice, as one in a dropped list is.
        QObject::connect(m_list, &QListView::clicked, this, [this](const QModelIndex& i) { setCurrentIndex(i.row()); });
        // Keeps the list in step when the selection changes from elsewhere. Row -1 gives an
        // invalid index, so no entry is current. There is no loop with the connection above, since
        // setting the list's index does not emit clicked.
        QObject::connect(this, &QComboBox::currentIndexChanged, m_list,
                         [this](int row) { m_list->setCurrentIndex(model()->index(row, 0)); });
        LayOut();
    }
    QListView* List() const { return m_list; }

protected:
    // A simple box paints nothing of its own, as the edit and the list cover its face.
    void paintEvent(QPaintEvent* e) override {
        if (!m_list) QComboBox::paintEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QComboBox::resizeEvent(e);
        LayOut();
    }
    // The combo box puts its edit back across its whole face whenever it changes; it goes back on top.
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Calling LayOut moves the edit and so raises these events again; the geometry comparison
        // is what ends the recursion.
        if (m_list && watched == lineEdit() && (e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
            lineEdit()->geometry() != EditRect())
            LayOut();
        return QComboBox::eventFilter(watched, e);
    }

private:
    QRect EditRect() const { return QRect(0, 0, width(), std::min(height(), lineEdit()->sizeHint().height())); }
    void LayOut() {
        if (!m_list) return;
        const QRect edit = EditRect();
        lineEdit()->setGeometry(edit);
        // QRect::bottom() is the last row inside, hence the + 1. With a height of 100 and an edit
        // 22 high, the edit takes rows 0 to 21 and the list starts at 22 with 78 rows.
        m_list->setGeometry(0, edit.bottom() + 1, width(), std::max(0, height() - edit.height()));
    }
    QListView* m_list = nullptr;
};

// Marks a scope in which selection changes come from code. It is a count and not a flag, so scopes
// may nest, and a null ComboData is accepted.
struct Quiet {
    explicit Quiet(ComboData* d) : m_d(d) {
        if (m_d) ++m_d->programmatic;
    }
    ~Quiet() {
        if (m_d) --m_d->programmatic;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    ComboData* m_d;
};

// Qt rewrites an editable box's edit when rows move around the current one; the platform's
// edit keeps what it shows (and its caret) until the selection itself changes.
class KeepEdit {
public:
    // A drop-down list has no edit, which leaves m_edit null and turns the guard into a no-op.
    explicit KeepEdit(QComboBox* box) : m_edit(box ? box->lineEdit() : nullptr) {
        if (!m_edit) return;
        m_text = m_edit->text();
        m_cursor = m_edit->cursorPosition();
    }
    ~KeepEdit() {
        // Unchanged text is left alone, so the caret and any selection in it are not disturbed.
        if (!m_edit || m_edit->text() == m_text) return;
        m_edit->setText(m_text);
        m_edit->setCursorPosition(m_cursor);
    }
    KeepEdit(const KeepEdit&) = delete;
    KeepEdit& operator=(const KeepEdit&) = delete;

private:
    QLineEdit* m_edit;
    QString m_text;
    int m_cursor = 0;
};

// Null when there is no widget or it is not a combo box; callers check before use.
QComboBox* Box(const CWnd* w) {
    return qobject_cast<QComboBox*>(w->GetQWidget());
}
ComboData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<ComboData*>(b->control.get()) : nullptr;
}

// The first index after `startAfter`, wrapping, whose text satisfies `match`.
int Search(const QComboBox* box, int startAfter, const std::function<bool(const QString&)>& match) {
    const int n = box->count();
    if (n == 0) return CB_ERR;
    // Starting at n - 1 gives first = n, which the modulo below brings back to 0. With 4 entries
    // and startAfter 2 the order is 3, 0, 1, 2, so the starting entry itself is tried last.
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(box->itemText(i))) return i;
    }
    return CB_ERR;
}

// The initializer runs during static initialization, for its side effect: it makes the class name
// known, with a factory for the matching object.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"COMBOBOX", [] { return static_cast<CWnd*>(new CComboBox); }});
    return true;
}();

}  // namespace

QWidget* CComboBox::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    auto* box = new ComboWidget(parent);
    box->paintKind = platform::ui::detail::PaintKind::Control;
    box->dwStyle = style;
    // The low two bits hold the kind as a number, not as separate flags, so they are compared
    // whole.
    const DWORD kind = style & 0x3;
    box->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // The platform's edit completes nothing: what the user types stays as typed.
    if (box->isEditable()) box->setCompleter(nullptr);
    // Without this, pressing Enter in the edit would add the typed text as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A cy of 120 gives (120 - 20) / 16 = 6 rows; heights too small for one row still give 1.
    box->setMaxVisibleItems(std::max(1, (cs.cy - 20) / 16));
    // The template's height is the dropped list's; the field keeps its own.
    if (kind != CBS_SIMPLE)
        box->fixedHeight = box->sizeHint().height();
    else
        box->MakeSimple(style);
    auto data = std::make_unique<ComboData>();
    // The raw pointer is taken before ownership moves to the widget; the signal handler below uses
    // it.
    ComboData* d = data.get();
    box->control = std::move(data);
    WindowBase* w = box;
    // Qt emits this only when the index really changes, so picking the current entry again sends
    // nothing. In a simple box the list was connected earlier, in MakeSimple, so its highlight is
    // already right when the parent is told.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [w, d](int) {
        if (!d->programmatic && WindowBase::IsLive(w) && w->owner)
            platform::ui::detail::NotifyParent(w->owner, CBN_SELCHANGE);
    });
    if (QLineEdit* edit = box->lineEdit()) {
        // textEdited fires for typing but not for setText, so text set by code sends no
        // CBN_EDITCHANGE.
        QObject::connect(edit, &QLineEdit::textEdited, box, [w](const QString&) {
            if (WindowBase::IsLive(w) && w->owner) platform::ui::detail::NotifyParent(w->owner, CBN_EDITCHANGE);
        });
        if (style & CBS_UPPERCASE)
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
                // setText does not emit textEdited, so this handler does not call itself.
                if (t != t.toUpper()) edit->setText(t.toUpper());
            });
    }
    return box;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) {
    return InsertString(-1, text);
}

int CComboBox::InsertString(int index, LPCTSTR text) {
    QComboBox* box = Box(this);
    if (!box) return CB_ERR;
    // Declared before KeepEdit so that it is destroyed after it: the edit is restored while
    // notifications are still held back.
    Quiet q(Data(this));
    // A negative index or one past the count appends; the position actually used is returned.
    const int at = index < 0 || index > box->count() ? box->count() : index;
    KeepEdit keep(box);
    box->insertItem(at, ToQ(text), QVariant::fromValue<qulonglong>(0));
    // Inserting into an empty box leaves no selection, as on the platform.
    if (box->count() == 1) box->setCurrentIndex(-1);
    return at;
}

int CComboBox::DeleteString(UINT index) {
    QComboBox* box = Box(this);
    if (!box || static_cast<int>(index) >= box->count()) return CB_ERR;
    Quiet q(Data(this));
    // Removing the selected entry clears the selection; the edit keeps its text either way.
    const bool selected = static_cast<int>(index) == box->currentIndex();
    KeepEdit keep(box);
    box->removeItem(static_cast<int>(index));
    // Qt makes a neighbouring entry current when the current one goes, which has to be undone.
    if (selected) box->setCurrentIndex(-1);
    return box->count();
}

void CComboBox::ResetContent() {
    if (QComboBox* box = Box(this)) {
        Quiet q(Data(this));
        box->clear();
        if (box->isEditable()) box->setEditText(QString());
    }
}

int CComboBox::GetCount() const {
    QComboBox* box = Box(this);
    return box ? box->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QComboBox* box = Box(this);
    if (!box || box->currentIndex() < 0) return CB_ERR;
    return box->currentIndex();
}

int CComboBox::SetCurSel(int index) {
    QComboBox* box = Box(this);
    if (!box) return CB_ERR;
    Quiet q(Data(this));
    // An index at or past the count clears the selection just as -1 does.
    if (index < 0 || index >= box->count()) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(QString());
        return CB_ERR;
    }
    box->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const {
    QComboBox* box = Box(this);
    // On failure the caller's string is left as it was.
    if (!box || index < 0 || index >= box->count()) return CB_ERR;
    text = FromQ(box->itemText(index));
    return text.GetLength();
}

CString CComboBox::GetLBText(int index) const {
    CString s;
    GetLBText(index, s);
    return s;
}

int CComboBox::GetLBTextLen(int index) const {
    QComboBox* box = Box(this);
    if (!box || index < 0 || index >= box->count()) return CB_ERR;
    return static_cast<int>(box->itemText(index).size());
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    QComboBox* box = Box(this);
    if (!box || index < 0 || index >= box->count()) return CB_ERR;
    box->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    QComboBox* box = Box(this);
    // The error value has all bits set, so it looks the same as a stored value of -1.
    if (!box || index < 0 || index >= box->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(box->itemData(index).toULongLong());
}

int CComboBox::FindString(int startAfter, LPCTSTR prefix) const {
    QComboBox* box = Box(this);
    if (!box) return CB_ERR;
    const QString p = ToQ(prefix);
    return Search(box, startAfter, [&](const QString& t) { return t.startsWith(p, Qt::CaseInsensitive); });
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
    QComboBox* box = Box(this);
    if (!box) return CB_ERR;
    const QString p = ToQ(text);
    return Search(box, startAfter, [&](const QString& t) { return t.compare(p, Qt::CaseInsensitive) == 0; });
}

int CComboBox::SelectString(int startAfter, LPCTSTR prefix) {
    // A failed search leaves the selection alone. A match goes through SetCurSel, so no
    // CBN_SELCHANGE is sent.
    const int i = FindString(startAfter, prefix);
    if (i == CB_ERR) return CB_ERR;
    return SetCurSel(i);
}

int CComboBox::SetExtendedUI(BOOL extended) {
    if (ComboData* d = Data(this)) d->extendedUi = extended != FALSE;
    return 0;
}

BOOL CComboBox::GetExtendedUI() const {
    ComboData* d = Data(this);
    return d && d->extendedUi;
}

void CComboBox::ShowDropDown(BOOL show) {
    // These calls reach the ComboWidget overrides, so opening by code notifies the parent too, and
    // a simple box ignores both.
    if (QComboBox* box = Box(this)) {
        if (show)
            box->showPopup();
        else
            box->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const {
    QComboBox* box = Box(this);
    return box && box->view() && box->view()->isVisible();
}

BOOL CComboBox::LimitText(int maxChars) {
    QComboBox* box = Box(this);
    if (!box || !box->lineEdit()) return FALSE;
    // Zero or less restores QLineEdit's default limit of 32767.
    box->lineEdit()->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
    return TRUE;
}

BOOL CComboBox::SetEditSel(int start, int end) {
    QComboBox* box = Box(this);
    if (!box || !box->lineEdit()) return FALSE;
    QLineEdit* e = box->lineEdit();
    if (start < 0)
        e->deselect();
    else
        e->setSelection(start, (end < 0 ? static_cast<int>(e->text().size()) : end) - start);
    return TRUE;
}

int CComboBox::SetDroppedWidth(UINT width) {
    QComboBox* box = Box(this);
    if (!box || !box->view()) return CB_ERR;
    // This is a minimum, so it can widen the dropped list but not force it narrower.
    box->view()->setMinimumWidth(static_cast<int>(width));
    return static_cast<int>(width);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    QComboBox* box = Box(this);
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    if (!box || !w) return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
        case WM_SETTEXT: {
            CWnd::DefWindowProc(message, wParam, lParam);
            const QString t = lParam ? ToQ(reinterpret_cast<LPCTSTR>(lParam)) : QString();
            // Covers the setCurrentIndex below, so text set by code sends no CBN_SELCHANGE.
            Quiet q(Data(this));
            if (box->isEditable()) {
                box->setEditText(t);
                return TRUE;
            }
            // A drop-down list shows only its entries: the text selects the one it names.
            const int i = box->findText(t, Qt::MatchFixedString);
            // MatchFixedString compares whole entries without regard to case. If none fits, the
            // selection stays as it was.
            if (i < 0) return CB_ERR;
            box->setCurrentIndex(i);
            return TRUE;
        }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // The stored text is refreshed from the widget before the base class handles the
            // message, because typing and picking change only the widget.
            w->text = FromQ(box->currentText());
            return CWnd::DefWindowProc(message, wParam, lParam);
        case CB_SETEXTENDEDUI:
            return SetExtendedUI(static_cast<BOOL>(wParam));
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
