#pragma once
// The common message box: a title naming the kind of message, up to three centred lines, the
// icon of the kind, OK and (optionally) Cancel with their captions from the string table. The
// box widens to its longest line.

#include "common/dialogs/CNTRDialog.h"

class MsgDlg : public CNTRDialog {
    DECLARE_DYNAMIC(MsgDlg)
public:
    static constexpr UINT kTemplate = 6024;

    explicit MsgDlg(CWnd* parent = nullptr);
    ~MsgDlg() override;

    // Kinds are text numbers: 2517 successful, 2628 warning, 2629 confirmation, 2636 information
    // (with the "Created Files:" heading); any other is shown as a warning. IDOK or IDCANCEL.
    virtual INT_PTR DoModal(UINT kind, UINT messageId, int withCancel);
    // Narrow texts are in the system's 8-bit code page.
    virtual INT_PTR DoModal(UINT kind, const char* line1, const char* line2, const char* line3, int withCancel);
    virtual INT_PTR DoModal(UINT kind, const CString& line1, const CString& line2, const CString& line3,
                            int withCancel);
    using CNTRDialog::DoModal;

    BOOL OnInitDialog() override;

    const CString& GetTitle() const { return m_title; }

protected:
    CString m_title = u"Titre a definir";
    CString m_line1;
    CString m_line2;
    CString m_line3;
    CString m_line4;
    UINT m_kind = 0;
    UINT m_messageId = 0;
    int m_withCancel = 0;

private:
    INT_PTR Run(UINT kind, int withCancel);
};
