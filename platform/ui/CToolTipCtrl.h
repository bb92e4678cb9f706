#pragma once
// Tooltips: tools are windows or rectangles of a window; the owner relays its mouse messages
// (RelayEvent, usually from PreTranslateMessage) and the tip shows after the initial delay, for
// the auto-pop delay, near the pointer. A tool added with LPSTR_TEXTCALLBACK asks its window for
// the text with TTN_NEEDTEXTW each time it shows (at most 255 units are taken). Tracking tools
// (TTF_TRACK) show where and while the owner says (TTM_TRACKACTIVATE / TTM_TRACKPOSITION).

#include <vector>

#include "platform/ui/CWnd.h"

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{0, 0, 0, 0};
    const void* hinst = nullptr;
    char16_t* lpszText = nullptr;
    LPARAM lParam = 0;
};
using TTTOOLINFO = TOOLINFO;
inline char16_t* const LPSTR_TEXTCALLBACK = reinterpret_cast<char16_t*>(static_cast<std::intptr_t>(-1));

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(const TOOLINFO& info);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    void Activate(BOOL activate);
    void RelayEvent(LPMSG msg);
    int SetMaxTipWidth(int width);
    void SetDelayTime(UINT which, int ms);
    void SetDelayTime(UINT ms);
    int GetDelayTime(UINT which) const;
    void Pop();
    // Tracking tools.
    void TrackActivate(BOOL activate, const TOOLINFO* tool);
    void TrackPosition(int x, int y);

    // What shows (tests and owners).
    BOOL IsTipShown() const;
    CString GetShownText() const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;

private:
    struct Tool {
        UINT flags;
        HWND hwnd;
        UINT_PTR id;
        CRect rect;
        CString text;
        bool callback;
    };
    Tool* FindTool(HWND hwnd, UINT_PTR id);
    Tool* ToolAt(HWND hwnd, CPoint client);
    CString TextOf(Tool& tool);
    void Show(const CString& text, CPoint screen);
    void Hide();
    std::vector<Tool> m_tools;
    Tool* m_current = nullptr;
    bool m_active = true;
    bool m_tracking = false;
    int m_maxWidth = -1;
    int m_initial = 500;
    int m_autoPop = 5000;
    int m_reshow = 100;
    CPoint m_lastPoint;
};
