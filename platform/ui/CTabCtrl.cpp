/*
 * Puts a QTabBar along the top of a plain widget and paints a tab-page frame below it. The bar
 * holds all tab state, and the methods reach it through the TabData attached to the window.
 * Changes made by code run under a Quiet guard, so only a tab change from outside these methods,
 * such as a click, reaches the parent as TCN_SELCHANGE. Without a live window the methods return
 * failure values such as -1, FALSE or 0.
 */
#include "platform/ui/CTabCtrl.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

using platform::ui::detail::WindowBase;

namespace {

// The counter is above zero while a method of this class is changing the bar; the currentChanged
// handler then stays silent.
struct TabData : platform::ui::detail::ControlData {
    QTabBar* bar = nullptr;
    int programmatic = 0;
};

// The tabs on top, a frame around the page below them.
class TabWidget : public platform::ui::detail::WindowWidget<QWidget> {
public:
    explicit TabWidget(QWidget* parent) : WindowWidget<QWidget>(parent) {}
    QTabBar* bar = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts one pixel above the bar's lower edge so the two join: with a bar 24
        // pixels high it begins at row 23, the bar's last row.
        frame.rect = rect().adjusted(0, bar ? bar->height() - 1 : 0, 0, 0);
        QWidget::style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
    }
    void resizeEvent(QResizeEvent*) override {
        // The bar is inset by 2 pixels on each side, hence the width less 4, and is as high as its
        // size hint.
        if (bar) bar->setGeometry(2, 0, width() - 4, bar->sizeHint().height());
    }
};

TabData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<TabData*>(b->control.get()) : nullptr;
}

// Counts up for its lifetime and down on every way out of the scope. A counter rather than a flag
// lets guards nest; copying is barred because a copy would count down twice.
struct Quiet {
    explicit Quiet(TabData* d) : m_d(d) { ++m_d->programmatic; }
    ~Quiet() { --m_d->programmatic; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    TabData* m_d;
};

const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"SysTabControl32", [] { return static_cast<CWnd*>(new CTabCtrl); }});
    return true;
}();

}  // namespace

QWidget* CTabCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    auto* w = new TabWidget(parent);
    w->paintKind = platform::ui::detail::PaintKind::Control;
    w->dwStyle = static_cast<DWORD>(cs.style);
    auto* bar = new QTabBar(w);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    w->bar = bar;
    auto data = std::make_unique<TabData>();
    data->bar = bar;
    TabData* d = data.get();
    w->control = std::move(data);
    WindowBase* base = w;
    // Using the bar as context object ends the connection when the bar is destroyed. The handler
    // can also run when the window has no CWnd owner, and then there is no one to report for.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [base, d](int) {
        if (d->programmatic || !WindowBase::IsLive(base) || !base->owner) return;
        CWnd* self = base->owner;
        if (CWnd* parent = self->GetParent()) {
            NMHDR h{self->m_hWnd, static_cast<UINT_PTR>(self->GetDlgCtrlID()), TCN_SELCHANGE};
            parent->SendMessage(WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
        }
    });
    return w;
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"SysTabControl32", nullptr, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCTSTR text) {
    TabData* d = Data(this);
    if (!d) return -1;
    // QTabBar makes the first tab inserted current and emits currentChanged, which must not look
    // like a user's choice.
    Quiet q(d);
    // A negative index appends, and the return value is the position the bar really used.
    const int at = d->bar->insertTab(index < 0 ? d->bar->count() : index, platform::ui::detail::ToQ(text));
    d->bar->resize(d->bar->sizeHint());
    return at;
}

BOOL CTabCtrl::DeleteItem(int index) {
    TabData* d = Data(this);
    if (!d || index < 0 || index >= d->bar->count()) return FALSE;
    // Removing the current tab makes the bar select another and emit currentChanged, so this needs
    // the guard too.
    Quiet q(d);
    d->bar->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    TabData* d = Data(this);
    if (!d) return FALSE;
    Quiet q(d);
    while (d->bar->count()) d->bar->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const {
    TabData* d = Data(this);
    return d ? d->bar->count() : 0;
}

int CTabCtrl::GetCurSel() const {
    TabData* d = Data(this);
    return d ? d->bar->currentIndex() : -1;
}

// Returns the previously selected index, or -1 with nothing changed when the index is out of
// range.
int CTabCtrl::SetCurSel(int index) {
    TabData* d = Data(this);
    if (!d || index < 0 || index >= d->bar->count()) return -1;
    Quiet q(d);
    const int old = d->bar->currentIndex();
    d->bar->setCurrentIndex(index);
    return old;
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
    TabData* d = Data(this);
    if (!d || !rect || index < 0 || index >= d->bar->count()) return FALSE;
    // tabRect is relative to the bar, so the bar's position is added to give control coordinates.
    // RECT's right and bottom lie one past the last pixel, so they come from left plus width, not
    // from QRect::right().
    const QRect r = d->bar->tabRect(index).translated(d->bar->pos());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const {
    TabData* d = Data(this);
    if (!rect) return;
    // The fallback of 20 stands in for the tab height when there is no window to ask.
    const int top = d ? d->bar->sizeHint().height() : 20;
    if (larger) {
        // Exact reverse of the other branch. With a tab height of 22, the window rectangle
        // 0,0,200,100 gives the page 4,24,196,96, and this branch turns that back into the first.
        rect->left -= 4, rect->right += 4, rect->top -= top + 2, rect->bottom += 4;
    } else {
        rect->left += 4, rect->right -= 4, rect->top += top + 2, rect->bottom -= 4;
    }
}
