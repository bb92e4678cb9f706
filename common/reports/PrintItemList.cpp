/*
 * Keeps a vector of print items and mirrors it in a list box and a check box. Changes are made to
 * the vector first, then Refresh rebuilds the list and OnSelChange brings the check box into line.
 * List positions equal vector indices, which is what lets a selection stand for an item.
 */
#include "common/reports/PrintItemList.h"

#include <utility>

void PrintItemList::Attach(CWnd* dialog, UINT listId, UINT checkId) {
    m_list.SubclassDlgItem(listId, dialog);
    m_check.SubclassDlgItem(checkId, dialog);
    Refresh();
}

void PrintItemList::Detach() {
    if (m_list.m_hWnd) m_list.UnsubclassWindow();
    if (m_check.m_hWnd) m_check.UnsubclassWindow();
}

void PrintItemList::SetItems(const std::vector<STRUCT_PRINT_ITEM>& items) {
    m_items = items;
    Refresh();
    if (!m_items.empty()) Select(0);
}

CString PrintItemList::EntryText(const STRUCT_PRINT_ITEM& item) {
    return CString(item.flag ? u"[x] " : u"[  ] ") + PrintItemName(item.type);
}

int PrintItemList::GetSelected() const {
    if (!m_list.m_hWnd) return -1;
    const int i = m_list.GetCurSel();
    return i >= 0 && i < static_cast<int>(m_items.size()) ? i : -1;
}

void PrintItemList::Select(int index) {
    if (!m_list.m_hWnd) return;
    m_list.SetCurSel(index);
    OnSelChange();
}

// The selection is read before ResetContent, which clears it, and is put back only if that index
// still exists.
void PrintItemList::Refresh() {
    if (!m_list.m_hWnd) return;
    const int selected = m_list.GetCurSel();
    m_list.ResetContent();
    for (const STRUCT_PRINT_ITEM& item : m_items) m_list.AddString(EntryText(item));
    if (selected >= 0 && selected < static_cast<int>(m_items.size())) m_list.SetCurSel(selected);
    OnSelChange();
}

void PrintItemList::OnSelChange() {
    if (!m_check.m_hWnd) return;
    const int i = GetSelected();
    m_check.EnableWindow(i >= 0);
    m_check.SetWindowText(i >= 0 ? PrintItemName(m_items[i].type) : CString());
    m_check.SetCheck(i >= 0 && m_items[i].flag ? BST_CHECKED : BST_UNCHECKED);
}

void PrintItemList::OnCheck() {
    const int i = GetSelected();
    if (i < 0) return;
    m_items[i].flag = m_check.GetCheck() == BST_CHECKED ? 1 : 0;
    Refresh();
}

void PrintItemList::OnDoubleClick() {
    const int i = GetSelected();
    if (i < 0) return;
    m_items[i].flag = m_items[i].flag ? 0 : 1;
    Refresh();
}

void PrintItemList::Move(int delta) {
    // With nothing selected, i is -1 and a move down gives j = 0, a valid index, so i has to be
    // tested as well.
    const int i = GetSelected(), j = i + delta;
    if (i < 0 || j < 0 || j >= static_cast<int>(m_items.size())) return;
    std::swap(m_items[i], m_items[j]);
    // The selection moves to j before Refresh, which keeps whatever index is selected; the
    // highlight thus follows the moved item.
    m_list.SetCurSel(j);
    Refresh();
}
