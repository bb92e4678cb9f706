#pragma once
// The compliance manager: incoming data that cannot be given to a patient without asking goes to
// a new patient or to one of the known patients the caller lists, found by an incremental search
// on their names. Cancel (or Escape) ends it with IDCANCEL: the data goes to nobody. The choice
// is read after an OK, and the same object may be shown again (the list is refilled and the mode
// reset at each opening).

#include "common/dialogs/CNTRDialog.h"
#include "platform/core/Collections.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"

class CMgrComplianceDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CMgrComplianceDlg)
public:
    static constexpr UINT kTemplate = 13291;
    static constexpr int kNewPatient = 1;
    static constexpr int kExistingPatient = 2;

    explicit CMgrComplianceDlg(CWnd* parent = nullptr);
    ~CMgrComplianceDlg() override;

    // One candidate; the order of the calls is the order of the list.
    void AddPuid(CString puid, CString displayName);
    int GetMode() const { return m_mode; }
    CString GetExistingPuid() const { return m_existingPuid; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint() override;
    void OnDestroy() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnNewPatient();
    void OnExistingPatient();
    void OnSelChangePatientList();
    void OnEditChangePatientList();

    int m_mode = kNewPatient;
    CStringArray m_puidList;
    CStringArray m_nameList;
    CString m_existingPuid;
    CBitmap m_picture;
    CComboBox m_patientList;
    CButton m_okButton;
};
