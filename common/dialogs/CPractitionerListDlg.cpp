/*
 * Lists practitioners by identifier and lets the user choose one or delete one's file. The owner
 * adds the rows first; OnInitDialog then sets up the columns and creates the list window. An icon
 * click and OK both read the current row back from the list into m_selected, which is what the
 * caller gets.
 */
#include "common/dialogs/CPractitionerListDlg.h"

#include "common/dialogs/MsgDlg.h"
#include "common/records/RecordFiles.h"
#include "common/resources/SmartControlResourceIds.h"
#include "platform/core/FileSystem.h"

IMPLEMENT_DYNAMIC(CPractitionerListDlg, CNTRDialog)

namespace {

constexpr UINT IDS_COLUMN_NAME = 2193;        // "Name"
constexpr UINT IDS_COLUMN_SPECIALITY = 2011;  // "Speciality"
constexpr UINT IDS_COLUMN_ADDRESS = 2025;     // "Address"
constexpr UINT IDS_LIST_NAME = 2206;          // "Practitioner"
constexpr UINT IDS_TITLE = 2289;              // "List of practitioners"
constexpr UINT IDS_CONFIRM_CHOICE = 2162;     // "Do you confirm your choice ?"
constexpr UINT IDS_ACCESS_DENIED = 2004;      // "Access file %s denied!"
constexpr UINT IDS_KIND_CONFIRMATION = 2629;
constexpr UINT IDS_KIND_WARNING = 2628;
constexpr UINT kLines = 15;
constexpr int kListId = 0;

}  // namespace

CPractitionerListDlg::CPractitionerListDlg(const CString& rootFolder, CWnd* parent)
    : CNTRDialog(kTemplate, parent), m_rootFolder(rootFolder) {
    MapMessage(UM_LIST_CLICK, &CPractitionerListDlg::OnClickListIcon);
}

CPractitionerListDlg::~CPractitionerListDlg() = default;

void CPractitionerListDlg::AddPractitioner(const CString& id, const CString& name, const CString& speciality,
                                           const CString& address) {
    CSmartList2Row row(0, id);
    // The cells go in the order of the columns set up in OnInitDialog: name, speciality, address.
    for (const CString* text : {&name, &speciality, &address}) row.AddCell(CSmartList2Cell(*text));
    m_list.AddRow(row);
}

BOOL CPractitionerListDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    const std::pair<UINT, UINT> columns[] = {
        {IDS_COLUMN_NAME, 170}, {IDS_COLUMN_SPECIALITY, 140}, {IDS_COLUMN_ADDRESS, 320}};
    for (UINT j = 0; j < 3; ++j) {
        CSmartList2ColumnAttrib attrib;
        CString title;
        title.LoadString(columns[j].first);
        attrib.SetTitle(title);
        attrib.SetWidth(columns[j].second);
        attrib.SetSortID(static_cast<int>(UM_LIST_SORT_CLICKED));
        m_list.SetAttrib(j, attrib);
    }
    CString listName;
    listName.LoadString(IDS_LIST_NAME);
    m_list.Create(3, kLines, kListId, listName, CRect(40, 40, 410, 200), this, kListControlId);
    m_list.AddExtraIcon(0, static_cast<int>(common::res::IDB_ROW_DELETE),
                        static_cast<int>(common::res::IDB_ROW_DELETE_HOVER), true, 0);
    SetDlgItemTextIDS(static_cast<int>(common::res::IDC_PRACTITIONER_TITLE), static_cast<int>(IDS_TITLE));
    // Rows may already be there, but none counts as chosen until a click or OK reads the list's
    // selection.
    m_selected.Empty();
    m_list.InitPage();
    return TRUE;
}

CString CPractitionerListDlg::PractitionerFile(const CString& id) const {
    CString root = m_rootFolder;
    // Strips all trailing separators, so a root of "data//" gives "data/PRT" and an empty root
    // ends the loop at once.
    while (!root.IsEmpty() && (root[root.GetLength() - 1] == u'\\' || root[root.GetLength() - 1] == u'/'))
        root = root.Left(root.GetLength() - 1);
    CString path;
    records::JoinInside(platform::ResolvePath(root + u"/PRT"), id, u".ini", path);
    // An empty path is passed on unresolved, so that the caller can recognise a rejected
    // identifier.
    return path.IsEmpty() ? path : platform::ResolvePath(path);
}

// The file goes only once the user confirms it; a file that cannot be deleted keeps its row and
// the user hears why.
LRESULT CPractitionerListDlg::OnClickListIcon(WPARAM, LPARAM) {
    m_list.GetSelectedRowID(m_selected);
    if (!m_selected.IsEmpty()) {
        MsgDlg confirm(this);
        if (confirm.DoModal(IDS_KIND_CONFIRMATION, IDS_CONFIRM_CHOICE, 1) == IDOK) {
            const CString file = PractitionerFile(m_selected);
            // An empty path is tested first and never reaches RemoveFile; it takes the same branch
            // as a failed deletion.
            if (!file.IsEmpty() && platform::RemoveFile(file)) {
                // DeleteRow needs the identifier, so m_selected is emptied only afterwards.
                m_list.DeleteRow(m_selected);
                m_selected.Empty();
                // OnOK reads the selection back from the list, so emptying m_selected alone could
                // still return the deleted practitioner.
                m_list.SetSelectedRow(u"");
            } else {
                CString text;
                // With no path to show, the message names the identifier instead.
                text.Format(IDS_ACCESS_DENIED, file.IsEmpty() ? m_selected : file);
                MsgDlg failed(this);
                failed.DoModal(IDS_KIND_WARNING, text, CString(), CString(), 0);
            }
        }
    }
    if (m_list.GetSafeHwnd()) m_list.Invalidate();
    return 0;
}

void CPractitionerListDlg::OnOK() {
    // Read before EndDialog, while the list window still exists.
    m_list.GetSelectedRowID(m_selected);
    EndDialog(IDOK);
}

void CPractitionerListDlg::OnDestroy() {
    CNTRDialog::OnDestroy();
    // The handle test skips a list window that was never created or is already gone.
    if (m_list.GetSafeHwnd()) m_list.DestroyWindow();
}
