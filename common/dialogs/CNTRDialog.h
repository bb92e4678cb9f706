#pragma once
// The base of nearly every dialog of the system: the common pale background, two bold Arial
// fonts for the subclasses, and the OK and Cancel captions from the string table. Right clicks
// on the dialog do nothing.

#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"

class CNTRDialog : public CDialog {
    DECLARE_DYNAMIC(CNTRDialog)
public:
    static constexpr UINT kTemplate = 6035;

    explicit CNTRDialog(CWnd* parent = nullptr);
    CNTRDialog(UINT templateId, CWnd* parent);
    ~CNTRDialog() override;

    // Before the dialog is created.
    void SetBackgroungColor(DWORD colour) { m_backgroundColour = colour; }
    COLORREF GetBackgroundColor() const { return m_backgroundColour; }
    // The text by number becomes the control's caption; a text that does not load leaves it.
    void SetDlgItemTextIDS(int controlId, int textId);

    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    void OnRButtonDown(UINT flags, CPoint point) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    COLORREF m_backgroundColour;
    CBrush m_backgroundBrush;
    CFont m_largeFont;
    CFont m_smallFont;
    CString m_workText;
};
