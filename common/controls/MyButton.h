#pragma once
// The picture button of nearly every screen: drawn from up to four state pictures (up, down,
// hover, disabled) with magenta showing the parent's background (the button's surface lets the
// parent show through, so no copy of the parent's pixels is kept), an optional label centred on
// the picture and a small icon at its left, a hand cursor and a hover state. Its pictures come
// from picture files named after a common base, from bitmap resources, or, for a framed button,
// from one of six frame sets chosen by width class.

#include <array>

#include "platform/core/ResourceChain.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"

enum BUTTON_WIDTH : int {
    BW_FRAME00 = 0,
    BW_FRAME12 = 1,
    BW_FRAME30 = 2,
    BW_FRAME50 = 3,
    BW_FRAME160 = 4,
    BW_FRAME256 = 5,
};

class MyButton : public CBitmapButton {
    DECLARE_DYNAMIC(MyButton)
public:
    enum State { kUp, kDown, kHover, kDisabled, kStateCount };
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);

    MyButton();
    ~MyButton() override;

    // Remembers the parent, which then hears the service shortcut.
    BOOL Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // base + "u.bmp" (required), "d.bmp", "f.bmp", "x.bmp"; sizes the button to the up picture.
    bool LoadButImage(const CString& base);
    // Bitmap resources of `module` (the chain when null); ids of 0 are skipped.
    bool LoadButImage(const platform::ResourceModule* module, UINT upId, UINT downId, UINT hoverId, UINT disabledId);
    // 0 done, 1 a picture's size unreadable, 2 a mask not made (all records freed then).
    DWORD SetBitmaps();
    // Two pictures handed over by the caller, which the button owns from then on.
    DWORD SetBitmaps(HBITMAP up, COLORREF upTransparent, HBITMAP down, COLORREF downTransparent);
    // White where the picture has the transparent colour; those pixels of the picture become black.
    static HBITMAP CreateBitmapMask(HBITMAP picture, DWORD width, DWORD height, COLORREF transparent);
    void FreeResources(BOOL check = TRUE);
    // Frame pictures folder + "but_frame12" ... + "u.bmp" etc.; 1 made, 0 failed (window destroyed).
    int CreateFrame(CString folder, BUTTON_WIDTH width, const RECT& rect, CWnd* parent, CString label, int id,
                    int iconId);
    static CString FrameName(int width);
    void DrawTransparent(BOOL repaint);
    void Selected() { m_selected = true; }
    void DeSelected();
    bool IsSelected() const { return m_selected; }
    void SetLabel(const CString& label) { m_label = label; }
    const CString& GetLabel() const { return m_label; }
    bool IsHover() const { return m_hover; }
    BOOL DestroyWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // The state picture a drawing now would use.
    State ChooseState(UINT itemState) const;
    bool HasPicture(State state) const { return m_records[state].picture != nullptr; }

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    void OnSysKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

    bool m_hover = false;
    bool m_selected = false;
    int m_controlId = 0;
    int m_iconId = 0;
    CWnd* m_parent = nullptr;
    CString m_label;

private:
    struct StateRecord {
        HBITMAP picture = nullptr;
        int width = 0;
        int height = 0;
        HBITMAP mask = nullptr;
        COLORREF transparent = 0;
        bool owned = false;  // handed over by the caller
    };
    CBitmap* Picture(int state);
    void MakeLabelFont();
    void ServiceShortcut(UINT key, UINT flags);

    CBitmap m_icon;
    CFont m_labelFont;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    std::array<StateRecord, kStateCount> m_records{};
};
