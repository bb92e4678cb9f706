/*
 * Runs a list box on top of a QListWidget. CreateWidget turns the window style into widget
 * settings, attaches a ListData record and connects Qt's signals to parent notifications. The
 * other methods find the widget and the record again through List and Data, and mostly answer
 * LB_ERR when the widget is missing or an index is out of range. Methods that change entries or
 * selection hold a Quiet guard, so the parent hears of selection changes by the user and not of
 * those made by code.
 */
#include "platform/ui/CListBox.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;
using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

namespace {

// `programmatic` counts the Quiet guards now alive. A single value in `tabs` is a repeating
// interval, while several are separate stop positions.
struct ListData : platform::ui::detail::ControlData {
    int programmatic = 0;
    std::vector<int> tabs{32};  // dialog units
};

// Entries with tab characters are drawn at the list's tab stops.
class TabDelegate : public QStyledItemDelegate {
public:
    TabDelegate(ListData* d, QObject* parent) : QStyledItemDelegate(parent), m_d(d) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        if (!text.contains(u'\t')) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // With the text removed, the style draws just the background and selection; the pieces are
        // drawn over them below.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const QFontMetrics fm(o.font);
        // The average letter width, rounded: an advance of 330 pixels for 52 letters gives 330 /
        // 26 = 12, then 13 / 2 = 6. A horizontal dialog unit is a quarter of this, hence the
        // divisions by 4 below.
        const int unit =
            (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
        const auto stop = [&](int x) {
            const std::vector<int>& t = m_d->tabs;
            // One value repeats across the line. With unit 6, a tab of 32 is 48 pixels, so text
            // ending at 50 moves on to 96. The minimum of 1 prevents a division by zero.
            if (t.size() == 1) {
                const int step = std::max(1, t[0] * unit / 4);
                return (x / step + 1) * step;
            }
            // Takes the first listed stop beyond x, so stops should be in ascending order. Past
            // the last one, a tab is as wide as a space.
            for (int v : t)
                if (v * unit / 4 > x) return v * unit / 4;
            return x + fm.horizontalAdvance(u' ');
        };
        p->save();
        p->setPen(o.palette.color((o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        int x = 0;
        const QStringList pieces = text.split(u'\t');
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0) x = stop(x);
            // `x` is measured from a 2-pixel left margin, so tab positions do not depend on where
            // the row sits.
            p->drawText(QRect(o.rect.left() + 2 + x, o.rect.top(), o.rect.width(), o.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, pieces[i]);
            x += fm.horizontalAdvance(pieces[i]);
        }
        p->restore();
    }

private:
    // Not owned: the widget holds the record through its `control` member.
    ListData* m_d;
};

// Silences LBN_SELCHANGE for as long as it lives. A counter and not a flag, so nested guards work,
// and a null record is accepted.
struct Quiet {
    explicit Quiet(ListData* d) : m_d(d) {
        if (m_d) ++m_d->programmatic;
    }
    ~Quiet() {
        if (m_d) --m_d->programmatic;
    }
    // A copy would lower the counter a second time on destruction.
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    ListData* m_d;
};

// Null when the window has no widget or one of another type; callers test for it.
QListWidget* List(const CWnd* w) {
    return qobject_cast<QListWidget*>(w->GetQWidget());
}
ListData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<ListData*>(b->control.get()) : nullptr;
}

// Starts after `startAfter`, wraps round and tries that entry last. With 5 entries and 3, the
// order is 4, 0, 1, 2, 3. A negative or too large start begins at entry 0.
int Search(const QListWidget* list, int startAfter, const std::function<bool(const QString&)>& match) {
    const int n = list->count();
    if (n == 0) return LB_ERR;
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(list->item(i)->text())) return i;
    }
    return LB_ERR;
}

// The initializer is run for its side effect: it registers the LISTBOX factory during static
// initialization.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"LISTBOX", [] { return static_cast<CWnd*>(new CListBox); }});
    return true;
}();

}  // namespace

QWidget* CListBox::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    auto* list = new WindowWidget<QListWidget>(parent);
    list->paintKind = platform::ui::detail::PaintKind::Control;
    list->ctlColorKind = CTLCOLOR_LISTBOX;
    list->dwStyle = style;
    list->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    list->setUniformItemSizes(true);
    // The order decides when several bits are set: LBS_NOSEL wins over LBS_EXTENDEDSEL, which wins
    // over LBS_MULTIPLESEL.
    if (style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setFrameStyle((style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE)
                            ? (QFrame::StyledPanel | QFrame::Sunken)
                            : QFrame::NoFrame);
    auto data = std::make_unique<ListData>();
    // Taken before the move, because the delegate and the selection handler need the pointer after
    // the widget owns the record.
    ListData* d = data.get();
    list->control = std::move(data);
    if (style & LBS_USETABSTOPS) list->setItemDelegate(new TabDelegate(d, list));
    WindowBase* w = list;
    // Notifies only if no Quiet guard is alive, the style asks for it, and the window is live with
    // an owner. Having `list` as context ends the connection with the widget.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [w, d] {
        if (!d->programmatic && (w->dwStyle & LBS_NOTIFY) && WindowBase::IsLive(w) && w->owner)
            platform::ui::detail::NotifyParent(w->owner, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [w](QListWidgetItem*) {
        if ((w->dwStyle & LBS_NOTIFY) && WindowBase::IsLive(w) && w->owner)
            platform::ui::detail::NotifyParent(w->owner, LBN_DBLCLK);
    });
    return list;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"LISTBOX", nullptr, style, rect, parent, id);
}

// With LBS_SORT the place is found by a linear scan that ignores case. Equal entries are passed
// over, so adding "b" to "a", "B", "c" puts it at index 2, behind "B".
int CListBox::AddString(LPCTSTR text) {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    int at = list->count();
    if (GetStyle() & LBS_SORT) {
        const CString t(text);
        at = 0;
        while (at < list->count() && FromQ(list->item(at)->text()).CompareNoCase(t) <= 0) ++at;
    }
    return InsertString(at, text);
}

// Does not sort, even with LBS_SORT. A negative index, or one beyond the end, appends.
int CListBox::InsertString(int index, LPCTSTR text) {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    Quiet q(Data(this));
    const int at = index < 0 || index > list->count() ? list->count() : index;
    auto* item = new QListWidgetItem(ToQ(text));
    // Stored from the start so that GetItemData gives 0 until SetItemData is called.
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    list->insertItem(at, item);
    return at;
}

int CListBox::DeleteString(UINT index) {
    QListWidget* list = List(this);
    if (!list || static_cast<int>(index) >= list->count()) return LB_ERR;
    Quiet q(Data(this));
    // takeItem removes the entry from the widget and leaves its ownership to the caller, so it
    // must be deleted here.
    delete list->takeItem(static_cast<int>(index));
    return list->count();
}

void CListBox::ResetContent() {
    if (QListWidget* list = List(this)) {
        Quiet q(Data(this));
        list->clear();
    }
}

int CListBox::GetCount() const {
    QListWidget* list = List(this);
    return list ? list->count() : LB_ERR;
}

// Asks for selected entries and not for Qt's current row, because a row can be current without
// being selected.
int CListBox::GetCurSel() const {
    QListWidget* list = List(this);
    if (!list || list->selectionMode() == QAbstractItemView::NoSelection) return LB_ERR;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return LB_ERR;
    return list->row(selected.front());
}

int CListBox::SetCurSel(int index) {
    QListWidget* list = List(this);
    if (!list || list->selectionMode() == QAbstractItemView::NoSelection) return LB_ERR;
    Quiet q(Data(this));
    // Clearing precedes the range check, so -1 or another index out of range leaves nothing
    // selected and returns LB_ERR.
    list->clearSelection();
    if (index < 0 || index >= list->count()) return index == -1 ? LB_ERR : LB_ERR;
    list->setCurrentRow(index);
    // Whether setCurrentRow also selects depends on the selection mode, so the entry is selected
    // explicitly.
    list->item(index)->setSelected(true);
    list->scrollToItem(list->item(index));
    return index;
}

int CListBox::GetSel(int index) const {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    return list->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    Quiet q(Data(this));
    // Index -1 applies the change to every entry.
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(select != FALSE);
        return 0;
    }
    if (index < 0 || index >= list->count()) return LB_ERR;
    list->item(index)->setSelected(select != FALSE);
    return 0;
}

int CListBox::GetSelCount() const {
    QListWidget* list = List(this);
    return list ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

// Returns the length of the text; on LB_ERR, `text` is left untouched.
int CListBox::GetText(int index, CString& text) const {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    text = FromQ(list->item(index)->text());
    return text.GetLength();
}

int CListBox::GetTextLen(int index) const {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    return static_cast<int>(list->item(index)->text().size());
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

// An error is LB_ERR cast to the unsigned type, so stored data of that same value cannot be told
// apart from it.
DWORD_PTR CListBox::GetItemData(int index) const {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(list->item(index)->data(Qt::UserRole).toULongLong());
}

// Matches the start of an entry without regard to case, in the wrapping order of Search.
int CListBox::FindString(int startAfter, LPCTSTR prefix) const {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    const QString p = ToQ(prefix);
    return Search(list, startAfter, [&](const QString& t) { return t.startsWith(p, Qt::CaseInsensitive); });
}

int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    const QString p = ToQ(text);
    return Search(list, startAfter, [&](const QString& t) { return t.compare(p, Qt::CaseInsensitive) == 0; });
}

// Matches by prefix through FindString; if nothing matches, the present selection stays.
int CListBox::SelectString(int startAfter, LPCTSTR prefix) {
    const int i = FindString(startAfter, prefix);
    return i == LB_ERR ? LB_ERR : SetCurSel(i);
}

int CListBox::GetTopIndex() const {
    QListWidget* list = List(this);
    if (!list) return LB_ERR;
    // Probes a point just inside the top left corner of the visible area. If no entry lies there,
    // as in an empty list, the answer is 0.
    QListWidgetItem* top = list->itemAt(2, 2);
    return top ? list->row(top) : 0;
}

int CListBox::SetTopIndex(int index) {
    QListWidget* list = List(this);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

void CListBox::SetTabStops() {
    if (ListData* d = Data(this)) d->tabs = {32};
}

// Sets one repeating interval in dialog units, at least 1. It shows only in lists created with
// LBS_USETABSTOPS, since others have no TabDelegate.
BOOL CListBox::SetTabStops(const int& each) {
    ListData* d = Data(this);
    if (!d) return FALSE;
    d->tabs = {std::max(1, each)};
    if (QListWidget* list = List(this)) list->viewport()->update();
    return TRUE;
}

// Copies the stops. A count of 0 restores the default of 32 and allows a null pointer; a count of
// 1 gives a repeating interval.
BOOL CListBox::SetTabStops(int count, LPINT stops) {
    ListData* d = Data(this);
    if (!d || count < 0 || (count > 0 && !stops)) return FALSE;
    d->tabs = count == 0 ? std::vector<int>{32} : std::vector<int>(stops, stops + count);
    if (QListWidget* list = List(this)) list->viewport()->update();
    return TRUE;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::DefWindowProc(message, wParam, lParam);
}
