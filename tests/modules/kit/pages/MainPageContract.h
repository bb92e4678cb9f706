#pragma once
// The contracts of a device screen's main page on the kit's frame, for every module's main page
// (instantiated in each module's page tests): every button of the module's layout made, shown or
// kept hidden, in its place, and sending its command; the commands without a button and the keys
// of the photograph sent on; the page's link and back messages passed to the view; the
// current-session button guarded while the device does not record, where the module guards it;
// no layout at a zero size; the identity group; the display drawn with its icons.
//
// What a module gives:
//
//   struct MyMainPage {
//       using Page = ...;  // its Page_MainView: made from Data*, static PageLayout()
//       using Data = ...;
//       static constexpr const char* kScope = ...;  // the module's resource scope, or nullptr
//       static constexpr bool kChecksCurrentSession = ...;  // else 10035 goes on unchanged
//       static constexpr COLORREF kValueColour = ...;      // of the groups' lines
//       static void Prepare(Data&);  // a device of the module, recording
//       static void SetRecording(Data&, bool);
//       // Where a button stands (EqualSteps for the kit's default placement).
//       static CPoint Place(const modkit::MainPageButton&, CSize face, const CRect& client,
//                           const CRect& groups);
//       static void SetIdentity(Data&, const Identity&);
//       // The pictures grabbed, each after its preparation of the data; the display text raises
//       // a left and a right icon. Checks of the module's own on each picture.
//       static std::vector<Shot<Data>> Shots();
//       static void CheckPicture(const QImage&);
//   };

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace pages_test {

struct Identity {
    CString patientReference;
    CString serialNumber;
    CString softwareVersion;
    CString inventoryNumber;
    int hours;
    int minutes;
};

template <class Data>
struct Shot {
    const char* name;
    std::function<void(Data&)> prepare;
};

// The kit's default placement: a right column and a bottom block of equal steps.
inline CPoint EqualSteps(const modkit::MainPageButton& b, CSize face, const CRect& client, const CRect& groups) {
    if (b.place == modkit::MainPageButton::Place::RightColumn)
        return {client.right - face.cx, client.top + 20 + (b.slot - 1) * (face.cy + 5)};
    return {10 + (b.slot - 1) * (face.cx + 4), groups.bottom + 4 + (b.row - 1) * (face.cy + 4)};
}

// The Morvane pages' placement: the right column from the top, after 10034 one gap of 5, after
// 10035 none, after 10036 two, after 10025 none, after 10026 one; under the groups three
// columns, the second at the groups' left plus a button and 4, rows a button high.
inline CPoint MorvanePlace(const modkit::MainPageButton& b, CSize face, const CRect& client, const CRect& groups) {
    const int bw = face.cx;
    const int bh = face.cy;
    const struct {
        UINT command;
        int top;
    } column[] = {{10034, 20},
                  {10035, 20 + bh + 5},
                  {10036, 20 + 2 * bh + 5},
                  {10025, 20 + 3 * bh + 15},
                  {10026, 20 + 4 * bh + 15},
                  {10170, 20 + 5 * bh + 20}};
    for (const auto& c : column)
        if (c.command == b.command) return {client.right - bw, client.top + c.top};
    const int columnB = groups.left + bw + 4;
    const struct {
        UINT command;
        int x, y;
    } block[] = {{10033, 10, 0},
                 {10171, 10, bh},
                 {10169, columnB, 0},
                 {10172, columnB, bh},
                 {10010, columnB + bw + 4, 0},
                 {10032, columnB + bw + 4, bh}};
    for (const auto& c : block)
        if (c.command == b.command) return {c.x, groups.bottom + 4 + c.y};
    ADD_FAILURE() << "no place for " << b.command;
    return {};
}

// What the Morvane modules' main-page configurations share, over their data object: a recording
// device is on line with its compliance recording started, the identity in the current settings
// (the serial number in the data object), the buttons in the Morvane places.
template <class DataObject>
struct MorvaneMainPage {
    static void SetRecording(DataObject& data, bool on) {
        data.CurrentSettings().SetOnline(on ? 1 : 0);
        data.CurrentSettings().SetComplianceActivated(on ? 1 : 0);
    }
    static CPoint Place(const modkit::MainPageButton& b, CSize face, const CRect& client, const CRect& groups) {
        return MorvanePlace(b, face, client, groups);
    }
    static void SetIdentity(DataObject& data, const Identity& identity) {
        auto& s = data.CurrentSettings();
        s.SetPatientReference(identity.patientReference);
        s.SetClientNumber(identity.inventoryNumber);
        s.SetSoftVersion(identity.softwareVersion);
        s.SetTimeCounterHour(identity.hours);
        s.SetTimeCounterMinute(identity.minutes);
        data.SetSerialNumber(identity.serialNumber);
    }
};

// The display texts a layout's codes make, and the icons they raise.
struct DisplayCase {
    const char16_t* lcd;
    const char16_t* text;
    std::vector<bool> icons;
};
inline void ExpectDisplayCodes(const modkit::MainPageLayout& layout, const std::vector<DisplayCase>& cases) {
    for (const DisplayCase& c : cases) {
        const modkit::MainPageFrame::LcdLine line = modkit::MainPageFrame::DecodeLCD(c.lcd, layout);
        EXPECT_EQ(line.text, CString(c.text)) << CString(c.lcd).ToUtf8();
        EXPECT_EQ(line.icons, c.icons) << CString(c.lcd).ToUtf8();
    }
}
// The layout's icons: bitmap and side (true: right), in loading order.
inline void ExpectIcons(const modkit::MainPageLayout& layout, const std::vector<std::pair<UINT, bool>>& icons) {
    std::vector<std::pair<UINT, bool>> actual;
    for (const modkit::MainPageLayout::Icon& icon : layout.icons) actual.emplace_back(icon.bitmap, icon.right);
    EXPECT_EQ(actual, icons);
}

// A group's lines as texts.
inline std::vector<CString> GroupLines(const TextItemGroup& group) {
    std::vector<CString> out;
    for (const TextItem& item : group.GetTextItems()) out.push_back(item.GetTextItemText());
    return out;
}

// `lines` with each placeholder replaced by its text, in the order given.
inline std::vector<CString> Expand(const std::vector<CString>& lines,
                                   const std::vector<std::pair<const char16_t*, CString>>& replacements) {
    std::vector<CString> out;
    for (CString line : lines) {
        for (const auto& [from, to] : replacements) line.Replace(from, to);
        out.push_back(line);
    }
    return out;
}

// The module's main page in a stand-in device view, made from the module's prepared data; the
// module's own page tests derive from it too.
template <class Module>
class MainPageFixture : public ::testing::Test {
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

    const platform::ResourceScope m_scope{Module::kScope};
    platform::ui::TestDriver m_driver;
    typename Module::Data m_data;
    PageHost m_host;
    Page m_page{&m_data};
};

template <class Module>
class MainPageContract : public MainPageFixture<Module> {};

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
    ASSERT_GT(face.Width(), 0);
    for (const modkit::MainPageButton& b : layout.buttons) {
        SCOPED_TRACE(b.command);
        const CRect r = this->Place(b.command);
        EXPECT_EQ(r.Size(), face.Size());
        EXPECT_EQ(r.TopLeft(), TypeParam::Place(b, face.Size(), client, this->m_page.GroupsArea()));
        if (b.place == modkit::MainPageButton::Place::RightColumn) {
            EXPECT_EQ(r.right, client.right);
        }
    }
    // A zero width or height moves nothing.
    const CRect before = this->Place(layout.buttons.back().command);
    for (LPARAM size : {MAKELPARAM(0, 0), MAKELPARAM(0, 300), MAKELPARAM(300, 0)}) {
        this->m_page.SendMessage(WM_SIZE, 0, size);
        EXPECT_EQ(this->Place(layout.buttons.back().command), before);
    }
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

// Where the module guards it, the current session waits for a recording device; else the device
// view decides.
TYPED_TEST_P(MainPageContract, TheCurrentSessionWaitsForARecordingDevice) {
    TypeParam::SetRecording(this->m_data, false);
    this->m_driver.ClearBoxes();
    this->m_host.heard.clear();
    this->m_page.SendMessage(WM_COMMAND, 10035, 0);
    if (TypeParam::kChecksCurrentSession) {
        ASSERT_EQ(this->m_driver.Boxes().size(), 1u);
        EXPECT_EQ(this->m_driver.Boxes()[0].text.Find(u"The session recording has not started."), 0);
        EXPECT_TRUE(this->m_host.heard.empty());
    } else {
        EXPECT_TRUE(this->m_driver.Boxes().empty());
        EXPECT_EQ(this->m_host.Commands(), std::vector<UINT>{10035});
    }
}

TYPED_TEST_P(MainPageContract, TheIdentityGroupListsTheDevice) {
    const struct {
        Identity identity;
        std::vector<CString> lines;
    } cases[] = {
        {{u"DUPONT-J", u"24700815", u"V2.14", u"INV-0042", 1234, 5},
         // The version's label keeps its trailing blank.
         {u"Patient reference : DUPONT-J", u"Serial number : 24700815", u"Version  : V2.14",
          u"Inventory number : INV-0042", u"Hour counter : 01234h05min", u" "}},
        {{u"MARTIN-A", u"24900123", u"V1.08", u"INV-0077", 321, 7},
         {u"Patient reference : MARTIN-A", u"Serial number : 24900123", u"Version  : V1.08",
          u"Inventory number : INV-0077", u"Hour counter : 00321h07min", u" "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity.patientReference.ToUtf8());
        TypeParam::SetIdentity(this->m_data, c.identity);
        this->m_page.InitPage();
        EXPECT_EQ(GroupLines(this->m_page.IdentityGroup()), c.lines);
        EXPECT_EQ(this->m_page.IdentityGroup().GetTextItems()[0].GetTextItemColor(), TypeParam::kValueColour);
    }
}

// The photograph with its display, the display's left and right icons, the model name; each of
// the module's pictures grabbed.
TYPED_TEST_P(MainPageContract, DrawsTheDisplayWithItsIconsAndTheModelName) {
    const modkit::MainPageLayout layout = TypeParam::Page::PageLayout();
    const CRect& d = layout.display;
    for (const Shot<typename TypeParam::Data>& shot : TypeParam::Shots()) {
        SCOPED_TRACE(shot.name);
        shot.prepare(this->m_data);
        this->m_page.Invalidate();
        this->m_page.SendMessage(WM_COMMAND, 10028, 0);
        this->m_driver.Pump();
        const QImage image = this->m_driver.Grab(&this->m_page);
        ASSERT_FALSE(image.isNull());
        shots::Save(image, shot.name);
        // The display at photograph + its place: its colour away from the text and icons.
        const int lx = 10 + d.left;
        const int ly = 5 + d.top;
        EXPECT_EQ(image.pixelColor(lx + 2, ly + 2).rgb() & 0xFFFFFF, 0xA9C6A7u);
        bool left = false;
        bool right = false;
        for (int y = ly + 32; y < ly + 42; ++y)
            for (int x = 0; x < 8; ++x) {
                if ((image.pixelColor(lx + 4 + x, y).rgb() & 0xFFFFFF) == 0x606060u) left = true;
                if ((image.pixelColor(lx + d.Width() - 12 + x, y).rgb() & 0xFFFFFF) == 0x606060u) right = true;
            }
        EXPECT_TRUE(left);
        EXPECT_TRUE(right);
        TypeParam::CheckPicture(image);
    }
}

REGISTER_TYPED_TEST_SUITE_P(MainPageContract, EveryButtonIsMadeShownOrHiddenAndSendsItsCommand,
                            ButtonsStandInTheRightColumnAndTheBottomBlock, KeysOfThePhotographSendTheirCommands,
                            TheLinkAndBackMessagesReachTheView, TheCurrentSessionWaitsForARecordingDevice,
                            TheIdentityGroupListsTheDevice, DrawsTheDisplayWithItsIconsAndTheModelName);

}  // namespace pages_test
