#pragma once
// A view built from a dialog template: the template's controls on a scrolling view whose
// scroll sizes are the template's size. The data exchange works as in dialogs; OnInitialUpdate
// puts the members into the controls.

#include "platform/ui/CView.h"
#include "platform/ui/DialogTemplate.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId);
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    // Resizes the parent frame (or dialog) so that the form shows whole.
    void ResizeParentToFit(BOOL shrinkOnly = TRUE);
    UINT GetTemplateID() const { return m_nIDTemplate; }
    CSize GetBaseUnits() const { return m_baseUnits; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC* dc) override;
    void PostNcDestroy() override;
    UINT m_nIDTemplate;
    CSize m_baseUnits{6, 13};
    std::unique_ptr<CFont> m_font;
};
