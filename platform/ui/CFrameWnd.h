#pragma once
// The main window: one view pane (AFX_IDW_PANE_FIRST) beside docked bars, commands routed to the
// active view first, accelerators, and a minimum size from WM_GETMINMAXINFO.

#include "platform/ui/CWnd.h"

class CView;
class CDocument;

// WM_SIZEPARENT: docked children take their band out of `rect` (lParam), left to the view.
constexpr UINT WM_SIZEPARENT = 0x0361;
struct AFX_SIZEPARENTPARAMS {
    void* hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Accelerator table entries (fVirt bits as the platform's).
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    static const CRect rectDefault;

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument();
    // Lays out the docked bars (WM_SIZEPARENT) and gives the pane what is left.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // The view of `context` as the pane.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Keys: the accelerator table turns a key into a command to this frame.
    void SetAccelerators(std::vector<ACCEL> table) { m_accelerators = std::move(table); }
    BOOL LoadAccelTable(UINT id);
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnDestroy() override;
    // Each dropped file is opened as the application's document.
    void OnDropFiles(HDROP drop) override;
    void PostNcDestroy() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CView* m_pActiveView = nullptr;
    std::vector<ACCEL> m_accelerators;
    BOOL m_bAutoMenuEnable = TRUE;
};
