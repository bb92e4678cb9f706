#pragma once
// Dialogs built from numbered templates (DialogTemplate.h): modal (DoModal returns the code
// EndDialog was given: IDOK, IDCANCEL or any other) or modeless (Create). The controls of the
// template exist from WM_CREATE's end on; OnInitDialog runs once they do and the data exchange
// has filled them; OnOK validates through UpdateData and ends only when it succeeds. Enter
// presses the default button, Escape sends IDCANCEL; closing the window cancels.

#include <memory>
#include <optional>

#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

class QEventLoop;

namespace platform::ui {

// The program asked to end while dialogs wait for the user (a termination signal): every modal
// loop running ends at once, its DoModal returning -1 as for a dialog that could not run, and
// every dialog, message box (0) and file chooser (IDCANCEL) asked for afterwards returns so
// without showing, until ResumeModalLoops.
void AbandonModalLoops();
void ResumeModalLoops();
bool ModalLoopsAbandoned();
// How many modal dialogs and boxes wait for the user now, one inside the other.
int ModalLoopDepth();

}  // namespace platform::ui

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // The code given to EndDialog; -1 when the template cannot be found or built, or when the
    // loop ended without it (the application quit, or its modal loops were abandoned).
    virtual INT_PTR DoModal();
    // Modeless: the window is shown when the template's style is visible; the caller destroys it.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // From a template the code built instead of a numbered one.
    void SetTemplate(platform::ui::DialogTemplate dialogTemplate);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateID() const { return m_nIDTemplate; }
    bool IsModalLoopRunning() const { return m_loop != nullptr && !m_ended; }
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    // Dialog units of this dialog's font to pixels.
    BOOL MapDialogRect(LPRECT rect) const;
    CSize GetBaseUnits() const { return m_baseUnits; }
    // The next (or previous) control with WS_TABSTOP after `from`, wrapping.
    CWnd* GetNextDlgTabItem(CWnd* from, BOOL previous = FALSE) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code) override;

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    const char16_t* DefaultClassName() const override { return u"#32770"; }
    // Builds the window and its controls from the template; false when it cannot.
    BOOL CreateFromTemplate(const platform::ui::DialogTemplate& t, CWnd* parent, bool modal);
    // Template controls and the dialog font: also used by form views.
    static BOOL BuildControls(CWnd* host, const platform::ui::DialogTemplate& t, CSize baseUnits);
    friend class CFormView;

    UINT m_nIDTemplate = 0;
    std::optional<platform::ui::DialogTemplate> m_template;
    CSize m_baseUnits{6, 13};

private:
    bool IsDialogKey(MSG* msg);
    int m_nModalResult = -1;
    bool m_ended = false;
    bool m_modal = false;
    UINT m_defId = 0;
    QEventLoop* m_loop = nullptr;
    CFont* m_font = nullptr;
    std::unique_ptr<CFont> m_ownFont;
};
