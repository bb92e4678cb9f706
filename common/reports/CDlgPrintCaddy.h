#pragma once
// The print caddy: the user picks and orders the items to print in a checkable list. It works
// on a copy; GetItems hands back the user's order and marks.

#include "common/dialogs/CNTRDialog.h"
#include "common/reports/PrintItemList.h"
#include "platform/core/Collections.h"

class CDlgPrintCaddy : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgPrintCaddy)
public:
    // With noCancel the Cancel button is disabled.
    CDlgPrintCaddy(CArray<STRUCT_PRINT_ITEM>& items, CWnd* parent, bool noCancel);
    ~CDlgPrintCaddy() override;

    // Replaces the array with the items in the user's order, marked 1 (printed) or 0.
    void GetItems(CArray<STRUCT_PRINT_ITEM>& items) const;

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
