#pragma once
// The contracts of a device view's page set, for every module's set (instantiated in the kit's
// tests over Gannet's pages and a probe configuration with the optional real-curve page, and in
// each further module's page tests): each page a visible child of the view under its name and
// id, moved, hidden and destroyed together; the pages that read the stream buffer attached and
// detached at once.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWnd.h"
#include "tests/support/TestDriver.h"

namespace pages_test {

class PageSetView : public CWnd {
public:
    bool Make() {
        return CreateEx(0, nullptr, u"device view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 915, 630), nullptr, 0);
    }
};

template <class Set>
class DevicePageSetContract : public ::testing::Test {
protected:
    DevicePageSetContract() { heron::RegisterStringTable(); }
    ~DevicePageSetContract() override {
        pages.Destroy();
        if (view.GetSafeHwnd()) view.DestroyWindow();
    }
    void Make() {
        ASSERT_TRUE(view.Make());
        pages.Create(&view, 1036);
    }
    // The pages by the ids they were created under, the optional one where the set has it.
    std::vector<std::pair<UINT, CWnd*>> Expected() const {
        std::vector<std::pair<UINT, CWnd*>> out = {{Set::kMainPageId, pages.MainPage()},
                                                   {Set::kRealTimePageId, pages.RealTimePage()},
                                                   {Set::kSamplingPageId, pages.SamplingPage()},
                                                   {Set::kSessionDisplayId, pages.SessionDisplay()}};
        if (Set::kHasRealCurvePage) out.push_back({Set::kRealCurvePageId, pages.RealCurvePage()});
        return out;
    }

    platform::ui::TestDriver driver;
    typename Set::Data data;
    Set pages{data, 0x15};
    PageSetView view;
};

TYPED_TEST_SUITE_P(DevicePageSetContract);

TYPED_TEST_P(DevicePageSetContract, EachPageAChildUnderItsIdMovedTogetherAndDestroyedTogether) {
    this->Make();
    for (auto [id, page] : this->Expected()) {
        ASSERT_NE(page, nullptr) << id;
        EXPECT_EQ(this->view.GetDlgItem(static_cast<int>(id)), page) << id;
        EXPECT_TRUE(page->IsWindowVisible()) << id;
    }
    EXPECT_EQ(this->pages.RealCurvePage() != nullptr, TypeParam::kHasRealCurvePage);
    EXPECT_EQ(this->pages.GetDisplayChannelMask(), 0x15);

    const CRect page(10, 20, 610, 420);
    this->pages.Move(page);
    CRect origin(0, 0, 0, 0);
    this->view.ClientToScreen(&origin);
    for (auto [id, window] : this->Expected()) {
        CRect at;
        window->GetWindowRect(&at);
        EXPECT_EQ(at.left - origin.left, page.left) << id;
        EXPECT_EQ(at.top - origin.top, page.top) << id;
        EXPECT_EQ(at.Width(), page.Width()) << id;
        EXPECT_EQ(at.Height(), page.Height()) << id;
    }

    this->pages.ShowAll(SW_HIDE);
    for (auto [id, window] : this->Expected()) EXPECT_FALSE(window->IsWindowVisible()) << id;

    this->pages.Destroy();
    EXPECT_EQ(this->pages.MainPage(), nullptr);
    EXPECT_EQ(this->pages.RealTimePage(), nullptr);
    EXPECT_EQ(this->pages.SamplingPage(), nullptr);
    EXPECT_EQ(this->pages.RealCurvePage(), nullptr);
    EXPECT_EQ(this->pages.SessionView(), nullptr);
    EXPECT_TRUE(this->driver.Beeps().empty());
}

TYPED_TEST_P(DevicePageSetContract, ThePagesThatReadTheStreamBufferAreAttachedAndDetachedAtOnce) {
    this->Make();
    std::vector<CWnd*> readers = {this->pages.RealTimePage(), this->pages.SamplingPage()};
    if (TypeParam::kHasRealCurvePage) readers.push_back(this->pages.RealCurvePage());
    CByteArray stream;
    for (CByteArray* attached : {&stream, static_cast<CByteArray*>(nullptr)}) {
        this->pages.SetStreamBuffer(attached);
        for (CWnd* w : readers) {
            auto* page = dynamic_cast<modkit::Page_BaseView*>(w);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->m_pStreamBuffer, attached) << w->GetDlgCtrlID();
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(DevicePageSetContract, EachPageAChildUnderItsIdMovedTogetherAndDestroyedTogether,
                            ThePagesThatReadTheStreamBufferAreAttachedAndDetachedAtOnce);

}  // namespace pages_test
