// The bilevel device screen's main page in a stand-in device view: what its buttons and keys
// send, the display's codes and icons, the two text groups for both models, both modes and both
// units, the current-session check and its pictures.

#include <gtest/gtest.h>

#include <QImage>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/Page_MainView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/MainPageContract.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using pages_test::PageHost;
using petrel::CTernBilData;
using petrel::CTernBilSettings;
using petrel::Page_MainView;

}  // namespace

namespace pages_test {

// Runs the bilevel main page in a host window that records the commands it receives, and checks
// buttons, drawn keys, display codes and text groups. PetrelMainPage tells the shared
// MainPageContract how to fill the data, place buttons and take pictures for this device; the
// fixture further down uses the same Fill. A test changes the data first and calls InitPage when
// the groups have to follow it. Sending the current-session command also depends on the online
// value in the settings, which Fill leaves alone.
struct PetrelMainPage {
    using Page = petrel::Page_MainView;
    using Data = petrel::CTernBilData;
    static constexpr const char* kScope = "petrel";
    static constexpr bool kChecksCurrentSession = true;
    static constexpr COLORREF kValueColour = RGB(10, 80, 161);
    // A device of `type` whose display shows the ramp and the lower block.
    static void Fill(Data& data, DeviceType type) {
        // The model is held both by the data and by its current settings, so both are set and
        // cannot disagree.
        data.SetDeviceType(type);
        data.CurrentSettings().SetDeviceType(type);
        // Code 1 raises the ramp icon and code 4 the lower block; both become blanks, which leaves
        // IPAP 12.0 as the text.
        data.CurrentSettings().SetLCD(CString(u"\x01 IPAP 12.0\x04"));
        SetIdentity(data, {u"MARTIN-A", u"24900123", u"V1.08", u"INV-0077", 321, 7});
    }
    static void Prepare(Data& data) {
        Fill(data, SOMNIVALE_MAPLEST);
        // Comes after Fill, which does not touch the online value.
        SetRecording(data, true);
    }
    static void SetRecording(Data& data, bool on) { data.CurrentSettings().SetOnline(on ? 1 : 0); }
    static CPoint Place(const modkit::MainPageButton& b, CSize face, const CRect& client, const CRect& groups) {
        return EqualSteps(b, face, client, groups);
    }
    // The identity is split: the serial number and the software version belong to the data, the
    // rest to its current settings, where the inventory number is stored as the client number.
    static void SetIdentity(Data& data, const Identity& identity) {
        CTernBilSettings& s = data.CurrentSettings();
        s.SetPatientReference(identity.patientReference);
        s.SetClientNumber(identity.inventoryNumber);
        s.SetTimeCounterHour(identity.hours);
        s.SetTimeCounterMinute(identity.minutes);
        data.SetSerialNumber(identity.serialNumber);
        data.SetSoftwareVersion(identity.softwareVersion);
    }
    // Both models and the CPAP variant.
    static std::vector<Shot<Data>> Shots() {
        const auto shot = [](const char* name, DeviceType type, bool bilevel) {
            // The inner lambda captures by value because it is called after Shots has returned.
            return Shot<Data>{name, [type, bilevel](Data& data) {
                                  Fill(data, type);
                                  // The flag value 0 selects CPAP, so the third picture is a
                                  // MapleST in CPAP mode.
                                  data.CurrentSettings().SetEnableDisableFlag(bilevel ? petrel::ENABLE_BILEVEL : 0);
                              }};
        };
        return {shot("petrel_main_page_2490.png", SOMNIVALE_MAPLEST, true),
                shot("petrel_main_page_2480.png", SOMNIVALE_MAPLE, true),
                shot("petrel_main_page_cpap.png", SOMNIVALE_MAPLEST, false)};
    }
    // The shared contract asks for this member; there is nothing further to check in this device's
    // pictures.
    static void CheckPicture(const QImage&) {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, MainPageContract, ::testing::Types<PetrelMainPage>);

}  // namespace pages_test

namespace {

class PetrelMainPageTest : public pages_test::MainPageFixture<pages_test::PetrelMainPage> {
protected:
    // Changes the data only; the page shows it after InitPage.
    void Fill(DeviceType type) { pages_test::PetrelMainPage::Fill(m_data, type); }
};

TEST_F(PetrelMainPageTest, EveryButtonAndKeySendsItsCommandToTheDeviceView) {
    // Button 10035 is among those clicked below and sends its command only while the device
    // records, so the online value must be 1.
    m_data.CurrentSettings().SetOnline(1);
    const UINT visible[] = {10010, 1266, 10032, 10033, 10034, 10035, 10036, 10169, 10170, 10171, 10172};
    for (UINT command : visible) {
        SCOPED_TRACE(command);
        MyButton* button = m_page.Button(command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowVisible());
        // Cleared before each click, so the comparison also proves that one click sends exactly
        // one message.
        m_host.heard.clear();
        m_driver.Click(button);
        m_driver.Pump();
        EXPECT_EQ(m_host.heard, (std::vector<pages_test::Heard>{{WM_COMMAND, command, 0}}));
    }
    // Made but kept hidden, in their places under the serial-port button.
    for (UINT command : {10025u, 10026u}) {
        ASSERT_NE(m_page.Button(command), nullptr);
        EXPECT_FALSE(m_page.Button(command)->IsWindowVisible());
    }
    m_host.heard.clear();
    // Sent straight to the page: it passes on the commands of the two hidden buttons, and 10184,
    // 10185 and 13229 as well.
    for (UINT command : {10025u, 10026u, 10184u, 10185u, 13229u}) m_page.SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10025, 10026, 10184, 10185, 13229}));

    // Carries out any pending painting before the drawn keys are clicked.
    m_page.UpdateWindow();
    m_host.heard.clear();
    m_driver.Click(&m_page, m_page.OnOffKeyRect().CenterPoint());
    m_driver.Click(&m_page, m_page.SettingsKeyRect().CenterPoint());
    // This third click lands 40 pixels to the right of the on/off key and must send nothing, so
    // only two commands are expected.
    m_driver.Click(&m_page, CPoint(m_page.OnOffKeyRect().right + 40, m_page.OnOffKeyRect().top));
    m_driver.Pump();
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10184, 10185}));
    EXPECT_EQ(m_page.OnOffKeyRect().Size(), CSize(34, 25));
    EXPECT_EQ(m_page.OnOffKeyRect().left - m_page.SettingsKeyRect().left, 58);
}

TEST_F(PetrelMainPageTest, RightColumnAndBottomBlockStandInTheirPlaces) {
    CRect face;
    // One button's size stands for all of them; the steps below are computed from it.
    m_page.Button(10010)->GetClientRect(&face);
    CRect client;
    m_page.GetClientRect(&client);
    const UINT column[] = {10034, 10035, 10036, 1266, 10170, 10025, 10026};
    for (std::size_t i = 0; i < std::size(column); ++i) {
        SCOPED_TRACE(column[i]);
        CRect r;
        m_page.Button(column[i])->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, for hidden buttons too, while the expected
        // places are relative to the page.
        m_page.ScreenToClient(&r);
        EXPECT_EQ(r.right, client.right);
        // With a face 40 high the tops are 20, 65, 110 and so on. The hidden 10025 and 10026 take
        // the last two places, so showing them would move nothing.
        EXPECT_EQ(r.top, client.top + 20 + static_cast<int>(i) * (face.Height() + 5));
    }
    const struct {
        UINT command;
        int column, row;
    } block[] = {{10033, 1, 1}, {10169, 2, 1}, {10010, 3, 1}, {10171, 1, 2}, {10172, 2, 2}, {10032, 3, 2}};
    for (const auto& b : block) {
        SCOPED_TRACE(b.command);
        CRect r;
        m_page.Button(b.command)->GetWindowRect(&r);
        m_page.ScreenToClient(&r);
        // Columns and rows count from 1: with a face 100 wide, column 3 starts at 10 + 2 * 104 =
        // 218.
        EXPECT_EQ(r.left, 10 + (b.column - 1) * (face.Width() + 4));
        EXPECT_EQ(r.top, m_page.GroupsArea().bottom + 4 + (b.row - 1) * (face.Height() + 4));
    }
}

TEST(PetrelMainPageDisplay, CodesBecomeBlanksAndRaiseIcons) {
    // Icons: ramp (left), then the lower, upper and both blocks (right, a later one over an
    // earlier one).
    struct Case {
        // A hex escape takes in all hex digits after it, so a letter from A to F needs a space
        // after a code: \x01A would be the single character 0x1A.
        const char16_t* lcd;
        const char16_t* text;
        std::vector<bool> icons;
    } cases[] = {
        {u"  EPAP 8.0 ", u"EPAP 8.0", {false, false, false, false}},
        {u"\x01 A\x02", u"A", {true, false, false, false}},
        // Code 3 is a blank without an icon.
        {u"\x03 B", u"B", {false, false, false, false}},
        {u"C\x04", u"C", {false, true, false, false}},
        {u"D\x05", u"D", {false, false, true, false}},
        {u"E\x06", u"E", {false, false, false, true}},
        {u"\x07*F\x08", u"F", {false, false, false, false}},
        {u"G*H", u"G H", {false, false, false, false}},
        // Only codes: no text, only the icons.
        {u"\x01\x02\x03\x04\x05\x06\x07\x08*", u"", {true, true, true, true}},
    };
    const modkit::MainPageLayout layout = Page_MainView::PageLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.lcd).ToUtf8());
        // Works on the string and the layout alone, so no page window is needed.
        const modkit::MainPageFrame::LcdLine line = modkit::MainPageFrame::DecodeLCD(c.lcd, layout);
        // Blanks at both ends are trimmed but inner ones stay: G*H becomes G H, while a line of
        // codes alone ends up empty.
        EXPECT_EQ(line.text, CString(c.text));
        EXPECT_EQ(line.icons, c.icons);
    }
    EXPECT_EQ(Page_MainView::ModelName(2480), CString(u"Maple"));
    EXPECT_EQ(Page_MainView::ModelName(2490), CString(u"MapleST"));
    // A number that is neither of the two models gets the fallback text.
    EXPECT_EQ(Page_MainView::ModelName(2470), CString(u"UNKNOWN DEVICE"));
    ASSERT_EQ(layout.icons.size(), 4u);
    EXPECT_EQ(layout.icons[0].bitmap, 10489u);
    EXPECT_EQ(layout.icons[1].bitmap, 10490u);
    // The bitmap numbers are not in the order of the icons: the upper block is 10492 and both
    // blocks together 10491.
    EXPECT_EQ(layout.icons[2].bitmap, 10492u);
    EXPECT_EQ(layout.icons[3].bitmap, 10491u);
}

// The settings group, line by line, for both models, both modes and both units.
TEST_F(PetrelMainPageTest, SettingsGroupFollowsModelModeAndUnit) {
    struct Case {
        const char* name;
        DeviceType type;
        bool bilevel;
        CPAP_PRESSURE_UNIT unit;
        // The number of lines depends on the case: seven for a bilevel MapleST, six for a bilevel
        // Maple, which has no backup frequency and shows no ratio. CPAP has four lines of text,
        // then three holding two spaces each, which count as lines.
        std::vector<CString> lines;  // "#" stands for the unit text
    } cases[] = {
        {"MapleST bilevel cmH2O",
         SOMNIVALE_MAPLEST,
         true,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : #MODE", u"EPAP : 8.0 #  IPAP : 14.0 #", u"Backup frequency : 12 bpm  ",
          u"I/E ratio : #IE  pressure rise time(rt) : 3", u"Inspiratory Sensitivity : 2 Expiratory Sensitivity : 4",
          u"Comfort pressure : 4.0 #", u"Ramp time : 15min[MAX : 30min]"}},
        {"Maple bilevel hPa",
         SOMNIVALE_MAPLE,
         true,
         PRESSURE_UNIT_HPA,
         {u"Mode : #MODE", u"EPAP : 7.8 #  IPAP : 13.7 #", u"pressure rise time(rt) : 3",
          u"Inspiratory Sensitivity : 2 Expiratory Sensitivity : 4", u"Comfort pressure : 3.9 #",
          u"Ramp time : 15min[MAX : 30min]"}},
        {"MapleST CPAP hPa",
         SOMNIVALE_MAPLEST,
         false,
         PRESSURE_UNIT_HPA,
         {u"Mode : #MODE", u"Prescribed pressure : 9.8 #(8.8 #)", u"Comfort pressure : 3.9 #",
          u"Ramp time : 15min[MAX : 30min]", u"  ", u"  ", u"  "}},
        {"Maple CPAP cmH2O",
         SOMNIVALE_MAPLE,
         false,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : #MODE", u"Prescribed pressure : 10.0 #(9.0 #)", u"Comfort pressure : 4.0 #",
          u"Ramp time : 15min[MAX : 30min]", u"  ", u"  ", u"  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.type);
        CTernBilSettings& s = m_data.CurrentSettings();
        s.SetEnableDisableFlag(c.bilevel ? petrel::ENABLE_BILEVEL : 0);
        s.SetPressureUnit(c.unit);
        // Bilevel and CPAP values are set in every case, so the page has to choose by mode.
        // Pressures are tenths of cmH2O: 80 shows as 8.0, or as 7.8 in hPa (8.0 * 0.98 = 7.84).
        s.SetLowPressureSetting(80);
        s.SetHighPressureSetting(140);
        // Tenths again, with the fraction dropped: 125 shows as 12 bpm.
        s.SetBackUpFrequency(125);
        s.SetIERatio(3);
        s.SetRiseTime(3);
        s.SetSensibiliteInspiBil(2);
        s.SetSensibiliteExpiBil(4);
        s.SetConsPressure(100);
        s.SetPatientPressure(90);
        s.SetComfortPressure(40);
        s.SetRampTime(15);
        s.SetMaxRampTime(30);
        // The groups are filled from the data here, so it must follow the setters.
        m_page.InitPage();
        CString unit, mode, ratio;
        // The unit, mode and ratio words are asked from the settings class, so the expected lines
        // hold only the page's own wording and numbers.
        s.GetPressureUnitString(unit);
        s.GetPilotModeString(mode);
        CTernBilSettings::GetIERatioString(3, ratio);
        EXPECT_EQ(pages_test::GroupLines(m_page.SettingsGroup()),
                  pages_test::Expand(c.lines, {{u"#MODE", mode}, {u"#IE", ratio}, {u"#", unit}}));
    }
}

TEST_F(PetrelMainPageTest, CurrentSessionIsSentOnlyWhileTheDeviceRecords) {
    // 2 is refused just like 0, so only the exact value 1 counts as recording and a test for
    // non-zero would not do.
    for (int online : {0, 2, 1}) {
        SCOPED_TRACE(online);
        m_data.CurrentSettings().SetOnline(online);
        m_host.heard.clear();
        // Boxes and heard commands are cleared in each round, so the box of a refused round is not
        // counted in the next.
        m_driver.ClearBoxes();
        m_driver.Click(m_page.Button(10035));
        m_driver.Pump();
        if (online != 1) {
            ASSERT_EQ(m_driver.Boxes().size(), 1u);
            EXPECT_EQ(m_driver.Boxes()[0].text, CString(u"The session recording has not started."));
            // A refused click ends in the message box; the device view hears nothing of it.
            EXPECT_TRUE(m_host.heard.empty());
        } else {
            EXPECT_TRUE(m_driver.Boxes().empty());
            EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10035});
        }
    }
}

}  // namespace
