#pragma once
// Windows of the platform's class framework, each over one real Qt widget.
//
// Messages reach a window through WindowProc. Standard messages call the virtual handlers below
// (OnPaint, OnSize, OnTimer, ...), whose base versions run the default processing (Default()).
// Commands, notifications and private messages go to per-object tables that a class fills in its
// constructor, as it would fill a message map:
//
//     CMyDlg::CMyDlg() : CDialog(13411) {
//         MapCommand(13412, &CMyDlg::OnPcDate);             // BN_CLICKED / menu command
//         MapControl(EN_CHANGE, 13415, &CMyDlg::OnHourChange);
//         MapCommandRange(13073, 13104, &CMyDlg::OnRadio);  // void OnRadio(UINT id)
//         MapNotify(100, 6240, &CMyDlg::OnDayClicked);      // void (NMHDR*, LRESULT*)
//         MapMessage(UM_GOTO_PAGE, &CMyDlg::OnGotoPage);    // LRESULT (WPARAM, LPARAM)
//     }
//
// Only the user-interface thread touches windows; PostMessage and SendMessage may be called from
// any thread (see MessageQueue.h).

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageTypes.h"
#include "platform/ui/UiConstants.h"

class QWidget;
class CDC;
class CFont;
class CRgn;
class CMenu;
class CWnd;
class CScrollBar;
class CDataExchange;
class CDocument;
class CFrameWnd;
class CView;
struct CRuntimeClass;

#define afx_msg

namespace platform::ui::detail {
class WindowBase;
CWnd* MakeTemplateObject(const CString& className);
void DestroyWindowTree(WindowBase* window, bool deleteWidget);
}  // namespace platform::ui::detail

// Handed to views and frames at creation: the view class to create and the document it shows.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Commands: the per-object tables of command and notification handlers.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    ~CCmdTarget() override = default;

    // Runs the handler for command `id` with notification `code`; false when none is mapped.
    virtual BOOL OnCmdMsg(UINT id, int code);
    // Runs the WM_NOTIFY handler mapped for (id, code); false when none is.
    BOOL DispatchNotify(UINT id, UINT code, NMHDR* header, LRESULT* result);

protected:
    template <class T>
    void MapCommand(UINT id, void (T::*handler)()) {
        AddCommand(id, id, 0, [this, handler](UINT) { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void MapCommandRange(UINT first, UINT last, void (T::*handler)(UINT)) {
        AddCommand(first, last, 0, [this, handler](UINT id) { (static_cast<T*>(this)->*handler)(id); });
    }
    template <class T>
    void MapControl(UINT code, UINT id, void (T::*handler)()) {
        AddCommand(id, id, code, [this, handler](UINT) { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void MapControlRange(UINT code, UINT first, UINT last, void (T::*handler)(UINT)) {
        AddCommand(first, last, code, [this, handler](UINT id) { (static_cast<T*>(this)->*handler)(id); });
    }
    template <class T>
    void MapNotify(UINT code, UINT id, void (T::*handler)(NMHDR*, LRESULT*)) {
        AddNotify(id, id, code, [this, handler](NMHDR* h, LRESULT* r) { (static_cast<T*>(this)->*handler)(h, r); });
    }
    template <class T>
    void MapNotifyRange(UINT code, UINT first, UINT last, void (T::*handler)(UINT, NMHDR*, LRESULT*)) {
        AddNotify(first, last, code, [this, handler](NMHDR* h, LRESULT* r) {
            (static_cast<T*>(this)->*handler)(static_cast<UINT>(h->idFrom), h, r);
        });
    }

    void AddCommand(UINT first, UINT last, UINT code, std::function<void(UINT)> run);
    void AddNotify(UINT first, UINT last, UINT code, std::function<void(NMHDR*, LRESULT*)> run);

private:
    struct CommandEntry {
        UINT first, last, code;
        std::function<void(UINT)> run;
    };
    struct NotifyEntry {
        UINT first, last, code;
        std::function<void(NMHDR*, LRESULT*)> run;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<NotifyEntry> m_notifies;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // The handle of the window this object owns, nullptr before creation and after destruction.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT: the framework's conversion
    // The object of a live window; nullptr for a null or destroyed handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd) { return FromHandle(hwnd); }
    // The Qt widget under this window (platform code and the test driver only).
    QWidget* GetQWidget() const;
    static CWnd* FromQWidget(const QWidget* widget);

    // Creation. An empty or null class name gives the default child class (double clicks on,
    // no background brush); the system's own class names ("SettingsView", ...) are accepted as
    // that class. Known control classes ("BUTTON", "EDIT", "STATIC", ...) make that control.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // Takes over an existing window (a control made from a dialog template); the object that
    // owned it before lets it go.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND hwnd) { return SubclassWindow(hwnd); }
    HWND Detach() { return UnsubclassWindow(); }

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Posts a heap payload as lParam: the receiver adopts it; a message that is never delivered
    // (window gone, removed from the queue) frees it.
    template <class T>
    BOOL PostMessage(UINT message, WPARAM wParam, std::unique_ptr<T> payload) {
        T* raw = payload.release();
        return PostOwning(message, wParam, reinterpret_cast<LPARAM>(raw), [raw] { delete raw; });
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT Default();
    // The message being handled, or nullptr outside a handler.
    const MSG* GetCurrentMessage() const;
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Timers: ticks arrive as WM_TIMER / OnTimer. 0 when refused (no window).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unusedProc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Family and identity.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextWindow(UINT flag = GW_HWNDNEXT) const { return GetWindow(flag); }
    CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
    CWnd* ChildWindowFromPoint(POINT clientPoint) const;
    static CWnd* WindowFromPoint(POINT screenPoint);
    // The windows created from a dialog template or by code under this one, in creation order.
    std::vector<CWnd*> GetChildren() const;

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    // Files dragged from the desktop may be dropped on the window (WS_EX_ACCEPTFILES).
    void DragAcceptFiles(BOOL accept = TRUE);

    // Text and font.
    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    CString GetWindowTextString() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;

    // Visibility, state and geometry. Rectangles of child windows are in the parent's client
    // coordinates; GetWindowRect gives screen coordinates.
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void SetIcon(HICON icon, BOOL bigIcon);

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE);
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    void ScrollWindow(int dx, int dy, LPCRECT scrollRect = nullptr, LPCRECT clipRect = nullptr);

    // Focus, capture, activation.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();

    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL), with the platform's rules.
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    int GetScrollLimit(int bar);
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);

    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() {}

    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // Dialog data exchange (meaningful on dialogs and form views).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // Insertion points for the special window positions of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Reflection: a control gets the first chance at the notifications and colour and drawing
    // requests it sends to its parent. True when it handled the message.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's answer to its parent's colour request; nullptr leaves the request to the parent.
    virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    // Message handlers. The base versions run the default processing.
    afx_msg virtual int OnCreate(LPCREATESTRUCT cs);
    afx_msg virtual void OnDestroy();
    afx_msg virtual void OnPaint();
    afx_msg virtual BOOL OnEraseBkgnd(CDC* dc);
    afx_msg virtual void OnSize(UINT type, int cx, int cy);
    afx_msg virtual void OnMove(int x, int y);
    afx_msg virtual void OnShowWindow(BOOL show, UINT status);
    afx_msg virtual void OnTimer(UINT_PTR id);
    afx_msg virtual void OnClose();
    afx_msg virtual void OnMouseMove(UINT flags, CPoint point);
    afx_msg virtual void OnLButtonDown(UINT flags, CPoint point);
    afx_msg virtual void OnLButtonUp(UINT flags, CPoint point);
    afx_msg virtual void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg virtual void OnRButtonDown(UINT flags, CPoint point);
    afx_msg virtual void OnRButtonUp(UINT flags, CPoint point);
    afx_msg virtual void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg virtual void OnMButtonDown(UINT flags, CPoint point);
    afx_msg virtual void OnMButtonUp(UINT flags, CPoint point);
    afx_msg virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    afx_msg virtual void OnMouseLeave();
    afx_msg virtual int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    afx_msg virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg virtual void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg virtual void OnChar(UINT ch, UINT repeatCount, UINT flags);
    afx_msg virtual void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg virtual void OnSysKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg virtual void OnSetFocus(CWnd* oldWnd);
    afx_msg virtual void OnKillFocus(CWnd* newWnd);
    afx_msg virtual void OnCaptureChanged(CWnd* wnd);
    afx_msg virtual void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg virtual void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    afx_msg virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    // Files dropped on a window that accepts them (DragAcceptFiles), or on one of its children.
    afx_msg virtual void OnDropFiles(HDROP drop);
    afx_msg virtual void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg virtual void OnEnable(BOOL enable);
    afx_msg virtual void OnNcDestroy();
    // WM_COMMAND: reflected to the sending control first, then this object's command table.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflected to the sending control first, then this object's notify table.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    // Message-table entries for any message (private WM_USER messages in particular).
    template <class T>
    void MapMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
        AddMessage(message, [this, handler](WPARAM w, LPARAM l) { return (static_cast<T*>(this)->*handler)(w, l); });
    }
    // Reflected notifications handled by the control itself (consumed: the parent hears nothing).
    template <class T>
    void MapReflect(UINT code, void (T::*handler)()) {
        AddReflect(code, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void MapNotifyReflect(UINT code, void (T::*handler)(NMHDR*, LRESULT*)) {
        AddNotifyReflect(code, [this, handler](NMHDR* h, LRESULT* r) { (static_cast<T*>(this)->*handler)(h, r); });
    }
    void AddMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> run);
    void AddReflect(UINT code, std::function<void()> run);
    void AddNotifyReflect(UINT code, std::function<void(NMHDR*, LRESULT*)> run);

    // The Qt widget that a window of this class is made of. Controls override it.
    virtual QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent);
    // The class name this object stands for when created with no class name.
    virtual const char16_t* DefaultClassName() const { return u""; }
    // Standard dispatch of one message to the handlers; false when nothing handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The style changed (ModifyStyle): controls follow the bits they draw by.
    virtual void StyleChanged(DWORD oldStyle);

private:
    friend CWnd* platform::ui::detail::MakeTemplateObject(const CString& className);
    friend void platform::ui::detail::DestroyWindowTree(platform::ui::detail::WindowBase* window, bool deleteWidget);
    friend class platform::ui::detail::WindowBase;
    friend class CDialog;
    BOOL PostOwning(UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> dropPayload);
    bool DispatchTables(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void AttachWidget(platform::ui::detail::WindowBase* window);
    void DetachWidget();
    platform::ui::detail::WindowBase* Window() const;

    struct MessageEntry {
        UINT message;
        std::function<LRESULT(WPARAM, LPARAM)> run;
    };
    struct ReflectEntry {
        UINT code;
        std::function<void()> run;
    };
    struct NotifyReflectEntry {
        UINT code;
        std::function<void(NMHDR*, LRESULT*)> run;
    };
    std::vector<MessageEntry> m_messages;
    std::vector<ReflectEntry> m_reflects;
    std::vector<NotifyReflectEntry> m_notifyReflects;
    bool m_autoDelete = false;  // an object the platform made for a window (template control)
    bool m_inDestructor = false;
};

// Global forms of the window functions that the system's code calls by handle.
BOOL IsWindow(HWND hwnd);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL ReleaseCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    return TrackMouseEvent(track);
}
BOOL GetCursorPos(LPPOINT point);
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
HCURSOR SetCursor(HCURSOR cursor);
BOOL MessageBeep(UINT type);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);
