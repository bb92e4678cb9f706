#pragma once
// What a person would call a cut or hidden control: a shown child window that reaches past the
// inside of the window that holds it (its client area, less any scroll bar shown), so that part of
// it cannot be seen without the window growing. Used on the screens grabbed at the main window's
// default size.

#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

class CWnd;
namespace platform::ui {
class TestDriver;
}

namespace layout {

// The inside of the main window at its default size, 1024 x 700, once a window manager's frame
// is taken off it: 8 pixels of borders across, 31 of title bar and borders down (the widest of
// the common frames). Offscreen a window has no frame, so the tests size the window to this.
inline constexpr CSize kDefaultInside{1008, 661};

// Every shown child window under `top`, at any depth, that its parent's client area does not hold
// whole; each named by its class, id, text and both rectangles. The children of a window that
// shows a scroll bar are reached by scrolling and not counted; nor is the identity panel, which
// the collapsed band shows only the top of by design.
std::vector<std::string> ClippedChildren(CWnd* top);

// Whether `wnd` shows a scroll bar.
bool ShowsScrollBar(CWnd* wnd);

// The screen in the main window `frame` shown whole at kDefaultInside: no child cut, no scroll
// bar on `view`; failures name `screen`. The window gets its size back afterwards.
void ExpectWholeAtDefaultSize(CWnd& frame, CWnd* view, platform::ui::TestDriver& driver, const std::string& screen);

}  // namespace layout
