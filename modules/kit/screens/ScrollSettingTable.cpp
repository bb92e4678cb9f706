/*
 * Keeps a dialog's scroll bars, their labels and the edited record in step through the callbacks
 * of each row. Init reads the record into the bars, scrolling changes only bars and labels, and
 * Store writes the positions back. Until Store runs, the bars hold the pending values.
 */
#include "modules/kit/screens/ScrollSettingTable.h"

#include <utility>

namespace modkit {

void ScrollSettingTable::Add(ScrollSettingRow row) {
    // The entry is built in place and the row moved in afterwards, so the control objects are
    // never copied.
    m_rows.emplace_back();
    m_rows.back().row = std::move(row);
}

void ScrollSettingTable::Init(CWnd& dialog) {
    for (Entry& e : m_rows) {
        if (!dialog.GetDlgItem(e.row.barId)) continue;
        // A row without a position callback starts at its minimum.
        const int position = e.row.position ? e.row.position() : e.row.minimum;
        InitScrollSetting(dialog, e.label, e.row.labelId, e.bar, e.row.barId, position, e.row.minimum, e.row.maximum,
                          e.row.page);
        e.bound = e.bar.GetSafeHwnd() != nullptr;
        if (e.bound) WriteLabel(e);
    }
}

ScrollSettingTable::Entry* ScrollSettingTable::Find(const CScrollBar* bar) {
    // Bars are matched by window handle, so the caller may pass another object attached to the
    // same window.
    if (!bar || !bar->GetSafeHwnd()) return nullptr;
    for (Entry& e : m_rows)
        if (e.bound && e.bar.GetSafeHwnd() == bar->GetSafeHwnd()) return &e;
    return nullptr;
}

void ScrollSettingTable::WriteLabel(Entry& e) {
    // The position is read back from the bar, so the label shows where the thumb really stopped.
    if (e.label.GetSafeHwnd() && e.row.label) e.label.SetWindowText(e.row.label(e.bar.GetScrollPos()));
}

bool ScrollSettingTable::OnHScroll(CScrollBar* bar, UINT code, UINT thumb, int thumbStep) {
    Entry* e = Find(bar);
    if (!e) return false;
    if (ApplyScroll(e->bar, code, thumb, thumbStep)) WriteLabel(*e);
    // True means the bar belongs to the table, even when it did not move.
    return true;
}

void ScrollSettingTable::UpdateStatic(CScrollBar* bar) {
    if (Entry* e = Find(bar)) WriteLabel(*e);
}

void ScrollSettingTable::Default() {
    for (Entry& e : m_rows) {
        if (!e.bound || !e.row.defaultPosition) continue;
        e.bar.SetScrollPos(e.row.defaultPosition(), TRUE);
        WriteLabel(e);
    }
}

void ScrollSettingTable::Store() {
    for (Entry& e : m_rows)
        if (e.bound && e.row.store) e.row.store(e.bar.GetScrollPos());
}

CScrollBar* ScrollSettingTable::Bar(int barId) {
    for (Entry& e : m_rows)
        if (e.bound && e.row.barId == barId) return &e.bar;
    return nullptr;
}

CStatic* ScrollSettingTable::Label(int barId) {
    for (Entry& e : m_rows)
        if (e.bound && e.row.barId == barId) return &e.label;
    return nullptr;
}

}  // namespace modkit
