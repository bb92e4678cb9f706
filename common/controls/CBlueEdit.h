#pragma once
// The edit field of the contact editor: it tells its owner when it gains the focus, when it is
// clicked and which navigation keys are pressed, so that the owner can move between fields.

#include "common/controls/CMyEdit.h"
#include "platform/ui/CGdiObject.h"

class CBlueEdit : public CMyEdit {
    DECLARE_DYNAMIC(CBlueEdit)
public:
    CBlueEdit();
    ~CBlueEdit() override;

    // Child, visible, tab stop, scrolling as the text grows; `font` is not used.
    virtual BOOL Create(const RECT& rect, CWnd* owner, UINT id, LOGFONT& font);
    using CMyEdit::Create;
    // The frame over the whole window, in the active caption's or the inactive border's colour.
    void DrawWindowFrame(BOOL active);
    // Changes nothing.
    int Clear() { return 0; }

    static constexpr DWORD kStyle = 0x50010080;

protected:
    void OnSetFocus(CWnd* oldWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
    CWnd* m_owner = nullptr;
    UINT m_id = 0;
    CBrush m_brush;
    CPen m_pen;
};
