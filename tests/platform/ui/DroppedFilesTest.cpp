// Files dropped from the desktop: only on a window that takes them, a child's drop going to
// that window, the paths read back with DragQueryFile; a frame opens each as the document.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DroppedFiles.h"
#include "tests/support/TestDriver.h"

namespace {

// Drives real windows with simulated desktop drops and checks who receives the paths. DropTarget
// reads them back inside its drop handler, and OpeningApp stands in for the application to record
// what a frame asks it to open. Each test creates the driver first, then its windows, and switches
// acceptance on with DragAcceptFiles before expecting a drop to succeed.
class DropTarget : public CWnd {
public:
    void OnDropFiles(HDROP drop) override {
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = DragQueryFile(drop, i, nullptr, 0);
            // The reported length leaves out the terminator, so the buffer is one unit longer and
            // the resize drops that unit again.
            std::u16string path(length + 1, u'\0');
            EXPECT_EQ(DragQueryFile(drop, i, path.data(), length + 1), length);
            path.resize(length);
            files.emplace_back(path.c_str());
            // A short buffer gets what it holds, terminated.
            char16_t shortBuffer[4] = {u'x', u'x', u'x', u'x'};
            // Four units hold three characters and the terminator, so the count is 3 for these
            // longer paths.
            EXPECT_EQ(DragQueryFile(drop, i, shortBuffer, 4), 3u);
            EXPECT_EQ(shortBuffer[3], 0);
        }
        EXPECT_EQ(DragQueryFile(drop, count, nullptr, 0), 0u);
        DragFinish(drop);
        // Kept past DragFinish so the test can query the handle once the message is over.
        kept = drop;
    }
    std::vector<CString> files;
    HDROP kept = nullptr;
};

TEST(DroppedFiles, OnlyAWindowThatTakesThemGetsThePathsAlsoFromItsChildren) {
    platform::ui::TestDriver driver;
    DropTarget top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 5));
    const std::vector<CString> paths = {u"/tmp/a night.pat2", u"/tmp/Été/b.pat2"};

    EXPECT_FALSE(driver.DropFiles(&top, paths)) << "a window that did not ask for files";
    EXPECT_TRUE(top.files.empty());

    top.DragAcceptFiles();
    EXPECT_NE(top.GetExStyle() & WS_EX_ACCEPTFILES, 0u);
    // The child never asked for files, so its accepting parent receives the drop.
    EXPECT_TRUE(driver.DropFiles(&child, paths));
    ASSERT_EQ(top.files.size(), 2u);
    EXPECT_EQ(top.files[0], paths[0]);
    EXPECT_EQ(top.files[1], paths[1]);
    // The handle does not outlive its message.
    EXPECT_EQ(DragQueryFile(top.kept, 0xFFFFFFFF, nullptr, 0), 0u);

    top.DragAcceptFiles(FALSE);
    EXPECT_FALSE(driver.DropFiles(&top, paths));
    // Files accumulate across drops, so a total still at two shows the refused one delivered
    // nothing.
    EXPECT_EQ(top.files.size(), 2u);
    top.DestroyWindow();
}

class OpeningApp : public CWinApp {
public:
    // Only the path is recorded; the null result means no document was opened.
    CDocument* OpenDocumentFile(LPCTSTR path) override {
        opened.emplace_back(path);
        return nullptr;
    }
    std::vector<CString> opened;
};

TEST(DroppedFiles, AFrameOpensEachDroppedFileAsTheDocument) {
    platform::ui::TestDriver driver;
    OpeningApp app;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame"));
    frame->ShowWindow(SW_SHOW);
    frame->DragAcceptFiles();
    EXPECT_TRUE(driver.DropFiles(frame, {u"/tmp/one.pat2", u"/tmp/two.pat2"}));
    ASSERT_EQ(app.opened.size(), 2u);
    EXPECT_EQ(app.opened[1], CString(u"/tmp/two.pat2"));
    frame->DestroyWindow();
}

}  // namespace
