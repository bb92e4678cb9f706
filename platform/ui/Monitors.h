#pragma once
// Monitor information over the screens Qt knows: which monitor holds a point, and its whole and
// working rectangles in screen coordinates. Dialogs that keep their place between showings ask
// it whether that place still lies on a monitor.

#include "platform/core/WinTypes.h"
#include "platform/ui/Geometry.h"

class CWnd;

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0x0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 0x1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 0x2;
constexpr DWORD MONITORINFOF_PRIMARY = 0x1;

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor{0, 0, 0, 0};
    RECT rcWork{0, 0, 0, 0};
    DWORD dwFlags = 0;
};
using LPMONITORINFO = MONITORINFO*;

// The monitor that contains the point; with MONITOR_DEFAULTTONULL none (nullptr) when no monitor
// does, else the primary or the nearest one. Nullptr when there is no screen at all.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// False for a handle that names no monitor now (one disconnected since, for instance).
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);

namespace platform::ui {

// Puts the outer top-left corner of a top-level window (its frame, as GetWindowRect gives it) at
// the screen point, also while the window is hidden and its frame not known yet; a child window
// is moved in its parent's client coordinates.
void MoveFrameTo(CWnd& wnd, POINT topLeft);
// Makes the system window of a hidden top-level window, so that GetWindowRect measures its frame
// before the first showing where the system tells the frame then.
void PrepareFrame(CWnd& wnd);
// Gives a top-level window the outer rectangle `outer` (frame included, as GetWindowRect gives
// it): the frame's breadth comes off the inside. A window system that tells the frame only once
// the window is shown has the inside corrected when it does, so that a rectangle read back with
// GetWindowRect is the one given.
void PlaceFrame(CWnd& wnd, const RECT& outer);
// The window property that keeps a frame's minimum track size (an outer size) for PlaceFrame.
inline constexpr const char* kMinTrackSizeProperty = "heronMinTrackSize";

}  // namespace platform::ui
