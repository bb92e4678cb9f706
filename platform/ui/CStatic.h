#pragma once
// The static control: text (SS_LEFT / SS_CENTER / SS_RIGHT, words wrapped unless
// SS_LEFTNOWORDWRAP or SS_SIMPLE; "&" underlines unless SS_NOPREFIX), icon, bitmap, rectangles and
// frames, owner-drawn (SS_OWNERDRAW: DrawItem). Without SS_NOTIFY it lets clicks through to the
// window below, as the platform's statics do; with it, clicks send STN_CLICKED / STN_DBLCLK.

#include "platform/ui/CWnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // Each returns the picture the control showed before.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const char16_t* DefaultClassName() const override { return u"STATIC"; }
    void StyleChanged(DWORD oldStyle) override;
};
