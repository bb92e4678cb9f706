// A view that handles none of the system's messages answers each with 0, also before its initial
// update, so that it never blocks a task change or the closing of the program.

#include <gtest/gtest.h>

#include "common/base/HeronMessages.h"
#include "platform/ui/CView.h"
#include "tests/support/TestDriver.h"

namespace {

TEST(ViewMessages, AViewThatKnowsNoneAnswersEveryOneWithZero) {
    platform::ui::TestDriver driver;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"frame", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    // A view frees itself when its window goes, as the framework's views do.
    CView& view = *new CView;
    ASSERT_TRUE(view.Create(nullptr, u"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1));
    // The hand-over a new view gets before it is shown, then the questions of a task change.
    const UINT messages[] = {UM_SET_PROTOCOL_THREAD, UM_SHOW_PAGE,  UM_SET_BASE_SETTING, UM_SET_MEMORY_CARD,
                             UM_STOP_DOWNLOAD,       UM_CLOSE_INFO, UM_GO_BACK,          UM_ANALYSE_SETTINGS,
                             UM_FRAME_TEXT};
    for (UINT message : messages) {
        const WPARAM w = message == UM_SHOW_PAGE ? static_cast<WPARAM>(-1) : 0;
        EXPECT_EQ(view.SendMessage(message, w, 0), 0) << std::hex << message;
    }
    EXPECT_EQ(view.SendMessage(UM_STOP_DOWNLOAD, UM_TASK_DEVICE, 0), 0);
    view.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
