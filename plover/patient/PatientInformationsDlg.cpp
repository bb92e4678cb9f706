/*
 * Shows four names of a patient record in edit boxes and writes them back only when the user
 * accepts. OnInitDialog attaches the edit members to their controls and then fills them from
 * m_patientInfo; OnOK runs the length checks of DoDataExchange through UpdateData and then copies
 * the boxes into the record. Cancelling therefore leaves the record as it was given.
 */
#include "plover/patient/PatientInformationsDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/patient/PatientResourceIds.h"

IMPLEMENT_DYNAMIC(PatientInformationsDlg, CNTRDialog)

using namespace plover::patient;

PatientInformationsDlg::PatientInformationsDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

PatientInformationsDlg::~PatientInformationsDlg() = default;

void PatientInformationsDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PI_LAST_NAME, m_lastName);
    // The limits repeat the widths 30, 20, 30 and 30 that PatientInformations gives these fields
    // and must change with them. They count characters where the widths count bytes, so SetBuffer
    // can still shorten a name that holds two-byte characters.
    DDV_MaxChars(dx, m_lastName, 30);
    DDX_Text(dx, IDC_PI_FIRST_NAME, m_firstName);
    DDV_MaxChars(dx, m_firstName, 20);
    DDX_Text(dx, IDC_PI_GEN_DOCTOR, m_genDoctor);
    DDV_MaxChars(dx, m_genDoctor, 30);
    DDX_Text(dx, IDC_PI_SPE_DOCTOR, m_speDoctor);
    DDV_MaxChars(dx, m_speDoctor, 30);
}

BOOL PatientInformationsDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_lastNameEdit.SubclassDlgItem(IDC_PI_LAST_NAME, this);
    m_firstNameEdit.SubclassDlgItem(IDC_PI_FIRST_NAME, this);
    m_speDoctorEdit.SubclassDlgItem(IDC_PI_SPE_DOCTOR, this);
    m_genDoctorEdit.SubclassDlgItem(IDC_PI_GEN_DOCTOR, this);
    // Filled after the base class's OnInitDialog has run, so that nothing it puts in the boxes
    // replaces the names.
    m_lastNameEdit.SetWindowText(m_patientInfo.GetLastName());
    m_firstNameEdit.SetWindowText(m_patientInfo.GetFirstName());
    m_speDoctorEdit.SetWindowText(m_patientInfo.GetSpeDoctor());
    m_genDoctorEdit.SetWindowText(m_patientInfo.GetGenDoctor());
    SetDlgItemTextIDS(IDC_PI_GROUP, IDS_PATIENT_INFORMATION);
    SetDlgItemTextIDS(IDC_PI_LAST_NAME_LABEL, IDS_LAST_NAME);
    SetDlgItemTextIDS(IDC_PI_FIRST_NAME_LABEL, IDS_FIRST_NAME);
    SetDlgItemTextIDS(IDC_PI_SPE_DOCTOR_LABEL, IDS_SLEEP_SPECIALIST);
    SetDlgItemTextIDS(IDC_PI_GEN_DOCTOR_LABEL, IDS_GENERAL_PRACTITIONER);
    return TRUE;
}

void PatientInformationsDlg::OnOK() {
    // The record takes the texts only once they pass the exchange: a refused text leaves the
    // dialog open and the record as the caller gave it.
    if (!UpdateData(TRUE)) return;
    m_patientInfo.SetLastName(m_lastNameEdit.GetWindowTextString());
    m_patientInfo.SetFirstName(m_firstNameEdit.GetWindowTextString());
    m_patientInfo.SetSpeDoctor(m_speDoctorEdit.GetWindowTextString());
    m_patientInfo.SetGenDoctor(m_genDoctorEdit.GetWindowTextString());
    EndDialog(IDOK);
}
