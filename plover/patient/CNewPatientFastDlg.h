#pragma once
// The quick new-patient dialog: when downloaded data matches no known patient, it asks for the
// names and the patient ID. A profile without a last name takes the patient ID as its name once
// the user agrees to it.

#include <functional>
#include <utility>

#include "common/controls/CMyEdit.h"
#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/CBitmap.h"

class CNewPatientFastDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CNewPatientFastDlg)
public:
    static constexpr UINT kTemplate = 13282;

    explicit CNewPatientFastDlg(CWnd* parent = nullptr);
    ~CNewPatientFastDlg() override;

    // Preset before DoModal, read after it.
    CString GetLastName() const { return m_lastName; }
    void SetLastName(const CString& name) { m_lastName = name; }
    CString GetFirstName() const { return m_firstName; }
    void SetFirstName(const CString& name) { m_firstName = name; }
    CString GetMaidenName() const { return m_maidenName; }
    CString GetMiddleName() const { return m_middleName; }
    CString GetPatientID() const { return m_patientID; }
    void SetPatientID(const CString& id) { m_patientID = id; }
    // Run on OK before anything else is asked: false keeps the dialog open (the check has told
    // the user why) and shows the identifier the check left in `id`.
    void SetIdentifierCheck(std::function<bool(CString& id)> check) { m_checkId = std::move(check); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    void OnDestroy() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CString m_lastName;
    CString m_maidenName;
    CString m_middleName;
    CString m_firstName;
    CString m_patientID;
    std::function<bool(CString& id)> m_checkId;
    CMyEdit m_lastNameEdit;
    CMyEdit m_maidenNameEdit;
    CMyEdit m_middleNameEdit;
    CMyEdit m_firstNameEdit;
    CMyEdit m_patientIDEdit;
    CBitmap m_bitmap;
};
