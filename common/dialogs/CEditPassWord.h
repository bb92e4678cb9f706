#pragma once
// The password prompt: the caller sets the caption and reads the password after IDOK.

#include "common/dialogs/CNTRDialog.h"

class CEditPassWord : public CNTRDialog {
    DECLARE_DYNAMIC(CEditPassWord)
public:
    static constexpr UINT kTemplate = 6023;

    explicit CEditPassWord(CWnd* parent = nullptr);
    ~CEditPassWord() override;

    BOOL OnInitDialog() override;

    CString m_password;
    CString m_caption;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
