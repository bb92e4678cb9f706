#pragma once
// What the control tests share: the application, the program's texts, a host window that paints
// itself in one colour and records the private messages its controls send, and grabbing.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/Shots.h"

namespace controls_test {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

inline constexpr COLORREF kHostColour = RGB(10, 120, 30);

class Host : public CWnd {
public:
    explicit Host(std::vector<UINT> watched = {}) {
        for (UINT m : watched)
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                received.push_back({m, w, l});
                return LRESULT(0);
            });
    }
    BOOL Make(int width = 400, int height = 300) {
        return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kHostColour);
    }
    // Records the commands the host itself hears: those a control consumes are not among them.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (CWnd* control = lParam ? FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr; control && control != this) {
            LRESULT result = 0;
            if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
        }
        received.push_back({WM_COMMAND, wParam, lParam});
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
    }
    std::vector<Message> Received(UINT message) const {
        std::vector<Message> out;
        for (const Message& m : received)
            if (m.message == message) out.push_back(m);
        return out;
    }
    std::vector<Message> received;
};

inline QImage Grab(CWnd& wnd) {
    platform::ui::PumpPending();
    return wnd.GetQWidget()->grab().toImage();
}

inline COLORREF PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Pixels of a colour family, whatever the anti-aliasing made of their edges.
inline bool IsDark(COLORREF c) {
    return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
}
inline bool IsBlueText(COLORREF c) {
    return GetBValue(c) > 150 && GetRValue(c) < 110 && GetGValue(c) < 140;
}

inline std::string SavePng(CWnd& wnd, const char* name) {
    shots::Save(Grab(wnd), name);
    return shots::Path(name);
}

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
};

}  // namespace controls_test
