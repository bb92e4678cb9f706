// The device view's main page in a stand-in device view: what its buttons and keys send, the
// display's codes and icons, the two text groups, the current-session check and its picture.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/gannet/screens/Page_MainView.h"
#include "modules/kit/pages/PageButtons.h"
#include "platform/core/FileSystem.h"
#include "tests/modules/kit/pages/MainPageContract.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using gannet::CTernAutoData;
using gannet::CTernAutoSettings;
using gannet::Page_MainView;
using pages_test::PageHost;

}  // namespace

namespace pages_test {

// What the shared main page contract needs to know of Gannet: the page and data types, how to fill
// and identify a device, and how to switch its recording on. MainPageTest below runs on the same
// struct.
struct GannetMainPage {
    using Page = gannet::Page_MainView;
    using Data = gannet::CTernAutoData;
    static constexpr const char* kScope = nullptr;
    static constexpr bool kChecksCurrentSession = true;
    static constexpr COLORREF kValueColour = RGB(10, 80, 161);
    // A Cedar whose display shows the staircase and the lower bar.
    static void Fill(Data& data) {
        SetIdentity(data, {u"DUPONT-J", u"24700815", u"V2.14", u"INV-0042", 1234, 5});
        data.CurrentSettings().SetDeviceType(SOMNIVALE_CEDAR);
        // The blank after \x01 is needed: a hex escape swallows every hex digit that follows, so
        // without it the 12 would become part of the code. \x01 raises the staircase and \x04 the
        // lower bar.
        data.CurrentSettings().SetLCD(CString(u"\x01 12.0 cmH2O\x04"));
    }
    static void Prepare(Data& data) {
        Fill(data);
        // Recording is switched on, as the page otherwise answers the current-session button with
        // a message box and sends no command.
        SetRecording(data, true);
    }
    // Sets both conditions of the current-session check together; the test of that check sets them
    // one by one.
    static void SetRecording(Data& data, bool on) {
        data.CurrentSettings().SetOnline(on ? 1 : 0);
        data.CurrentSettings().SetComplianceActivated(on ? 1 : 0);
    }
    static CPoint Place(const modkit::MainPageButton& b, CSize face, const CRect& client, const CRect& groups) {
        return EqualSteps(b, face, client, groups);
    }
    // The identity is spread over two objects: the serial number and software version belong to
    // the data, the rest to its current settings. The inventory number is stored as the client
    // number.
    static void SetIdentity(Data& data, const Identity& identity) {
        CTernAutoSettings& s = data.CurrentSettings();
        s.SetPatientReference(identity.patientReference);
        s.SetClientNumber(identity.inventoryNumber);
        s.SetTimeCounterHour(identity.hours);
        s.SetTimeCounterMinute(identity.minutes);
        data.SetSerialNumber(identity.serialNumber);
        data.SetSoftwareVersion(identity.softwareVersion);
    }
    static std::vector<Shot<Data>> Shots() {
        // A single picture of the page; the empty function leaves the data as it is.
        return {{"gannet_main_page.png", [](Data&) {}}};
    }
    static void CheckPicture(const QImage&) {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, MainPageContract, ::testing::Types<GannetMainPage>);

}  // namespace pages_test

namespace {

// Adds the reading of group lines to the shared fixture, which supplies the page, its data, the
// host and the driver.
class MainPageTest : public pages_test::MainPageFixture<pages_test::GannetMainPage> {
protected:
    CString Line(const TextItemGroup& group, std::size_t i) const {
        // at() throws for a missing line, so a group that is too short fails the test and does not
        // read past the end.
        return group.GetTextItems().at(i).GetTextItemText();
    }
};

// The host records what it hears, which shows what the page forwards and in which form. Going back
// keeps its parameters and returns the host's answer, while the link message loses its parameters
// on the way.
TEST_F(MainPageTest, IsTheNamedChildAndPassesTheViewsMessagesOn) {
    EXPECT_EQ(m_page.GetDlgCtrlID(), 1031);
    EXPECT_EQ(m_page.GetWindowTextString(), CString(u"MainView"));
    EXPECT_EQ(m_page.GetParent(), &m_host);

    // For the device view a page's link message always means that the link is closed.
    EXPECT_EQ(m_page.SendMessage(UM_SET_PROTOCOL_THREAD, 77, 88), 0);
    // An unusual answer, so that the 2 returned by the page must have come from the host.
    m_host.goBackAnswer = 2;
    EXPECT_EQ(m_page.SendMessage(UM_GO_BACK, 5, 6), 2);
    // The 77 and 88 sent above must arrive as zeros, while 5 and 6 pass unchanged.
    const std::vector<pages_test::Heard> expected = {{UM_SET_PROTOCOL_THREAD, 0, 0}, {UM_GO_BACK, 5, 6}};
    EXPECT_EQ(m_host.heard, expected);
}

TEST_F(MainPageTest, EveryButtonSendsItsCommandToTheDeviceView) {
    // Without both flags the button 10035 would open a box and send nothing.
    m_data.CurrentSettings().SetOnline(1);
    m_data.CurrentSettings().SetComplianceActivated(1);
    // 10025 and 10026 are left out, since these two buttons exist but stay hidden.
    const UINT visible[] = {10010, 10032, 10033, 10034, 10035, 10036, 10169, 10170, 10171, 10172};
    for (UINT command : visible) {
        SCOPED_TRACE(command);
        MyButton* button = m_page.Button(command);
        // An ASSERT, because the next lines use the pointer.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowVisible());
        // Cleared for each button, so that exactly one message has to come from this click.
        m_host.heard.clear();
        m_driver.Click(button);
        // Lets pending messages reach the host before they are counted.
        m_driver.Pump();
        ASSERT_EQ(m_host.heard.size(), 1u);
        EXPECT_EQ(m_host.heard[0], (pages_test::Heard{WM_COMMAND, command, 0}));
    }
    // The print command and the keys' commands reach the page as commands too.
    m_host.heard.clear();
    // Sent straight to the page, as no button is clicked for them here; the page must pass them on
    // in the same order.
    for (UINT command : {10184u, 10185u, 13229u}) m_page.SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10184, 10185, 13229}));
}

// Framed from the program's pictures where they are, else from the module's own face; the same
// size and label either way, and a click sends the command alike.
TEST_F(MainPageTest, PageButtonsAreFramedFromTheProgramsPicturesElseFromTheModulesFace) {
    EXPECT_EQ(m_page.Button(10010)->GetWindowTextString(), CString(u"but_frame"));
    // A folder without pictures forces the fallback to the module's own face.
    QTemporaryDir empty;
    const struct {
        const char* name;
        CString folder;
        bool framed;
    } cases[] = {
        {"program folder", platform::ProgramFolder() + u"image/", true},
        {"no pictures", CString::FromUtf8(empty.path().toStdString() + "/"), false},
    };
    for (const auto& c : cases) {
        MyButton button;
        // 2448 selects the label "Settings" and 4321 is the command to send. The host is the
        // parent, so the command can be read back there.
        ASSERT_TRUE(modkit::CreatePageButton(button, &m_host, 2448, 4321, true, c.folder)) << c.name;
        // Comparing two truth values covers both cases: the frame's window text must be there with
        // the program's pictures and absent without them.
        EXPECT_EQ(button.GetWindowTextString() == CString(u"but_frame"), c.framed) << c.name;
        EXPECT_EQ(button.GetLabel(), CString(u"Settings")) << c.name;
        // No state may be left without a picture, whichever source was used.
        for (MyButton::State state : {MyButton::kUp, MyButton::kDown, MyButton::kHover, MyButton::kDisabled})
            EXPECT_TRUE(button.HasPicture(state)) << c.name << " " << state;
        EXPECT_EQ(modkit::PageButtonSize(button), CSize(160, 24)) << c.name;
        m_host.heard.clear();
        m_driver.Click(&button);
        m_driver.Pump();
        EXPECT_EQ(m_host.Commands(), std::vector<UINT>{4321}) << c.name;
        // Takes the window away while its object still exists, so the next case starts without
        // this button on the host.
        button.DestroyWindow();
    }
}

// The two hidden buttons keep their places in the right-hand column, so the serial button stands
// at the fifth step as if they were shown.
TEST_F(MainPageTest, RealTimeAndSamplingStayHiddenInTheirSlots) {
    MyButton* download = m_page.Button(10034);
    MyButton* current = m_page.Button(10035);
    MyButton* realTime = m_page.Button(10025);
    MyButton* sampling = m_page.Button(10026);
    MyButton* serial = m_page.Button(10170);
    EXPECT_FALSE(realTime->IsWindowVisible());
    EXPECT_FALSE(sampling->IsWindowVisible());
    CRect a, b, r, s, e;
    download->GetWindowRect(&a);
    current->GetWindowRect(&b);
    realTime->GetWindowRect(&r);
    sampling->GetWindowRect(&s);
    serial->GetWindowRect(&e);
    // One step of the column, measured between two neighbours that are visible.
    const int pitch = b.top - a.top;
    // Larger than a button's height, so neighbours do not overlap and the multiples below mean
    // something.
    ASSERT_GT(pitch, a.Height());
    EXPECT_EQ(r.top - a.top, 3 * pitch);
    EXPECT_EQ(s.top - a.top, 4 * pitch);
    EXPECT_EQ(e.top - a.top, 5 * pitch);
    CRect client;
    m_page.GetClientRect(&client);
    // Converted only now: the comparisons above need all rectangles in screen coordinates, the
    // ones below need client coordinates.
    m_page.ScreenToClient(&a);
    EXPECT_EQ(a.right, client.right);
    EXPECT_EQ(a.top, client.top + 20);

    // A zero size moves nothing.
    m_page.SendMessage(WM_SIZE, 0, 0);
    CRect after;
    download->GetWindowRect(&after);
    // Brought into the same coordinates as the rectangle kept from before, or the two could not be
    // equal.
    m_page.ScreenToClient(&after);
    EXPECT_EQ(after, a);
}

// The block is a grid of three columns and two rows that hangs from the bottom edge of the text
// groups, so it moves when the groups grow.
TEST_F(MainPageTest, BottomBlockSitsUnderTheTextGroups) {
    const CRect& groups = m_page.GroupsArea();
    // An empty area would mean that the groups were not laid out, and the positions below would
    // prove nothing.
    ASSERT_FALSE(groups.IsRectEmpty());
    const struct {
        UINT command;
        // Both count from 1, hence the - 1 in the formulas.
        int column, row;
    } places[] = {{10033, 1, 1}, {10169, 2, 1}, {10010, 3, 1}, {10171, 1, 2}, {10172, 2, 2}, {10032, 3, 2}};
    CRect settings;
    // The Settings button gives the step for the whole block.
    m_page.Button(10010)->GetClientRect(&settings);
    for (const auto& place : places) {
        SCOPED_TRACE(place.command);
        CRect r;
        m_page.Button(place.command)->GetWindowRect(&r);
        m_page.ScreenToClient(&r);
        // For a button of 160 by 24, column 3 starts at 10 + 2 * 164 = 338 and row 2 lies 4 + 28 =
        // 32 below the groups.
        EXPECT_EQ(r.left, 10 + (place.column - 1) * (settings.Width() + 4));
        EXPECT_EQ(r.top, groups.bottom + 4 + (place.row - 1) * (settings.Height() + 4));
    }
}

// No text of a group touches its frame: the title stays below the top line, the widest line's
// last glyph ("cmH2O") left of the right one.
TEST_F(MainPageTest, TheGroupsTextsKeepClearOfTheirFrames) {
    // Asks for a repaint, so that the picture shows the page's present state.
    m_page.Invalidate();
    const QImage image = m_driver.Grab(&m_page);
    for (const CRect& frame : {m_page.IdentityFrame(), m_page.SettingsFrame()}) {
        SCOPED_TRACE(testing::Message() << frame.left << "," << frame.top);
        ASSERT_FALSE(frame.IsRectEmpty());
        // Keeps the pixel reads below within the picture's width.
        ASSERT_LE(frame.right, image.width());
        // The background sample is taken in the lower left corner, just inside the frame lines.
        const QRgb inside = image.pixel(frame.left + 1, frame.bottom - 2);
        int touching = 0;
        // The row under the top line and the column left of the right line: only background.
        for (int x = frame.left + 1; x < frame.right - 1; ++x)
            if (image.pixel(x, frame.top + 1) != inside) ++touching;
        // A CRect's right and bottom are exclusive: the line itself is at right - 1, and right - 2
        // is the last column inside it. The corners are skipped.
        for (int y = frame.top + 1; y < frame.bottom - 1; ++y)
            if (image.pixel(frame.right - 2, y) != inside) ++touching;
        EXPECT_EQ(touching, 0);
        // The frame itself is drawn.
        EXPECT_EQ(QColor(image.pixel(frame.right - 1, frame.top + frame.Height() / 2)), QColor(Qt::black));
        // Proves that lines were painted at all; on an empty picture the search for touching text
        // would pass too.
        EXPECT_EQ(QColor(image.pixel(frame.left + frame.Width() / 2, frame.top)), QColor(Qt::black));
    }
    shots::Save(image, "gannet-main-page-groups.png");
}

// DecodeLCD is static, so this needs no page. Codes and asterisks turn into blanks, the ends are
// trimmed and inner blanks stay, as in "G*H" to "G H".
TEST(MainPageDisplay, CodesBecomeBlanksAndRaiseIcons) {
    // \x01 raises the staircase, \x03 the arrows, \x04 the lower bar, \x05 the upper and \x06
    // both, while \x02, \x07 and \x08 vanish without an icon. In the literals the blank before A
    // or B ends the hex escape, because these letters are hex digits too.
    struct Case {
        const char16_t* lcd;
        const char16_t* text;
        bool staircase, arrows, lower, upper, both;
    } cases[] = {
        {u"  12.0 cmH2O ", u"12.0 cmH2O", false, false, false, false, false},
        {u"\x01 A\x02", u"A", true, false, false, false, false},
        {u"\x03 B", u"B", false, true, false, false, false},
        {u"C\x04", u"C", false, false, true, false, false},
        {u"D\x05", u"D", false, false, false, true, false},
        {u"E\x06", u"E", false, false, false, false, true},
        {u"\x07*F\x08", u"F", false, false, false, false, false},
        {u"G*H", u"G H", false, false, false, false, false},
        // Only codes and blanks: no text, only the icons.
        {u"\x01\x03 \x06", u"", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.lcd).ToUtf8());
        const Page_MainView::LcdLine line = Page_MainView::DecodeLCD(c.lcd);
        EXPECT_EQ(line.text, CString(c.text));
        EXPECT_EQ(line.staircase, c.staircase);
        EXPECT_EQ(line.arrows, c.arrows);
        EXPECT_EQ(line.lowerBar, c.lower);
        EXPECT_EQ(line.upperBar, c.upper);
        EXPECT_EQ(line.bothBars, c.both);
    }
    EXPECT_EQ(Page_MainView::ModelName(2460), CString(u"Birch"));
    EXPECT_EQ(Page_MainView::ModelName(2470), CString(u"Cedar"));
    // A code that is neither of the two models gets a fixed text, not an empty one.
    EXPECT_EQ(Page_MainView::ModelName(2480), CString(u"UNKNOWN DEVICE"));
}

// The mode decides the lines: CPAP gives four, the automatic mode six, with the range and apnoea
// command in place of the prescribed pressure. The data is changed directly, so InitPage() has to
// run before the lines are read.
TEST_F(MainPageTest, SettingsGroupFollowsModeAndUnit) {
    CTernAutoSettings& s = m_data.CurrentSettings();
    s.SetModeOsprey(0, false);
    s.SetConsPressure(100);
    s.SetPatientPressure(90);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetComfortPressure(40);
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    m_page.InitPage();
    // The unit's text is taken from the record, so only the figures and the wording around it are
    // fixed here.
    CString unit;
    s.GetPressureUnitString(unit);
    // This reference is used again after the second InitPage(), so the page must refill the same
    // group object.
    const TextItemGroup& g = m_page.SettingsGroup();
    ASSERT_EQ(g.GetTextItems().size(), 4u);
    EXPECT_EQ(Line(g, 0), CString(u"Mode : CPAP"));
    // Stored 100 and 90 are 10.0 and 9.0 cmH2O, which show as 9.8 and 8.8 in hPa; the comfort
    // pressure of 40 becomes 3.9.
    EXPECT_EQ(Line(g, 1), u"Prescribed pressure : 9.8 " + unit + u"(8.8 " + unit + u")");
    EXPECT_EQ(Line(g, 2), CString(u"Ramp time : 15min[MAX : 30min]"));
    EXPECT_EQ(Line(g, 3), u"Comfort pressure : 3.9 " + unit);

    s.SetPressureUnit(PRESSURE_UNIT_CMH2O);
    // 0x04 alone is enough for the automatic mode; the flow limitation bit is not needed.
    s.SetModeOsprey(0x04, false);
    s.SetMinPressure(40);
    s.SetMaxPressure(150);
    s.SetPresMaxCmdPause(120);
    m_page.InitPage();
    // Read again because the unit has changed since the first half. In cmH2O the stored 40 is
    // shown unconverted as 4.0.
    s.GetPressureUnitString(unit);
    ASSERT_EQ(g.GetTextItems().size(), 6u);
    EXPECT_EQ(Line(g, 1), u"Min. pressure : 4.0 " + unit);
    EXPECT_EQ(Line(g, 2), u"Max. pressure : 15.0 " + unit);
    EXPECT_EQ(Line(g, 3), u"Max. pressure for command on Apnea : 12.0 " + unit);
    EXPECT_EQ(Line(g, 4), CString(u"Latency time : 15min[MAX : 30min]"));
}

// The page itself checks both flags before it sends the command; if one is missing, the user gets
// a box and the host hears nothing. The text tells a device that is offline from one whose
// compliance recording is not active.
TEST_F(MainPageTest, CurrentSessionIsSentOnlyForARecordingDevice) {
    const struct {
        int online, compliance;
        const char16_t* box;  // nullptr: the command is sent
    } cases[] = {
        {0, 1, u"The session recording has not started."},
        {1, 0, u"The session recording has not started.\r\nPlease Wait..."},
        {1, 1, nullptr},
    };
    for (const auto& c : cases) {
        // Labels the case with both flags as digits: 1, 10 or 11.
        SCOPED_TRACE(c.online * 10 + c.compliance);
        m_data.CurrentSettings().SetOnline(c.online);
        m_data.CurrentSettings().SetComplianceActivated(c.compliance);
        m_host.heard.clear();
        // Boxes and messages of the previous case would otherwise be counted again.
        m_driver.ClearBoxes();
        m_driver.Click(m_page.Button(10035));
        m_driver.Pump();
        if (c.box) {
            ASSERT_EQ(m_driver.Boxes().size(), 1u);
            EXPECT_EQ(m_driver.Boxes()[0].text, CString(c.box));
            EXPECT_TRUE(m_host.heard.empty());
        } else {
            // Both sides are checked: no box and exactly one command.
            EXPECT_TRUE(m_driver.Boxes().empty());
            EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10035});
        }
    }
}

// The keys are areas of the page's picture, not buttons, so the clicks go to the page at the
// centre of each key's rectangle.
TEST_F(MainPageTest, KeysOfThePhotographSendTheirCommands) {
    m_page.UpdateWindow();
    const CRect onOff = m_page.OnOffKeyRect();
    const CRect settings = m_page.SettingsKeyRect();
    ASSERT_EQ(onOff.Width(), 34);
    ASSERT_EQ(onOff.Height(), 25);
    // The settings key lies 58 to the left of the on/off key, which is 34 wide.
    ASSERT_EQ(onOff.left - settings.left, 58);
    m_driver.Click(&m_page, onOff.CenterPoint());
    m_driver.Click(&m_page, settings.CenterPoint());
    // A point 40 to the right of the on/off key hits neither key.
    m_driver.Click(&m_page, CPoint(onOff.right + 40, onOff.top));
    m_driver.Pump();
    // Exactly two commands, on/off first, which also shows that the third click sent nothing.
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10184, 10185}));
}

}  // namespace
