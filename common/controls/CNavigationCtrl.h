#pragma once
// A rounded panel listing up to ten navigation labels, each with a bullet and a destination
// page. Hovering underlines a label; every click tells the owner, by UM_GOTO_PAGE, the page of
// the label clicked (-1 for a label without destination or a click beside the labels).

#include <array>

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CStatic.h"

class CNavigationCtrl : public CStatic {
    DECLARE_DYNAMIC(CNavigationCtrl)
public:
    static constexpr int kMaxLabels = 10;

    CNavigationCtrl();
    ~CNavigationCtrl() override;

    virtual BOOL Create(DWORD style, RECT& rect, CWnd* owner, UINT id, CCreateContext* context);
    using CStatic::Create;
    BOOL IsCreated() const { return m_created; }
    // Labels are added with indices 0, 1, 2 ... in order; the control grows to hold them.
    // Indices outside 0 to 9 are ignored.
    void AddNavigationLabels(int index, CString text, int destinationPage);
    int GetHeight() const { return m_rect.Height(); }
    int GetWidth() const { return m_rect.Width(); }
    int GetDestinationPage(int* page) const;
    int GetHoveredLabel() const { return m_hovered; }
    CRect GetLabelRect(int index) const;
    BOOL DestroyWindow() override;
    virtual void UnsubclassWindow() {}
    void Clean() {}
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    struct Label {
        CString text;
        CRect rect;
        int destination = -1;
        int height = 0;
    };
    void MakeTools();
    void Reset();

    std::array<Label, kMaxLabels> m_labels;
    int m_count = 0;
    int m_widest = 0;
    int m_labelHeight = 0;
    int m_hovered = -1;
    int m_lastDestination = -1;
    CWnd* m_owner = nullptr;
    CRect m_rect;
    bool m_created = false;
    CBrush m_brush;
    CPen m_pen;
    CFont m_font;
    CFont m_underlined;
    CBitmap m_bullet;
    CDC m_memDC;
};
