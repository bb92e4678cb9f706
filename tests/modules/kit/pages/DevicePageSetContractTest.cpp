// The contracts of a device view's page set, run for Gannet's pages and for a second, smaller
// configuration of probe pages that has the optional real-curve page: each page a visible child
// of the view under its name and id, moved, hidden and destroyed together; the pages that read
// the stream buffer attached and detached at once; a page that cannot be created only beeps, and
// the set goes on without it.

#include <gtest/gtest.h>

#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/device/DevicePageSet.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/kit/pages/DevicePageSetImpl.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "tests/support/TestDriver.h"

// Named, not anonymous: the set made for them below is an explicit instantiation.
namespace pageset_test {

// Probe pages: they count what the set asks of them; one made to fail its creation fails it.
bool g_failRealTime = false;

class ProbePage : public modkit::Page_BaseView {
public:
    explicit ProbePage(gannet::CTernAutoData* data) : Page_BaseView(data) {}
    void InitPage() override { ++refreshed; }
    int UpdateDisplay() override { return ++updated; }
    int refreshed = 0;
    int updated = 0;
};

class ProbeRealTime : public ProbePage {
public:
    using ProbePage::ProbePage;
    void ShowPage(int show) { ShowWindow(show); }
    int OnCreate(LPCREATESTRUCT cs) override { return g_failRealTime ? -1 : ProbePage::OnCreate(cs); }
};

class ProbeSampling : public ProbePage {
public:
    ProbeSampling(gannet::CTernAutoData* data, int mask) : ProbePage(data), m_Mask(mask) {}
    int GetDisplayChannels() const { return m_Mask; }
    bool m_bProcessing = false;
    bool m_bStreaming = false;

private:
    int m_Mask;
};

class ProbeSession : public CWnd {
public:
    static constexpr const char16_t* kClassName = nullptr;
    static constexpr const char16_t* kWindowName = u"WindowsSessionView";
    void SetLangID(LANGID language) { m_Language = language; }
    void PostNcDestroy() override { delete this; }
    gannet::CTernAutoData* m_pData = nullptr;
    LANGID m_Language = 0;
};

struct SmallPageTypes {
    using Data = gannet::CTernAutoData;
    using MainPage = ProbePage;
    using RealTimePage = ProbeRealTime;
    using SamplingPage = ProbeSampling;
    using SessionView = ProbeSession;
    using RealCurvePage = ProbePage;
};

}  // namespace pageset_test

template class modkit::DevicePageSet<pageset_test::SmallPageTypes>;

namespace {

using pageset_test::g_failRealTime;
using pageset_test::ProbeSession;
using GannetSet = gannet::DevicePageSet;
using SmallSet = modkit::DevicePageSet<pageset_test::SmallPageTypes>;

class View : public CWnd {
public:
    bool Make() {
        return CreateEx(0, nullptr, u"device view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 915, 630), nullptr, 0);
    }
};

template <class Set>
class DevicePageSetContract : public ::testing::Test {
protected:
    DevicePageSetContract() {
        heron::RegisterStringTable();
        g_failRealTime = false;
    }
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
    gannet::CTernAutoData data;
    Set pages{data, 0x15};
    View view;
};

using Sets = ::testing::Types<GannetSet, SmallSet>;
TYPED_TEST_SUITE(DevicePageSetContract, Sets);

TYPED_TEST(DevicePageSetContract, EachPageAChildUnderItsIdMovedTogetherAndDestroyedTogether) {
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

TYPED_TEST(DevicePageSetContract, ThePagesThatReadTheStreamBufferAreAttachedAndDetachedAtOnce) {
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

TEST(DevicePageSet, APageThatCannotBeCreatedOnlyBeepsAndTheOthersAreThere) {
    heron::RegisterStringTable();
    platform::ui::TestDriver driver;
    gannet::CTernAutoData data;
    View view;
    ASSERT_TRUE(view.Make());
    g_failRealTime = true;
    {
        SmallSet pages(data, 0);
        pages.Create(&view, 1036);
        EXPECT_EQ(pages.RealTimePage(), nullptr);
        EXPECT_NE(pages.MainPage(), nullptr);
        EXPECT_NE(pages.SamplingPage(), nullptr);
        EXPECT_NE(pages.RealCurvePage(), nullptr);
        ASSERT_NE(pages.SessionView(), nullptr);
        EXPECT_EQ(pages.SessionView()->m_pData, &data);
        EXPECT_EQ(pages.SessionView()->m_Language, 1036);
        EXPECT_EQ(driver.Beeps().size(), 1u);
        // What is missing is asked nothing.
        pages.ShowRealTimePage(SW_SHOW);
        pages.RefreshRealTimePage();
        pages.Move(CRect(0, 0, 100, 100));
        pages.Destroy();
    }
    g_failRealTime = false;
    view.DestroyWindow();
}

}  // namespace
