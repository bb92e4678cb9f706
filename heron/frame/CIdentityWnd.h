#pragma once
// The identity band: the strip across the top of the main window that names the current
// patient, collapsed to 32 pixels (the name line) or expanded to 130 (the whole panel with the
// picture). The frame feeds it the patient, shows or hides it for the views, and tells it which
// view is on screen.

#include "common/controls/MyButton.h"
#include "heron/frame/CIdentityPanel.h"
#include "platform/ui/CWnd.h"

class CView;

class CIdentityWnd : public CWnd {
    DECLARE_DYNAMIC(CIdentityWnd)
public:
    static constexpr UINT kChildId = 31001;
    static constexpr int kCollapsedHeight = 32;
    static constexpr int kExpandedHeight = 130;
    static constexpr UINT ID_COLLAPSE = 430;
    static constexpr UINT kPanelId = 1;

    CIdentityWnd();
    ~CIdentityWnd() override;

    // Command 430: between 32 and 130 pixels, and the frame lays its children out again.
    void ToggleCollapsed();
    // The frame's UM_SET_IDENTITY; the panel's result.
    int SetIdentity(const CPUIDIdentity& identity, CQLDataPatient* patient, LANGID language);
    // The frame's UM_SHOW_IDENTITY_BAND: the page that asked.
    void SetPage(int page);
    // Each new view in the frame's pane: the patient buttons show only for the patient manager.
    void OnViewChanged(CView* view);

    int GetHeight() const { return m_nHeight; }
    CIdentityPanel& Panel() { return m_panel; }
    MyButton& CollapseButton() { return m_collapseButton; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;

private:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    int m_nHeight = kCollapsedHeight;
    CIdentityPanel m_panel;
    MyButton m_collapseButton;
};
