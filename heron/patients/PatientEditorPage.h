#pragma once
// Page 2: the current patient's record in fields (identity, size and weight in the units of
// [UI] Units, the two addresses, contacts, insurance), the three practitioner slots and the
// picture. "Save data" checks, asks, numbers and writes new practitioners, writes the record and
// puts the new identity into the registry and the band.

#include <array>
#include <memory>
#include <vector>

#include "common/controls/CMyEdit.h"
#include "common/controls/CTitleCtrl.h"
#include "common/records/CQLDataInsuranceInfo.h"
#include "common/records/CQLDataPatientInfo.h"
#include "common/records/CQLDataPhysician.h"
#include "heron/patients/ContactEditor.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"

class PatientEditorPage : public PatientPage {
public:
    static constexpr UINT kTextNoLastName = 2163;      // "Warning! Patient should be given a last name."
    static constexpr UINT kTextNoChange = 2161;        // "Warning! No modifications found."
    static constexpr UINT kTextConfirmChanges = 2123;  // "Do you confirm these changes for this patient ?"
    static constexpr UINT kTextNoImage = 2003;         // "No Image"
    static constexpr CRect kPictureRect{344, 249, 456, 347};

    // What the page edits of a record.
    struct Contents {
        CQLDataPatientInfo info;
        CQLDataInsuranceInfo insurance;
        std::array<CQLDataPhysician, ContactEditor::kSlots> practitioners;
    };

    explicit PatientEditorPage(PatientMgrView& view);
    ~PatientEditorPage() override;

    void Create() override;
    bool Enter() override;
    void Leave() override;
    bool HasUnsavedChanges() const override;
    void DropChanges() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    void Draw(CDC& dc);

    // "Save data": 0 saved; -1 refused or failed (the user was told); 1 nothing to save or
    // the user said no.
    int Save();
    // A practitioner of the list for a slot (UM_SELECT_PRACTITIONER).
    void ChoosePractitioner(int slot);

    // The field of a label's text, for the tests; nullptr when the page shows none.
    CWnd* FieldByLabel(UINT textId);
    ContactEditor& Contacts() { return m_contacts; }
    CButton& SaveButton() { return m_save; }
    const CString& GetPicturePath() const { return m_picturePath; }
    CString GetBMIText() const;
    // What the fields say now; false (with the user told) when a field cannot be read.
    bool Collect(Contents& out, bool tell) const;

private:
    struct Field {
        UINT label;
        CString CQLDataPatientInfo::*info = nullptr;
        CString CQLDataInsuranceInfo::*insurance = nullptr;
        CWnd* control = nullptr;
    };
    bool Same(const Contents& a, const Contents& b) const;
    CMyEdit& AddEdit(UINT id, const CRect& rect, DWORD style = 0);
    void AddTextField(UINT label, CString CQLDataPatientInfo::*info, CString CQLDataInsuranceInfo::*insurance, int x,
                      int& y, const CString& suffix = CString());
    void Show(const Contents& contents);
    void UpdateBMI();
    void LoadPicture();
    CString SizeUnit() const;
    CString WeightUnit() const;

    CTitleCtrl m_titleCtrl;
    std::vector<Field> m_fields;
    CMyEdit* m_birthDate = nullptr;
    CComboBox m_sex;
    CComboBox m_marital;
    CMyEdit* m_size = nullptr;
    CMyEdit* m_weight = nullptr;
    CStatic* m_bmi = nullptr;
    CStatic* m_sizeLabel = nullptr;
    CStatic* m_weightLabel = nullptr;
    CButton m_save;
    ContactEditor m_contacts;
    Contents m_original;
    CString m_shownSize;
    CString m_shownWeight;
    bool m_usUnits = false;
    CBitmap m_picture;
    CSize m_pictureSize;
    CString m_picturePath;
    UINT m_nextId = 0;
};
