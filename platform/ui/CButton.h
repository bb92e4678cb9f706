#pragma once
// Buttons: push (default push made at run time with SetButtonStyle or DM_SETDEFID), check boxes
// (auto or not, three-state), radio buttons (auto ones clear the others of their group, from one
// WS_GROUP control to the next), group boxes (clicks go through to the window below), pictures
// (BS_BITMAP / BS_ICON) and owner-drawn buttons (BS_OWNERDRAW, also set later: DrawItem with
// ODS_SELECTED, ODS_FOCUS, ODS_DISABLED). Clicks send BN_CLICKED; double clicks on radio,
// owner-drawn and BS_NOTIFY buttons also BN_DOUBLECLICKED.

#include "platform/ui/CBitmap.h"
#include "platform/ui/CWnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    void Click();
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const char16_t* DefaultClassName() const override { return u"BUTTON"; }
    void StyleChanged(DWORD oldStyle) override;
};

// An owner-drawn button drawn from up to four pictures: up, down (selected), focus, disabled.
class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    void SizeToContent();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
