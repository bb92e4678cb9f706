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
#include "tests/modules/kit/pages/DevicePageSetContract.h"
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

namespace pages_test {

using DevicePageSets = ::testing::Types<gannet::DevicePageSet, modkit::DevicePageSet<pageset_test::SmallPageTypes>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Kit, DevicePageSetContract, DevicePageSets);

}  // namespace pages_test
