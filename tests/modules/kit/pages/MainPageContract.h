#pragma once
// The contracts of a device screen's main page on the kit's frame, for every module's main page
// (instantiated in each module's page tests): every button of the module's layout made, shown or
// kept hidden, in its place, and sending its command; the commands without a button and the keys
// of the photograph sent on; the page's link and back messages passed to the view; the
// current-session button guarded while the device does not record; no layout at a zero size.
//
// What a module gives:
//
//   struct MyMainPage {
//       using Page = ...;  // its Page_MainView: made from Data*, static PageLayout()
//       using Data = ...;
//       static void Prepare(Data&);  // a device of the module, recording
//       static void SetRecording(Data&, bool);
//   };

#include <gtest/gtest.h>

#include <vector>

#include "heron/resources/ProgramResources.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/TestDriver.h"

namespace pages_test {

template <class Module>
class MainPageContract : public ::testing::Test {
protected:
    using Page = typename Module::Page;

    void SetUp() override {
        heron::RegisterStringTable();
        Module::Prepare(m_data);
        ASSERT_TRUE(m_host.Make());
        ASSERT_TRUE(m_page.Create(nullptr, u"MainView", WS_CHILD | WS_VISIBLE, CRect(), &m_host, 1031));
        m_page.MoveWindow(0, 0, 915, 630);
        m_page.InitPage();
        m_page.UpdateWindow();
        m_driver.Pump();
    }
    CRect Place(UINT command) {
        CRect r;
        m_page.Button(command)->GetWindowRect(&r);
        m_page.ScreenToClient(&r);
        return r;
    }

    platform::ui::TestDriver m_driver;
    typename Module::Data m_data;
    PageHost m_host;
    Page m_page{&m_data};
};

TYPED_TEST_SUITE_P(MainPageContract);

TYPED_TEST_P(MainPageContract, EveryButtonIsMadeShownOrHiddenAndSendsItsCommand) {
    const modkit::MainPageLayout layout = TypeParam::Page::PageLayout();
    for (const modkit::MainPageButton& b : layout.buttons) {
        SCOPED_TRACE(b.command);
        MyButton* button = this->m_page.Button(b.command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetSafeHwnd());
        EXPECT_EQ(button->IsWindowVisible() == TRUE, b.visible);
        this->m_host.heard.clear();
        if (b.visible) {
            this->m_driver.Click(button);
            this->m_driver.Pump();
        } else {
            this->m_page.SendMessage(WM_COMMAND, b.command, 0);
        }
        EXPECT_EQ(this->m_host.heard, (std::vector<Heard>{{WM_COMMAND, b.command, 0}}));
    }
    this->m_host.heard.clear();
    for (UINT command : layout.forwarded) this->m_page.SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(this->m_host.Commands(), layout.forwarded);
}

TYPED_TEST_P(MainPageContract, ButtonsStandInTheRightColumnAndTheBottomBlock) {
    const modkit::MainPageLayout layout = TypeParam::Page::PageLayout();
    CRect face;
    this->m_page.Button(layout.buttons.front().command)->GetClientRect(&face);
    CRect client;
    this->m_page.GetClientRect(&client);
    for (const modkit::MainPageButton& b : layout.buttons) {
        SCOPED_TRACE(b.command);
        const CRect r = this->Place(b.command);
        EXPECT_EQ(r.Size(), face.Size());
        if (b.place == modkit::MainPageButton::Place::RightColumn) {
            EXPECT_EQ(r.right, client.right);
            EXPECT_EQ(r.top, client.top + 20 + (b.slot - 1) * (face.Height() + 5));
        } else {
            EXPECT_EQ(r.left, 10 + (b.slot - 1) * (face.Width() + 4));
            EXPECT_EQ(r.top, this->m_page.GroupsArea().bottom + 4 + (b.row - 1) * (face.Height() + 4));
        }
    }
    // A zero size moves nothing.
    const CRect before = this->Place(layout.buttons.front().command);
    this->m_page.SendMessage(WM_SIZE, 0, 0);
    EXPECT_EQ(this->Place(layout.buttons.front().command), before);
}

TYPED_TEST_P(MainPageContract, KeysOfThePhotographSendTheirCommands) {
    const modkit::MainPageLayout layout = TypeParam::Page::PageLayout();
    std::vector<UINT> expected;
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
        const CRect key = this->m_page.KeyRect(k);
        EXPECT_EQ(key.Size(), layout.keys[k].rect.Size());
        this->m_driver.Click(&this->m_page, key.CenterPoint());
        expected.push_back(layout.keys[k].command);
    }
    this->m_driver.Click(&this->m_page, CPoint(5, 5));
    this->m_driver.Pump();
    EXPECT_EQ(this->m_host.Commands(), expected);
}

TYPED_TEST_P(MainPageContract, TheLinkAndBackMessagesReachTheView) {
    EXPECT_EQ(this->m_page.GetDlgCtrlID(), 1031);
    this->m_host.goBackAnswer = 2;
    EXPECT_EQ(this->m_page.SendMessage(UM_SET_PROTOCOL_THREAD, 77, 88), 0);
    EXPECT_EQ(this->m_page.SendMessage(UM_GO_BACK, 5, 6), 2);
    EXPECT_EQ(this->m_host.heard, (std::vector<Heard>{{UM_SET_PROTOCOL_THREAD, 0, 0}, {UM_GO_BACK, 5, 6}}));
}

TYPED_TEST_P(MainPageContract, TheCurrentSessionWaitsForARecordingDevice) {
    TypeParam::SetRecording(this->m_data, false);
    this->m_driver.ClearBoxes();
    this->m_host.heard.clear();
    this->m_page.SendMessage(WM_COMMAND, 10035, 0);
    ASSERT_EQ(this->m_driver.Boxes().size(), 1u);
    EXPECT_EQ(this->m_driver.Boxes()[0].text.Find(u"The session recording has not started."), 0);
    EXPECT_TRUE(this->m_host.heard.empty());
}

REGISTER_TYPED_TEST_SUITE_P(MainPageContract, EveryButtonIsMadeShownOrHiddenAndSendsItsCommand,
                            ButtonsStandInTheRightColumnAndTheBottomBlock, KeysOfThePhotographSendTheirCommands,
                            TheLinkAndBackMessagesReachTheView, TheCurrentSessionWaitsForARecordingDevice);

}  // namespace pages_test
