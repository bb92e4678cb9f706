#pragma once
// A static that shows a picture and a bold title inside a rounded frame and sizes itself to its
// content; it never shrinks when a shorter title follows a longer one.

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CStatic.h"

class CTitleCtrl : public CStatic {
    DECLARE_DYNAMIC(CTitleCtrl)
public:
    CTitleCtrl();
    ~CTitleCtrl() override;

    BOOL Create(DWORD style, CRect& rect, CWnd* parent, UINT textId, UINT bitmapId);
    using CStatic::Create;
    BOOL IsCreated() const { return m_created; }
    void SetTitle(CString text);
    // -1 for a null pointer.
    int GetHeight(int* height) const;
    CRect GetControlRect() const { return m_rect; }
    BOOL DestroyWindow() override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    void MakeFont();
    CSize BitmapSize();
    CString m_title;
    CPen m_pen;
    CBitmap m_bitmap;
    CDC m_memDC;
    CFont m_titleFont;
    int m_widest = 0;
    int m_textHeight = 0;
    CRect m_rect;
    bool m_created = false;
};
