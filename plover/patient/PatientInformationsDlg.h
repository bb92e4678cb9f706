#pragma once
// The dialog in which the user edits the four names of the patient information a device
// carries (last and first name, sleep specialist, general practitioner) before they are written
// to the device. The caller fills the record before showing the dialog and reads it afterwards.

#include "common/controls/CMyEdit.h"
#include "common/dialogs/CNTRDialog.h"
#include "plover/patient/PatientInformations.h"

class PatientInformationsDlg : public CNTRDialog {
    DECLARE_DYNAMIC(PatientInformationsDlg)
public:
    static constexpr UINT kTemplate = 13421;

    explicit PatientInformationsDlg(CWnd* parent = nullptr);
    ~PatientInformationsDlg() override;

    PatientInformations& GetPatientInformations() { return m_patientInfo; }
    const PatientInformations& GetPatientInformations() const { return m_patientInfo; }
    void SetPatientInformations(const PatientInformations& info) { m_patientInfo = info; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    PatientInformations m_patientInfo;
    CMyEdit m_lastNameEdit;
    CMyEdit m_firstNameEdit;
    CMyEdit m_speDoctorEdit;
    CMyEdit m_genDoctorEdit;
    CString m_lastName;
    CString m_firstName;
    CString m_speDoctor;
    CString m_genDoctor;
};
