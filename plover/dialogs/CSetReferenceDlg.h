#pragma once
// The patient reference of a device (at most 8 characters), for a new patient and the complete
// reconfiguration of the device. The caller writes it.

#include "common/dialogs/CNTRDialog.h"

class CSetReferenceDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetReferenceDlg)
public:
    static constexpr UINT kTemplate = 13015;

    explicit CSetReferenceDlg(CWnd* parent = nullptr);
    ~CSetReferenceDlg() override;

    void SetReference(const CString& reference) { m_reference = reference; }
    CString GetReference() const { return m_reference; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString m_reference;
};
