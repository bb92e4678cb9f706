/*
 * Lets the user mark and order print items held in a PrintItemList. The constructor copies the
 * caller's items into the list and routes the control notifications to it. OnInitDialog ties the
 * list to the controls and OnDestroy unties it, while the items stay readable through GetItems and
 * GetItemToPrint. The caller's array changes only when it is passed to GetItems.
 */
#include "common/reports/CDlgPrintCaddy.h"

#include "common/resources/CommonResourceIds.h"

IMPLEMENT_DYNAMIC(CDlgPrintCaddy, CNTRDialog)

namespace {
constexpr int IDS_SELECT_ITEMS = 2559;
}

using namespace common::res;

CDlgPrintCaddy::CDlgPrintCaddy(CArray<STRUCT_PRINT_ITEM>& items, CWnd* parent, bool noCancel)
    : CNTRDialog(IDD_PRINT_CADDY, parent), m_noCancel(noCancel) {
    std::vector<STRUCT_PRINT_ITEM> copy;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) copy.push_back(items.GetAt(i));
    m_list.SetItems(copy);
    MapControl(LBN_SELCHANGE, IDC_PC_ITEMS, &CDlgPrintCaddy::OnSelChange);
    MapControl(LBN_DBLCLK, IDC_PC_ITEMS, &CDlgPrintCaddy::OnDoubleClick);
    MapCommand(IDC_PC_ITEM_CHECK, &CDlgPrintCaddy::OnCheck);
    MapCommand(IDC_PC_UP, &CDlgPrintCaddy::OnUp);
    MapCommand(IDC_PC_DOWN, &CDlgPrintCaddy::OnDown);
}

CDlgPrintCaddy::~CDlgPrintCaddy() = default;

BOOL CDlgPrintCaddy::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString title;
    if (title.LoadString(IDS_SELECT_ITEMS)) SetWindowText(title);
    // After the base class's initialisation, when the dialog's controls exist.
    m_list.Attach(this, IDC_PC_ITEMS, IDC_PC_ITEM_CHECK);
    if (!m_list.GetItems().empty()) m_list.Select(0);
    if (m_noCancel)
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
    return TRUE;
}

void CDlgPrintCaddy::OnDestroy() {
    // Before the base class's handling, so the list lets go of the controls first.
    m_list.Detach();
    CNTRDialog::OnDestroy();
}

void CDlgPrintCaddy::OnCancel() {
    // Escape and the window's close box cancel too: not when cancelling is not offered.
    if (m_noCancel) return;
    CNTRDialog::OnCancel();
}

void CDlgPrintCaddy::GetItems(CArray<STRUCT_PRINT_ITEM>& items) const {
    items.RemoveAll();
    // The loop variable is a copy, so bringing the mark to 0 or 1 leaves the list itself
    // unchanged.
    for (STRUCT_PRINT_ITEM item : m_list.GetItems()) {
        item.flag = item.flag ? 1 : 0;
        items.Add(item);
    }
}

bool CDlgPrintCaddy::GetItemToPrint(int index, PRINT_ITEM_TYPE& type, CMyOleDateTime&, CMyOleDateTime&,
                                    int& mode) const {
    int marked = 0;
    for (const STRUCT_PRINT_ITEM& item : m_list.GetItems()) {
        if (!item.flag) continue;
        // The index counts marked items only: with marks 1, 0, 1, index 1 gives the third item. An
        // index past the last marked item ends in false, and the two dates are left as passed.
        if (marked++ != index) continue;
        type = item.type;
        mode = MODE_NONE;
        return true;
    }
    return false;
}
