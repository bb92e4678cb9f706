#pragma once
// Page 5: a new patient. The registry proposes the identifier; the page checks it (empty,
// characters a folder name cannot hold, taken in any case), offers the patients of a similar
// profile (same names and birth date) to be chosen instead, then creates the record and the
// identity together and opens the new patient in the editor.

#include <vector>

#include "common/controls/CMyEdit.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/controls/CTitleCtrl.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"

class NewPatientPage : public PatientPage {
public:
    static constexpr UINT kTextTitle = 2166;          // "New Patient profile"
    static constexpr UINT kTextEmptyPUID = 2298;      // "PUID field cannot be empty."
    static constexpr UINT kTextInvalidPUID = 2297;    // "PUID cannot contain any of the following characters."
    static constexpr UINT kTextForbidden = 2296;      // the characters
    static constexpr UINT kTextPUIDAssigned = 2744;   // "Identifier already assigned"
    static constexpr UINT kTextNumberExists = 2627;   // "Number already exists"
    static constexpr UINT kTextSimilar = 2299;        // "Patient with similar profile found in directory"
    static constexpr UINT kTextChooseProfile = 2205;  // "Choose this profile"
    static constexpr UINT kTextLimit = 2250;          // "Patients number limit reached"
    static constexpr int kSimilarListId = 5;

    explicit NewPatientPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    bool HasUnsavedChanges() const override;
    void DropChanges() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    // Return in a field creates the patient.
    bool PreTranslate(MSG* msg) override;

    // The create button: 0 created (the editor shows it), 1 the similar profiles are offered,
    // -1 refused or failed (the user was told).
    int CreatePatient(bool ignoreSimilar = false);
    // The similar profile chosen in the box becomes the current patient (page 2).
    int ChooseSimilar();

    CMyEdit& PUIDEdit() { return m_puid; }
    CMyEdit& LastNameEdit() { return m_last; }
    CMyEdit& FirstNameEdit() { return m_first; }
    CMyEdit& BirthDateEdit() { return m_birth; }
    CSmartList2Ctrl& SimilarList() { return m_similarList; }
    CButton& CreateButton() { return m_create; }
    CButton& ChooseButton() { return m_choose; }
    CButton& GoOnButton() { return m_goOn; }
    bool IsSimilarBoxShown() const { return m_similarShown; }
    const CString& GetProposedPUID() const { return m_proposed; }

private:
    void ShowSimilar(bool show);
    CString Read(const CMyEdit& edit) const;

    CTitleCtrl m_titleCtrl;
    CMyEdit m_puid;
    CMyEdit m_last;
    CMyEdit m_first;
    CMyEdit m_birth;
    CButton m_create;
    CStatic m_similarText;
    CSmartList2Ctrl m_similarList;
    CButton m_choose;
    CButton m_goOn;
    std::vector<CPUIDIdentity> m_similar;
    CString m_proposed;
    bool m_similarShown = false;
};
