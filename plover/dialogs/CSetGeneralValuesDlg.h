#pragma once
// The general preferences: whether the settings screen offers to print the values, and what
// becomes of the data on a device or a memory card after a download. The always-erase choices
// cannot be made here: their buttons are hidden, yet a preset one stays checked and comes back.

#include "common/dialogs/CNTRDialog.h"

class CSetGeneralValuesDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetGeneralValuesDlg)
public:
    static constexpr UINT kTemplate = 13381;

    explicit CSetGeneralValuesDlg(CWnd* parent = nullptr);
    ~CSetGeneralValuesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before the modal run, read after OK.
    bool m_askToPrint = false;
    bool m_deviceNeverErase = false;
    bool m_deviceAskErase = false;
    bool m_deviceAlwaysErase = false;
    bool m_cardNeverErase = false;
    bool m_cardAskErase = false;
    bool m_cardAlwaysErase = false;
};
