/*
 * Runs the patient list screen: builds its controls, fills the list from the model and turns
 * clicks and keys into choices on that model. Push buttons and the Return key do not act
 * themselves; they send the view messages, and OnMessage carries out the action. An action changes
 * the model first and fills the list last, because filling reads the model's rows. One model
 * serves both the patient list and the deleted list, so m_showingDeleted tells which one it holds,
 * and ReturnToList must reload the registry before a patient choice runs again.
 */
#include "heron/patients/PatientListPage.h"

#include <map>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CPractitionerListDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/patients/PatientListReport.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/patients/PatientPictures.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

using namespace heron::patients;

namespace {

constexpr UINT kTextListTitle = 2052;      // "List of patients"
constexpr UINT kTextBeginningWith = 2119;  // "List of patients beginning with"
constexpr UINT kTextSearchResults = 2120;  // "Results of search"
constexpr UINT kTextReturn = 2121;         // "Return to patient list"
constexpr UINT kTextEnterName = 2132;      // "Enter a Patient name"
constexpr UINT kTextSearch = 2133;         // "Search"
constexpr UINT kTextDisplayAll = 2216;     // "DISPLAY ALL"
constexpr UINT kTextPatients = 2217;       // "patients"
constexpr UINT kTextDeleted = 2295;        // "List of deleted patients"
constexpr UINT kTextNewPatient = 2531;     // "New patient"
constexpr UINT kTextPrint = 2851;          // "Print page"
constexpr UINT kTextPractitioner = 2206;   // "Practitioner"
constexpr UINT kTextChooseInList = 2087;   // "Choose in list"
constexpr UINT kTextEdit = 2212;           // "Edit"
constexpr UINT kTextHistory = 2823;        // "Patient treatment history"

constexpr CPoint kListOrigin{20, 56};
// Left edge of the picture buttons. The list ends at x 715 and the letter strip starts at 725, so
// wider columns call for a larger value here.
constexpr int kRightColumn = 770;

}  // namespace

PatientListPage::PatientListPage(PatientMgrView& view) : PatientPage(view) {}

// Both lists share titles and widths, but just the patient list is given the sort message; the
// deleted rows keep the order in which their folders were found.
void PatientListPage::MakeColumns(CSmartList2Ctrl& list, bool sortable) {
    for (UINT c = 0; c < PatientListModel::kColumnCount; ++c) {
        CSmartList2ColumnAttrib attrib;
        attrib.SetTitle(Text(PatientListModel::kColumnTitles[c]));
        attrib.SetWidth(kColumnWidths[c]);
        // The view sorts and fills again: the registry may hold 20000 patients.
        attrib.SetSortID(sortable ? static_cast<int>(UM_LIST_SORT_CLICKED) : 0);
        list.SetAttrib(c, attrib);
    }
}

void PatientListPage::Create() {
    CRect titleRect(20, 4, 600, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, kTextListTitle, 0);
    Track(m_titleCtrl);

    // The column widths add up to 680, and 15 more makes the list 695 wide, from x 20 to 715.
    int width = 15;
    for (UINT w : kColumnWidths) width += static_cast<int>(w);
    const CRect listRect(kListOrigin.x, kListOrigin.y, kListOrigin.x + width,
                         kListOrigin.y + kLinesPerPage * CSmartList2Ctrl::kLineHeight + 53);
    MakeColumns(m_list, true);
    m_list.Create(PatientListModel::kColumnCount, kLinesPerPage, kListPatients, Text(kTextPatients), listRect, &m_view,
                  IDC_PL_LIST);
    // The bitmap ids double as the icons' names in UM_LIST_CLICK, where lParam is compared with
    // them.
    m_list.AddExtraIcon(0, IDB_ROW_EDIT, IDB_ROW_EDIT_HOVER, true, kTextEdit);
    m_list.AddExtraIcon(1, IDB_ROW_HISTORY, IDB_ROW_HISTORY_HOVER, true, kTextHistory);
    m_list.ShowWindow(SW_HIDE);
    Track(m_list);
    MakeColumns(m_deleted, false);
    // Lies on the same rectangle as the patient list, so only one of them may be visible. It is
    // not passed to Track; Enter, ShowDeleted and ReturnToList show or hide it themselves.
    m_deleted.Create(PatientListModel::kColumnCount, kLinesPerPage, kDeletedListId, Text(kTextPatients), listRect,
                     &m_view, IDC_PL_LIST + 100);
    m_deleted.ShowWindow(SW_HIDE);

    const CRect lettersRect(listRect.right + 10, listRect.top, listRect.right + 10 + CSmartList2SortCtrl::kWidth,
                            listRect.top + CSmartList2SortCtrl::kHeight);
    // The letter strip carries the id of the patient list, so its clicks pass the same check in
    // UM_LIST_SORT_CLICKED as those of the column titles.
    m_letters.Create(kListPatients, lettersRect, &m_view, IDC_PL_LETTERS);
    m_letters.ShowWindow(SW_HIDE);
    Track(m_letters);

    const int y = lettersRect.bottom + 14;
    AddLabel(kTextEnterName, CRect(20, y, 330, y + 18));
    m_searchEdit.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(20, y + 20, 230, y + 44), &m_view,
                        IDC_PL_SEARCH_EDIT);
    m_searchEdit.SetFont(&m_font, FALSE);
    Track(m_searchEdit);
    const auto button = [&](CButton& b, UINT textId, const CRect& r, UINT id) {
        b.Create(Text(textId), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, r, &m_view, id);
        b.SetFont(&m_font, FALSE);
        Track(b);
    };
    button(m_searchButton, kTextSearch, CRect(238, y + 19, 330, y + 45), IDC_PL_SEARCH);
    button(m_displayAll, kTextDisplayAll, CRect(338, y + 19, 470, y + 45), IDC_PL_DISPLAY_ALL);
    button(m_returnButton, kTextReturn, CRect(478, y + 19, 680, y + 45), IDC_PL_RETURN);
    AddLabel(kTextPractitioner, CRect(20, y + 56, 330, y + 74));
    button(m_practitionerButton, kTextChooseInList, CRect(20, y + 76, 230, y + 102), IDC_PL_PRACTITIONER);

    // The data value of a button returns as lParam of UM_GFX_BUTTON_CLICKED, with kPanelList as
    // wParam. A new button needs a row here and a branch there.
    const struct {
        CSmartGfxButtonCtrl& control;
        UINT text;
        int picture;
        int data;
    } gfx[] = {
        {m_newButton, kTextNewPatient, static_cast<int>(IDB_BUTTON_NEW_PATIENT), kButtonNewPatient},
        {m_printButton, kTextPrint, static_cast<int>(IDB_BUTTON_PRINT), kButtonPrintList},
        {m_deletedButton, kTextDeleted, static_cast<int>(IDB_BUTTON_DELETED), kButtonDeletedList},
    };
    int gy = listRect.top;
    for (const auto& g : gfx) {
        g.control.Create(CRect(kRightColumn, gy, kRightColumn + 150, gy + 70), &m_view, Text(g.text), g.data, g.picture,
                         0, &m_view, kPanelList);
        g.control.ShowWindow(SW_HIDE);
        Track(g.control);
        gy += 86;
    }
    ShowControls(false);
}

bool PatientListPage::Enter() {
    // A visit that ended on the deleted list must not leave its mark: with the flag still set,
    // printing would be refused and the next search would go through ReturnToList.
    m_showingDeleted = false;
    m_deleted.ShowWindow(SW_HIDE);
    ShowControls(true);
    m_shown = true;
    Refresh();
    return true;
}

void PatientListPage::Refresh() {
    {
        CWaitCursor wait;
        m_model.Load(m_view.GetPatientRoot());
    }
    // The choice shown stays; a practitioner search is not run again unasked.
    const int sortColumn = m_model.GetSortColumn();
    if (sortColumn >= 0) m_model.SortBy(sortColumn);
    switch (m_model.GetChoice()) {
        case PatientListModel::Choice::Letter:
            FilterByLetter(m_model.GetLetter());
            break;
        case PatientListModel::Choice::Search:
            Search(m_searchText);
            break;
        default:
            ShowAll();
            break;
    }
}

void PatientListPage::SetTitle(const CString& title) {
    // Kept beside the control because PrintList hands it to the report as the description of the
    // current choice.
    m_title = title;
    m_titleCtrl.SetTitle(title);
}

void PatientListPage::Fill() {
    m_list.EraseAllRows();
    UINT index = 0;
    for (const CPUIDIdentity* identity : m_model.Rows()) {
        // The row's id is the patient identifier, which GetSelectedRowID returns and Find looks
        // up; the index is just the position in the current order.
        CSmartList2Row row(index++, identity->GetPUID());
        for (int c = 0; c < PatientListModel::kColumnCount; ++c) {
            const CString text = PatientListModel::ColumnText(*identity, c);
            if (c == PatientListModel::kBirthDate)
                row.AddCell(CSmartList2Cell(text, identity->GetBirthDate()));
            else
                row.AddCell(CSmartList2Cell(text));
        }
        m_list.AddRow(row);
    }
    m_list.InitPage();
    SelectCurrentRow();
    m_list.Invalidate();
}

void PatientListPage::SelectCurrentRow() {
    const CString puid = m_view.GetPUID();
    if (!puid.IsEmpty() && Find(puid)) m_list.SetSelectedRow(puid);
}

// Looks through the whole set of identities, not just the filtered rows, one after the other. The
// pointer leads into the model and is good only until the next Load or LoadDeleted.
const CPUIDIdentity* PatientListPage::Find(const CString& puid) const {
    for (const CPUIDIdentity& identity : m_model.Identities())
        if (identity.GetPUID() == puid) return &identity;
    return nullptr;
}

void PatientListPage::ShowAll() {
    m_model.ShowAll();
    m_letters.SetInitialState(0);
    SetTitle(Text(kTextListTitle));
    Fill();
}

void PatientListPage::FilterByLetter(int letter) {
    // The same range check as in the model, needed here too: it keeps the title's letter within A
    // to Z and gives 0 the title of the full list. Letter 3 ends the title with C.
    if (letter < 1 || letter > 26) {
        ShowAll();
        return;
    }
    m_model.FilterByLetter(letter);
    m_letters.SetInitialState(letter);
    SetTitle(Text(kTextBeginningWith) + u" " + CString(static_cast<char16_t>(u'A' + letter - 1)));
    Fill();
}

void PatientListPage::Search(const CString& text) {
    m_searchText = text;
    // A field with only spaces becomes empty here and shows all patients; " mar " searches for
    // "mar".
    m_searchText.Trim();
    if (m_searchText.IsEmpty()) {
        ShowAll();
        return;
    }
    m_model.SearchLastName(m_searchText);
    m_letters.SetInitialState(0);
    SetTitle(Text(kTextSearchResults));
    Fill();
}

void PatientListPage::SearchByPractitioner() {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc) return;
    CPractitionerListDlg dialog(m_view.GetPractitionerFolder(), &m_view);
    // The dialog answers with an identifier, but the records are filtered by name, so this map
    // leads from one to the other. Two practitioners of the same name therefore find the same
    // patients.
    std::map<CString, CString> names;
    CQLDataPhysician practitioner;
    PractitionerFind* find = doc->FindFirstPractitioner(practitioner);
    for (int more = find ? 0 : -1; more == 0; more = doc->FindNextPractitioner(find, practitioner)) {
        CString speciality;
        practitioner.GetSpecialityStr(speciality);
        CString address = practitioner.m_sAddress;
        // The comma goes in only between two parts: a city without an address stands alone.
        if (!practitioner.m_sCity.IsEmpty()) address += (address.IsEmpty() ? u"" : u", ") + practitioner.m_sCity;
        dialog.AddPractitioner(practitioner.m_sPhysID, practitioner.m_sName, speciality, address);
        names[practitioner.m_sPhysID] = practitioner.m_sName;
        // One object is filled again and again; clearing it keeps a field of the last practitioner
        // from showing up in the next.
        practitioner.Clear();
    }
    doc->CloseFind(find);
    if (dialog.DoModal() != IDOK) return;
    const auto chosen = names.find(dialog.GetSelectedPractitioner());
    if (chosen == names.end() || chosen->second.IsEmpty()) return;
    {
        CWaitCursor wait;
        m_model.FilterByPractitioner(chosen->second);
    }
    m_letters.SetInitialState(0);
    SetTitle(Text(kTextSearchResults) + u" : " + chosen->second);
    Fill();
}

void PatientListPage::ShowDeleted() {
    {
        CWaitCursor wait;
        // Replaces the registry's identities in the model, so the rows of m_list no longer match
        // it; that list is hidden below and filled afresh on return.
        m_model.LoadDeleted(m_view.GetPatientRoot());
    }
    m_showingDeleted = true;
    SetTitle(Text(kTextDeleted));
    FillDeleted();
    m_list.ShowWindow(SW_HIDE);
    m_letters.ShowWindow(SW_HIDE);
    // Read only: nothing of it is printed.
    m_printButton.ShowWindow(SW_HIDE);
    m_deleted.ShowWindow(SW_SHOW);
}

void PatientListPage::FillDeleted() {
    m_deleted.EraseAllRows();
    UINT index = 0;
    for (const CPUIDIdentity* identity : m_model.Rows()) {
        CSmartList2Row row(index++, identity->GetPUID());
        for (int c = 0; c < PatientListModel::kColumnCount; ++c) {
            CString text = PatientListModel::ColumnText(*identity, c);
            // The folder keeps its mark; the patient's identifier is what follows it.
            if (c == PatientListModel::kPatientId) text = text.Mid(4);
            row.AddCell(CSmartList2Cell(text));
        }
        m_deleted.AddRow(row);
    }
    m_deleted.InitPage();
    m_deleted.Invalidate();
}

void PatientListPage::ReturnToList() {
    m_searchText.Empty();
    m_searchEdit.SetWindowText(u"");
    if (m_showingDeleted) {
        m_showingDeleted = false;
        m_deleted.ShowWindow(SW_HIDE);
        m_list.ShowWindow(SW_SHOW);
        m_letters.ShowWindow(SW_SHOW);
        m_printButton.ShowWindow(SW_SHOW);
        CWaitCursor wait;
        // The model still holds the deleted folders; without this reload, ShowAll below would list
        // them as patients.
        m_model.Load(m_view.GetPatientRoot());
    }
    ShowAll();
}

void PatientListPage::PrintList() {
    // Refuses here as well as hiding the button, since the model's rows would be the deleted ones.
    if (m_showingDeleted) return;
    PatientListReport report(m_model, m_title, m_view.GetLanguage());
    CString error;
    if (!report.Print(error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
}

LRESULT PatientListPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Taken as handled from the start; a case that turns out not to concern this page uses break,
    // which reaches the line that takes it back.
    handled = true;
    const int list = static_cast<int>(wParam);
    switch (message) {
        case UM_LIST_SEL_CHANGED: {
            CString puid;
            if (list != kListPatients || !m_list.GetSelectedRowID(puid)) return 0;
            if (const CPUIDIdentity* identity = Find(puid)) m_view.SelectPatient(*identity);
            return 0;
        }
        case UM_LIST_ITEM_CLICKED:
            return 0;  // the selection was cleared; the patient stays current
        case UM_LIST_DBLCLK: {
            CString puid;
            if (list != kListPatients || !m_list.GetSelectedRowID(puid)) return 0;
            if (const CPUIDIdentity* identity = Find(puid)) m_view.SelectPatient(*identity);
            return m_view.SendMessage(UM_SHOW_PAGE, kPageData, 0);
        }
        case UM_LIST_CLICK: {
            if (list != kListPatients) return 0;
            if (lParam == static_cast<LPARAM>(IDB_ROW_EDIT)) return m_view.SendMessage(UM_SHOW_PAGE, kPageEditor, 0);
            if (lParam == static_cast<LPARAM>(IDB_ROW_HISTORY)) return m_view.SendMessage(UM_SHOW_PAGE, kPageData, 0);
            return 0;
        }
        case UM_LIST_SORT_CLICKED:
            if (list != kListPatients) return 0;
            // From 100 up the value is a column: 102 sorts by birth date within the current
            // choice. Below 100 it is a letter, so 3 lists the C names and 0 lists all.
            if (lParam >= 100) {
                m_model.SortBy(static_cast<int>(lParam - 100));
                Fill();
            } else {
                FilterByLetter(static_cast<int>(lParam));
            }
            return 0;
        case UM_GFX_BUTTON_CLICKED:
            if (list != kPanelList) break;
            if (lParam == kButtonNewPatient) return m_view.SendMessage(UM_GOTO_PAGE, kPageNewPatient, 0);
            if (lParam == kButtonPrintList) PrintList();
            if (lParam == kButtonDeletedList) ShowDeleted();
            return 0;
        case UM_PANEL_ACTION:
            if (list != kPanelList) break;
            if (lParam == kActionSearch) {
                CString text;
                // Read before ReturnToList, which empties the field.
                m_searchEdit.GetWindowText(text);
                if (m_showingDeleted) ReturnToList();
                Search(text);
            }
            if (lParam == kActionDisplayAll) {
                if (m_showingDeleted) ReturnToList();
                ShowAll();
            }
            if (lParam == kActionReturnToList) ReturnToList();
            return 0;
        case UM_SELECT_PRACTITIONER:
            // Otherwise the practitioner's name would be looked for in the deleted patients.
            if (m_showingDeleted) ReturnToList();
            SearchByPractitioner();
            return 0;
        default:
            break;
    }
    handled = false;
    return 0;
}

bool PatientListPage::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_PL_SEARCH:
            m_view.SendMessage(UM_PANEL_ACTION, kPanelList, kActionSearch);
            return true;
        case IDC_PL_DISPLAY_ALL:
            m_view.SendMessage(UM_PANEL_ACTION, kPanelList, kActionDisplayAll);
            return true;
        case IDC_PL_RETURN:
            m_view.SendMessage(UM_PANEL_ACTION, kPanelList, kActionReturnToList);
            return true;
        case IDC_PL_PRACTITIONER:
            m_view.SendMessage(UM_SELECT_PRACTITIONER, 0, 0);
            return true;
        default:
            return false;
    }
}

bool PatientListPage::PreTranslate(MSG* msg) {
    if (msg->message != WM_KEYDOWN) return false;
    // Return in the search field sends the same message as the Search button, so both searches run
    // the same code.
    if (msg->hwnd == m_searchEdit.GetSafeHwnd() && msg->wParam == VK_RETURN) {
        m_view.SendMessage(UM_PANEL_ACTION, kPanelList, kActionSearch);
        return true;
    }
    // Only while the list itself has the focus; in the search field the arrows are left to the
    // edit control.
    if (msg->hwnd == m_list.GetSafeHwnd() && (msg->wParam == VK_DOWN || msg->wParam == VK_UP)) {
        if (msg->wParam == VK_DOWN)
            m_list.IncrementSelLine();
        else
            m_list.DecrementSelLine();
        return true;
    }
    return false;
}
