#pragma once
// Alt+S, the technicians' key to a device screen's service menu (command 1116), for every
// module's device screen. The screen takes it on its own key-up; this passes it on from whatever
// inside the screen has the focus (a page, a page's button, the session display's or the
// settings form's controls), which would otherwise keep it and do nothing. And since the pages
// draw and take no focus of their own, a click on them gives the screen the focus when nothing
// inside it holds it, as the framework re-activates the view it shows: the key then reaches the
// screen.

#include "platform/ui/CWnd.h"

namespace modkit {

// Key data of a key release of 'S' with Alt held: scan code 31, previous-state, transition and
// Alt-context bits.
constexpr UINT kAltSKeyFlags = 0xE01F;

constexpr bool IsServiceKeyUp(UINT key, UINT flags) {
    return key == 'S' && flags == kAltSKeyFlags;
}

// For the screen's PreTranslateMessage, on what arrives for the screen or a window inside it: a
// mouse button pressed gives the screen the focus unless it or a window inside it holds it;
// Alt+S released in a window inside it (or in the screen itself when `screenToo`, else its own
// key-up takes it) sends `command` to the screen and goes no further (true).
bool TranslateServiceKey(CWnd& screen, const MSG& msg, UINT command, bool screenToo);

}  // namespace modkit
