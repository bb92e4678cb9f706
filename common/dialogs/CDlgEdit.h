#pragma once
// The one-line text prompt: a centred prompt over an edit field that refuses the characters the
// caller lists, with an optional length limit.

#include <vector>

#include "common/dialogs/CLocEdit.h"
#include "common/dialogs/CNTRDialog.h"

class CDlgEdit : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgEdit)
public:
    static constexpr UINT kTemplate = 6021;

    explicit CDlgEdit(CWnd* parent = nullptr);
    ~CDlgEdit() override;

    BOOL OnInitDialog() override;

    CString m_text;
    CString m_prompt;
    int m_maxLength = 0;  // 0: no limit
    std::vector<char16_t> m_refused;
    CLocEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
