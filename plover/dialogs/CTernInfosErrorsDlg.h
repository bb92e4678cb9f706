#pragma once
// The information, error and humidifier-error stacks of a Tern-platform device, one list each,
// read-only.

#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/CListBox.h"

class CTernBaseData;

class CTernInfosErrorsDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CTernInfosErrorsDlg)
public:
    static constexpr UINT kTemplate = 13273;
    static constexpr int IDC_INFOS = 13274;
    static constexpr int IDC_ERRORS = 13275;
    static constexpr int IDC_HH_ERRORS = 13276;

    // The data is the caller's and must outlive the dialog.
    explicit CTernInfosErrorsDlg(const CTernBaseData& data, CWnd* parent = nullptr);
    ~CTernInfosErrorsDlg() override;

    CString m_Caption;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListBox m_InfosList;
    CListBox m_ErrorsList;
    CListBox m_HHErrorsList;
    const CTernBaseData& m_Data;
};
