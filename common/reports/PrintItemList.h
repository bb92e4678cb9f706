#pragma once
// The ordered, checkable list of print items that the print caddy and the report-template
// editor share: a list box of the items' names, each marked printed or not, a check box under
// it for the selected item (captioned with its name), and moves up and down. A double click
// also turns the mark over.

#include <vector>

#include "common/reports/PrintItem.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CListBox.h"

class CWnd;

class PrintItemList {
public:
    // Takes over the dialog's list box and check box.
    void Attach(CWnd* dialog, UINT listId, UINT checkId);
    void Detach();

    void SetItems(const std::vector<STRUCT_PRINT_ITEM>& items);
    const std::vector<STRUCT_PRINT_ITEM>& GetItems() const { return m_items; }
    std::vector<STRUCT_PRINT_ITEM>& Items() { return m_items; }

    int GetSelected() const;
    void Select(int index);
    // The list's text for an item.
    static CString EntryText(const STRUCT_PRINT_ITEM& item);
    // Shows the items again, the selection kept.
    void Refresh();

    // The dialog's handlers: selection changed, check box clicked, double click, moves.
    void OnSelChange();
    void OnCheck();
    void OnDoubleClick();
    void Move(int delta);

private:
    std::vector<STRUCT_PRINT_ITEM> m_items;
    CListBox m_list;
    CButton m_check;
};
