#pragma once
// Helpers of the drawing tests: a visible window to paint on, its picture, and where the
// pictures are written for a look (tests/support/Shots.h).

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/Shots.h"

namespace drawing_test {

// A window with a white surface whose paints do nothing, so that what the drawings paint stays.
struct Canvas : CWnd {
    Canvas(int width, int height) {
        platform::ui::EnsureApplication();
        CreateEx(0, nullptr, u"canvas", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
        platform::ui::PumpPending();
        CClientDC dc(this);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Canvas() override {
        DestroyWindow();
        platform::ui::PumpPending();  // the widget goes, and with it what it held
    }
    void OnPaint() override { CPaintDC dc(this); }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    COLORREF Pixel(int x, int y) {
        CClientDC dc(this);
        return dc.GetPixel(x, y);
    }
    QImage Picture() {
        CClientDC dc(this);
        return dc.GetImage() ? dc.GetImage()->copy() : QImage();
    }
};

inline std::string SavePicture(const QImage& image, const std::string& name) {
    shots::Save(image, name + ".png");
    return shots::Path(name + ".png");
}

}  // namespace drawing_test
