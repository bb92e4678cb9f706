#pragma once
// A static drawn as a white rounded box holding a picture and a text (and optionally a second
// picture under the text); a left click tells the chosen window by UM_GFX_BUTTON_CLICKED.

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CStatic.h"

class CSmartGfxButtonCtrl : public CStatic {
    DECLARE_DYNAMIC(CSmartGfxButtonCtrl)
public:
    CSmartGfxButtonCtrl();
    ~CSmartGfxButtonCtrl() override;

    // 0 when a picture resource is missing.
    BOOL Create(const RECT& rect, CWnd* parent, CString text, int lParamValue, int pictureId, int secondPictureId,
                CWnd* notify, int wParamValue);
    using CStatic::Create;
    int GetControlSize(CSize& size) const;
    int GetCtrlSize(CSize* size) const;
    BOOL DestroyWindow() override;
    CPoint GetTextPosition() const { return m_textPos; }
    CPoint GetPicturePosition() const { return m_picturePos; }
    CPoint GetSecondPicturePosition() const { return m_secondPos; }

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void MakeTools();
    void Layout();
    CString m_text;
    CBitmap m_picture;
    CBitmap m_second;
    bool m_hasSecond = false;
    CWnd* m_notify = nullptr;
    int m_wParamValue = 0;
    int m_lParamValue = 0;
    CRect m_createRect;
    int m_width = 0;
    int m_height = 0;
    CPoint m_textPos;
    CPoint m_picturePos;
    CPoint m_secondPos;
    CBrush m_brush;
    CPen m_pen;
    CFont m_font;
    CDC m_memDC;
    bool m_resizing = false;
};
