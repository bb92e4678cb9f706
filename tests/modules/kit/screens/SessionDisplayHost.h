#pragma once
// What the session display tests of every module share: the display counting its paints, and the
// display made inside a popup parent as the device view makes it (control 10029 over the parent's
// whole client).

#include "platform/ui/CWnd.h"
#include "platform/ui/Geometry.h"

namespace kit_test {

template <class View>
class PaintCounting : public View {
public:
    void DrawSession(CDC* dc) override {
        ++paints;
        View::DrawSession(dc);
    }
    int paints = 0;
};

template <class View>
bool HostSessionDisplay(CWnd& parent, View& view, const CRect& rect) {
    parent.CreateEx(0, nullptr, u"device", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    return view.Create(View::kClassName, View::kWindowName, WS_CHILD | WS_VISIBLE, rect, &parent, 10029) != FALSE;
}

}  // namespace kit_test
