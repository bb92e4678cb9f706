/*
 * Presents a QTreeWidget as a report-style list control whose top-level items are the rows.
 * CreateWidget builds the tree, attaches a ListViewData to the window and connects Qt's signals to
 * lambdas that send WM_NOTIFY to the parent. The other methods look up the tree, and the data
 * where they need it, on each call and return -1, 0, FALSE or an empty text when there is none.
 * Methods that insert, delete or reselect rows hold a Quiet while they work; the current-item
 * handler checks its counter, so their changes are not reported.
 */
#include "platform/ui/CListCtrl.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;
using platform::ui::detail::WindowBase;

namespace {

// State kept beside the widget and owned by the window's control pointer; the signal lambdas and
// the methods share it.
struct ListViewData : platform::ui::detail::ControlData {
    // A count, not a flag, so nested Quiet scopes work: events are reported again only when it is
    // back at 0.
    int programmatic = 0;
    DWORD extended = 0;
    // The row that last became current, or -1. It is not cleared when the tree merely loses its
    // current item.
    int mark = -1;
};

// Suppresses LVN_ITEMCHANGED for a scope. The destructor undoes the count on early returns too, as
// in SetItemState. Null data is accepted and does nothing.
struct Quiet {
    explicit Quiet(ListViewData* d) : m_d(d) {
        if (m_d) ++m_d->programmatic;
    }
    ~Quiet() {
        if (m_d) --m_d->programmatic;
    }
    // A copy would lower the counter a second time, so copying is ruled out.
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    ListViewData* m_d;
};

// Null when there is no widget or it is not a QTreeWidget, so callers test the result before use.
QTreeWidget* Tree(const CWnd* w) {
    return qobject_cast<QTreeWidget*>(w->GetQWidget());
}
// Goes through the window handle to the control data; null when the handle has no window or the
// data is of another type.
ListViewData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<ListViewData*>(b->control.get()) : nullptr;
}

// Sends one WM_NOTIFY to the parent about row `item` (-1 for none). It stops quietly when the
// window is gone, has no owner or has no parent.
void Notify(WindowBase* w, UINT code, int item) {
    if (!WindowBase::IsLive(w) || !w->owner) return;
    CWnd* self = w->owner;
    CWnd* parent = self->GetParent();
    if (!parent) return;
    NMLISTVIEW nm{};
    nm.hdr = NMHDR{self->m_hWnd, static_cast<UINT_PTR>(self->GetDlgCtrlID()), code};
    nm.iItem = item;
    nm.iSubItem = 0;
    if (code == LVN_ITEMCHANGED) {
        nm.uChanged = 0x8;  // LVIF_STATE
        auto* tree = static_cast<QTreeWidget*>(w->widget);
        QTreeWidgetItem* it = item >= 0 ? tree->topLevelItem(item) : nullptr;
        // Reports whether the row is selected at this moment; with item -1 the state is 0.
        nm.uNewState = it && it->isSelected() ? LVIS_SELECTED : 0;
    }
    // The structure lives on this stack frame, so a handler must copy what it wants to keep.
    parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The initialiser runs for its side effect: it registers the class name with a factory, so that a
// window of class SysListView32 can be made as a CListCtrl.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"SysListView32", [] { return static_cast<CWnd*>(new CListCtrl); }});
    return true;
}();

}  // namespace

// Translates the window style into tree settings, stores the control data and wires the signals.
// The connections use the tree as context object, so they end with it.
QWidget* CListCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    auto* tree = new platform::ui::detail::WindowWidget<QTreeWidget>(parent);
    WindowBase* w = tree;
    w->paintKind = platform::ui::detail::PaintKind::Control;
    w->dwStyle = style;
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // A new QTreeWidget has one column; starting from zero makes the first InsertColumn create
    // column 0.
    tree->setColumnCount(0);
    tree->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    tree->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With WS_TABSTOP the list takes focus by Tab and by click, otherwise by click only.
    tree->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    tree->header()->setStretchLastSection(false);
    // With LVS_NOSORTHEADER the header does not react to clicks, so the sectionClicked handler
    // below does not run.
    tree->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    auto data = std::make_unique<ListViewData>();
    // The raw pointer is taken before the move because the lambda below captures it; the object
    // itself stays alive in w->control.
    ListViewData* d = data.get();
    w->control = std::move(data);
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [w](QTreeWidgetItem* it, int) {
        Notify(w, NM_CLICK, static_cast<QTreeWidget*>(w->widget)->indexOfTopLevelItem(it));
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [w](QTreeWidgetItem* it, int) {
        Notify(w, NM_DBLCLK, static_cast<QTreeWidget*>(w->widget)->indexOfTopLevelItem(it));
    });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [w, d](QTreeWidgetItem* now, QTreeWidgetItem*) {
        auto* t = static_cast<QTreeWidget*>(w->widget);
        // The mark follows the current row even while notifications are held back, so
        // GetSelectionMark also reflects focus set by SetItemState.
        if (now) d->mark = t->indexOfTopLevelItem(now);
        if (!d->programmatic) Notify(w, LVN_ITEMCHANGED, now ? t->indexOfTopLevelItem(now) : -1);
    });
    // Column clicks are sent directly because Notify fixes iSubItem at 0, whereas here iSubItem
    // carries the column and iItem is -1.
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [w](int column) {
        if (!WindowBase::IsLive(w) || !w->owner) return;
        CWnd* self = w->owner;
        if (CWnd* parent = self->GetParent()) {
            NMLISTVIEW nm{};
            nm.hdr = NMHDR{self->m_hWnd, static_cast<UINT_PTR>(self->GetDlgCtrlID()), LVN_COLUMNCLICK};
            nm.iItem = -1;
            nm.iSubItem = column;
            parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        }
    });
    return tree;
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"SysListView32", nullptr, style, rect, parent, id);
}

// Returns the index used, or -1 without a tree. An index outside the range appends: with 3
// columns, both -1 and 9 give column 3.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    const int n = t->columnCount();
    const int at = column < 0 || column > n ? n : column;
    QTreeWidgetItem* header = t->headerItem();
    // The titles are collected with the new one in its place, then written back together once the
    // column exists.
    QStringList titles;
    for (int i = 0; i < n; ++i) titles << header->text(i);
    titles.insert(at, ToQ(heading));
    t->setColumnCount(n + 1);
    t->setHeaderLabels(titles);
    header->setTextAlignment(at, format == LVCFMT_RIGHT    ? Qt::AlignRight
                                 : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft);
    // A negative width, the default, leaves the width Qt gives a new column.
    if (width >= 0) t->setColumnWidth(at, width);
    return at;
}

BOOL CListCtrl::DeleteColumn(int column) {
    QTreeWidget* t = Tree(this);
    if (!t || column < 0 || column >= t->columnCount()) return FALSE;
    QStringList titles;
    for (int i = 0; i < t->columnCount(); ++i)
        if (i != column) titles << t->headerItem()->text(i);
    // Moves the row texts left over the deleted column: deleting column 1 of 4 copies 2 to 1 and 3
    // to 2, and the lower column count then drops the last one. Only texts move, so the item data
    // kept at column 0 stays with its row.
    for (int r = 0; r < t->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = t->topLevelItem(r);
        for (int i = column; i + 1 < t->columnCount(); ++i) it->setText(i, it->text(i + 1));
    }
    t->setColumnCount(t->columnCount() - 1);
    t->setHeaderLabels(titles);
    return TRUE;
}

int CListCtrl::GetColumnCount() const {
    QTreeWidget* t = Tree(this);
    return t ? t->columnCount() : 0;
}

// LVSCW_AUTOSIZE fits the column to its contents; other values are passed on as pixels.
BOOL CListCtrl::SetColumnWidth(int column, int width) {
    QTreeWidget* t = Tree(this);
    if (!t || column < 0 || column >= t->columnCount()) return FALSE;
    if (width == LVSCW_AUTOSIZE)
        t->resizeColumnToContents(column);
    else
        t->setColumnWidth(column, width);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
    QTreeWidget* t = Tree(this);
    return t ? t->columnWidth(column) : 0;
}

// Returns the row's actual position, which is the end for an index out of range: with 5 rows, 99
// gives 5. The tree takes ownership of the item.
int CListCtrl::InsertItem(int item, LPCTSTR text) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    Quiet q(Data(this));
    const int n = t->topLevelItemCount();
    const int at = item < 0 || item > n ? n : item;
    auto* it = new QTreeWidgetItem;
    it->setText(0, ToQ(text));
    // Item data sits under UserRole of column 0, separate from the text, and starts at 0.
    it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    t->insertTopLevelItem(at, it);
    return at;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    // Column 0 is accepted even before any column has been inserted, matching InsertItem, which
    // writes there too.
    if (!it || subItem < 0 || subItem >= std::max(1, t->columnCount())) return FALSE;
    it->setText(subItem, ToQ(text));
    return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    return it ? FromQ(it->text(subItem)) : CString();
}

BOOL CListCtrl::DeleteItem(int item) {
    QTreeWidget* t = Tree(this);
    if (!t || item < 0 || item >= t->topLevelItemCount()) return FALSE;
    Quiet q(Data(this));
    // takeTopLevelItem only unlinks the row and hands it over, so it has to be deleted here.
    delete t->takeTopLevelItem(item);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* t = Tree(this);
    if (!t) return FALSE;
    Quiet q(Data(this));
    t->clear();
    // Clearing leaves no current row, and the handler keeps the old mark in that case, so it is
    // reset by hand. The columns and their titles remain.
    if (ListViewData* d = Data(this)) d->mark = -1;
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* t = Tree(this);
    return t ? t->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    if (!it) return FALSE;
    it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    return it ? static_cast<DWORD_PTR>(it->data(0, Qt::UserRole).toULongLong()) : 0;
}

// Searches after `start`; a row must pass every test asked for, and LVNI_ALL, being 0, accepts the
// next row. With rows 2 and 5 selected, feeding each result back in from -1 gives 2, 5, then -1.
int CListCtrl::GetNextItem(int start, UINT flags) const {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    for (int i = start + 1; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if ((flags & LVNI_SELECTED) && !it->isSelected()) continue;
        if ((flags & LVNI_FOCUSED) && t->currentItem() != it) continue;
        return i;
    }
    return -1;
}

int CListCtrl::GetSelectionMark() const {
    ListViewData* d = Data(this);
    return d ? d->mark : -1;
}

int CListCtrl::GetSelectedCount() const {
    QTreeWidget* t = Tree(this);
    return t ? static_cast<int>(t->selectedItems().size()) : 0;
}

// Changes only the states named in `mask`. A negative item means all rows: with 4 rows the loop
// runs 0 to 3, and on an empty list it does nothing and returns TRUE.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    QTreeWidget* t = Tree(this);
    if (!t) return FALSE;
    Quiet q(Data(this));
    const int first = item < 0 ? 0 : item, last = item < 0 ? t->topLevelItemCount() - 1 : item;
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if (!it) return FALSE;
        if (mask & LVIS_SELECTED) it->setSelected((state & LVIS_SELECTED) != 0);
        // NoUpdate moves the focus without touching the selection, which the line above controls.
        // A focus bit that is in the mask but clear in the state changes nothing.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

// Builds both state bits from the tree, then keeps those in `mask`; a row that does not exist
// gives 0.
UINT CListCtrl::GetItemState(int item, UINT mask) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    if (!it) return 0;
    UINT s = 0;
    if (it->isSelected()) s |= LVIS_SELECTED;
    if (t->currentItem() == it) s |= LVIS_FOCUSED;
    return s & mask;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(item) : nullptr;
    if (!it) return FALSE;
    t->scrollToItem(it);
    return TRUE;
}

// Stores the new value for GetExtendedStyle and returns the previous one, or 0 when there is no
// control.
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    ListViewData* d = Data(this);
    QTreeWidget* t = Tree(this);
    if (!d || !t) return 0;
    const DWORD old = std::exchange(d->extended, exStyle);
    // Rows are always selected whole here; grid lines are the style's.
    t->setAlternatingRowColors(false);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    ListViewData* d = Data(this);
    return d ? d->extended : 0;
}
