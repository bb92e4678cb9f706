#pragma once
// The print caddy: the user picks and orders the items to print in a checkable list. It works
// on a copy; GetItems hands back the user's order and marks, and the print list the marked items
// in that order, without periods.

#include "common/dialogs/CNTRDialog.h"
#include "common/reports/PrintItemList.h"
#include "common/reports/PrintList.h"
#include "platform/core/Collections.h"

class CDlgPrintCaddy : public CNTRDialog, public PrintList {
    DECLARE_DYNAMIC(CDlgPrintCaddy)
public:
    // With noCancel the Cancel button is disabled.
    CDlgPrintCaddy(CArray<STRUCT_PRINT_ITEM>& items, CWnd* parent, bool noCancel);
    ~CDlgPrintCaddy() override;

    // Replaces the array with the items in the user's order, marked 1 (printed) or 0.
    void GetItems(CArray<STRUCT_PRINT_ITEM>& items) const;
    bool GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime& from, CMyOleDateTime& to,
                        int& mode) const override;

    BOOL OnInitDialog() override;

protected:
    void OnDestroy() override;
    void OnCancel() override;

private:
    void OnSelChange() { m_list.OnSelChange(); }
    void OnCheck() { m_list.OnCheck(); }
    void OnDoubleClick() { m_list.OnDoubleClick(); }
    void OnUp() { m_list.Move(-1); }
    void OnDown() { m_list.Move(1); }

    PrintItemList m_list;
    bool m_noCancel;
};
