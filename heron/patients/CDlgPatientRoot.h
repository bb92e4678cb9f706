#pragma once
// The folder that holds the patients' folders, typed or chosen in the folder picker.

#include "common/dialogs/CNTRDialog.h"

class CDlgPatientRoot : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgPatientRoot)
public:
    static constexpr UINT kTemplate = 6470;
    static constexpr UINT IDC_ROOT_FOLDER = 6471;
    static constexpr UINT IDC_ROOT_BROWSE = 6472;
    static constexpr UINT IDC_ROOT_PROMPT = 6473;
    static constexpr UINT kTextTitle = 2219;      // "Select patients root directory"
    static constexpr UINT kTextDirectory = 2647;  // "Directory :"
    static constexpr UINT kTextBrowse = 2648;     // "Browse..."
    static constexpr int kMaxLength = 1024;

    explicit CDlgPatientRoot(CWnd* parent = nullptr);
    ~CDlgPatientRoot() override;

    BOOL OnInitDialog() override;

    // Set before the modal run, read after OK.
    CString m_folder;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnBrowse();
};
