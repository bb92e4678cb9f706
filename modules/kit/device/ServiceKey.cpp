/*
 * Mouse presses only adjust the focus and return false, so the click is still dispatched; a
 * matching key-up is turned into a WM_COMMAND and returns true.
 */
#include "modules/kit/device/ServiceKey.h"

namespace modkit {

namespace {

void TakeFocusOnClick(CWnd& screen) {
    CWnd* focus = CWnd::GetFocus();
    // GetFocus gives null when no window of this thread has the focus; the screen takes it then
    // too.
    if (focus == &screen || (focus && screen.IsChild(focus))) return;
    screen.SetFocus();
}

}  // namespace

bool TranslateServiceKey(CWnd& screen, const MSG& msg, UINT command, bool screenToo) {
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            TakeFocusOnClick(screen);
            return false;
        case WM_KEYUP:
            if (!screenToo && msg.hwnd == screen.GetSafeHwnd()) return false;
            if (!IsServiceKeyUp(static_cast<UINT>(msg.wParam), HIWORD(msg.lParam))) return false;
            screen.SendMessage(WM_COMMAND, command, 0);
            return true;
        default:
            return false;
    }
}

}  // namespace modkit
