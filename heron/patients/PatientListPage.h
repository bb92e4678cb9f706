#pragma once
// Page 1: the patients of the registry in a smart list with its letter strip, the search panel
// (last name, practitioner, display all, back to the list), and the buttons for a new patient,
// the printed list and the deleted patients (a read-only list of the "####" folders).

#include "common/controls/CSmartGfxButtonCtrl.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/controls/CSmartList2SortCtrl.h"
#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientListModel.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"

class PatientListPage : public PatientPage {
public:
    static constexpr int kLinesPerPage = 22;
    static constexpr int kDeletedListId = 3;
    static constexpr UINT kColumnWidths[PatientListModel::kColumnCount] = {140, 120, 90, 105, 125, 100};

    explicit PatientListPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    // Return in the search field searches; the arrow keys step through the list.
    bool PreTranslate(MSG* msg) override;

    // The registry again, the current choice kept where it can be (after a change of patient).
    void Refresh();
    // The actions of the panel and the buttons, as their messages run them.
    void ShowAll();
    void FilterByLetter(int letter);
    void Search(const CString& text);
    void SearchByPractitioner();
    void ShowDeleted();
    void ReturnToList();
    void PrintList();

    const PatientListModel& Model() const { return m_model; }
    CSmartList2Ctrl& List() { return m_list; }
    CSmartList2Ctrl& DeletedList() { return m_deleted; }
    CSmartList2SortCtrl& Letters() { return m_letters; }
    CEdit& SearchEdit() { return m_searchEdit; }
    CButton& SearchButton() { return m_searchButton; }
    CButton& DisplayAllButton() { return m_displayAll; }
    CButton& ReturnButton() { return m_returnButton; }
    CButton& PractitionerButton() { return m_practitionerButton; }
    CSmartGfxButtonCtrl& NewButton() { return m_newButton; }
    CSmartGfxButtonCtrl& PrintButton() { return m_printButton; }
    CSmartGfxButtonCtrl& DeletedButton() { return m_deletedButton; }
    CString GetTitle() const { return m_title; }
    bool IsShowingDeleted() const { return m_showingDeleted; }

private:
    void Fill();
    void FillDeleted();
    void SetTitle(const CString& title);
    void SelectCurrentRow();
    const CPUIDIdentity* Find(const CString& puid) const;
    void MakeColumns(CSmartList2Ctrl& list, bool sortable);

    PatientListModel m_model;
    CTitleCtrl m_titleCtrl;
    CString m_title;
    CSmartList2Ctrl m_list;
    CSmartList2Ctrl m_deleted;
    CSmartList2SortCtrl m_letters;
    CEdit m_searchEdit;
    CButton m_searchButton;
    CButton m_displayAll;
    CButton m_returnButton;
    CButton m_practitionerButton;
    CSmartGfxButtonCtrl m_newButton;
    CSmartGfxButtonCtrl m_printButton;
    CSmartGfxButtonCtrl m_deletedButton;
    CString m_searchText;
    bool m_showingDeleted = false;
};
