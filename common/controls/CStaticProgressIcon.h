#pragma once
// A static that shows the library's eight-frame busy animation, or flashes an icon, on a timer;
// the device screens use it as their progress indicator.

#include "platform/ui/CStatic.h"

class CStaticProgressIcon : public CStatic {
    DECLARE_DYNAMIC(CStaticProgressIcon)
public:
    static constexpr UINT_PTR kAnimationTimer = 1;
    static constexpr UINT_PTR kFlashTimer = 2;
    static constexpr DWORD kStyle = 0x5001000D;  // child, visible, tab stop, owner-drawn

    CStaticProgressIcon();
    ~CStaticProgressIcon() override;

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    using CStatic::Create;
    // The icon is not owned: animation frames are the library's shared icons, flash icons the
    // caller's. Returns the icon shown before.
    HICON SetIcon(HICON icon);
    void StartAnimation(UINT periodMs);
    void StartFlash(HICON icon, UINT periodMs);
    void Stop();

    HICON GetCurrentIcon() const { return m_icon; }
    UINT_PTR GetRunningTimer() const { return m_timer; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void OnTimer(UINT_PTR id) override;

private:
    void StopTimer();
    void InvalidateParentArea(BOOL erase);
    HICON m_icon = nullptr;
    int m_frame = 0;
    UINT_PTR m_timer = 0;
};
