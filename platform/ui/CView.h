#pragma once
// Views: the child window of a frame that shows a document. CScrollView scrolls a fixed logical
// size (MM_TEXT) with its own scroll bars; the scroll position enters the drawing through the
// viewport origin that OnPrepareDC sets.

#include "platform/ui/CWnd.h"

class CDC;
class CFrameWnd;
class CView;

// The document a view shows; the views attached to it hear of changes through OnUpdate.
class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }
    BOOL IsModified() const { return m_modified; }
    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetTitle() const { return m_title; }

private:
    std::vector<CView*> m_views;
    BOOL m_modified = FALSE;
    CString m_title;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc);
    virtual void OnPrepareDC(CDC* dc);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

protected:
    friend class CDocument;
    friend class CFrameWnd;
    void OnPaint() override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CDocument* m_pDocument = nullptr;
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;
    // Map mode MM_TEXT; page and line sizes default to a tenth and a hundredth of the total.
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = CSize(0, 0), const SIZE& line = CSize(0, 0));
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT position);
    CPoint GetDeviceScrollPosition() const { return GetScrollPosition(); }
    void OnPrepareDC(CDC* dc) override;
    BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void UpdateBars();

    CSize m_total;
    CSize m_page;
    CSize m_line;
    int m_mapMode = MM_TEXT;

private:
    bool m_insideUpdate = false;
};
