#pragma once
// Inside the window layer: the platform's scroll-bar model over a QScrollBar.
//
// The platform keeps (min, max, page, pos) and never moves the thumb by itself: a click or a drag
// only sends a scroll code (SB_LINEUP ... SB_ENDSCROLL) to the owner, which sets the position.
// The page is at most max - min + 1; the reachable position is max - page + 1 (max when page is
// 0); positions are pulled into range whenever the range or the page changes.

#include <functional>

#include "platform/ui/MessageTypes.h"

class QScrollBar;
class QObject;

namespace platform::ui::detail {

class ScrollBarBridge {
public:
    // `notify(code, pos)`: a user action on the bar; pos is the track position for THUMB codes.
    ScrollBarBridge(QScrollBar* bar, std::function<void(UINT code, int pos)> notify);
    ~ScrollBarBridge();
    ScrollBarBridge(const ScrollBarBridge&) = delete;
    ScrollBarBridge& operator=(const ScrollBarBridge&) = delete;

    // SetScrollInfo: returns the new position. `fits` tells the caller that the range fits the
    // page (nothing to scroll), so that it can hide or disable the bar.
    int SetInfo(const SCROLLINFO& info, bool* fits = nullptr);
    void GetInfo(SCROLLINFO& info) const;
    int SetPos(int pos);
    int Pos() const { return m_pos; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    UINT Page() const { return m_page; }
    int TrackPos() const { return m_trackPos; }
    int Limit() const;
    bool Fits() const;
    QScrollBar* Bar() const { return m_bar; }

private:
    void Apply();
    int Clamp(int pos) const;
    QScrollBar* m_bar;
    QObject* m_watch = nullptr;
    std::function<void(UINT, int)> m_notify;
    int m_min = 0;
    int m_max = 100;
    UINT m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
    bool m_dragging = false;
    // While the release is told (SB_THUMBPOSITION), the track position is still the thumb's.
    bool m_releasing = false;
    bool m_stepped = false;
    bool m_applying = false;
};

}  // namespace platform::ui::detail
