#pragma once
// A stand-in for the device view: a window that holds a page as its child, records every command
// and message the page sends it, owns the stream buffer the page is fed from and answers
// UM_GO_BACK as the test says.

#include <vector>

#include "common/base/HeronMessages.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"

namespace pages_test {

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Heard&) const = default;
};

class PageHost : public CWnd {
public:
    PageHost() {
        for (UINT m : {UM_SET_PROTOCOL_THREAD, UM_GO_BACK, UM_REFRESH_CONFIGURATION})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                return m == UM_GO_BACK ? goBackAnswer : LRESULT(0);
            });
    }
    bool Make(int width = 915, int height = 630) {
        return CreateEx(0, nullptr, u"device view", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0) != 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        heard.push_back({WM_COMMAND, wParam, lParam});
        return TRUE;
    }
    std::vector<UINT> Commands() const {
        std::vector<UINT> out;
        for (const Heard& h : heard)
            if (h.message == WM_COMMAND) out.push_back(static_cast<UINT>(h.wParam));
        return out;
    }
    // The worker's hand-over: the buffer's content replaced, then the update posted.
    void Feed(CWnd& page, const std::vector<BYTE>& bytes) {
        buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) buffer[static_cast<INT_PTR>(i)] = bytes[i];
        page.SendMessage(WM_COMMAND, 10028, 0);
    }

    std::vector<Heard> heard;
    LRESULT goBackAnswer = 2;
    CByteArray buffer;
};

}  // namespace pages_test
