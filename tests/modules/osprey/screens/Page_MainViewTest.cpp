// The Osprey device screen's main page in a stand-in device view: what its buttons and keys send,
// where they stand, the display's codes and icons, the model names, the two text groups for both
// modes and both units, a hidden page left alone, and its pictures for both models.

#include <gtest/gtest.h>

#include <QImage>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/Page_MainView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/MainPageContract.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using osprey::COspreyData;
using osprey::COspreySettings;
using osprey::Page_MainView;
using pages_test::Heard;
using pages_test::PageHost;

}  // namespace

namespace pages_test {

// Describes this module's page to the shared main page contract and serves as the base data for
// the fixture below, so a change here affects both. Prepare gives the contract a recording Cedar,
// Shots lists the pictures with the data behind each, and CheckPicture probes one pixel of the
// result.
struct OspreyMainPage : MorvaneMainPage<osprey::COspreyData> {
    using Page = osprey::Page_MainView;
    using Data = osprey::COspreyData;
    static constexpr const char* kScope = "osprey";
    // An idle device has no session to show: the page says so, as the Tern auto-CPAP page does.
    static constexpr bool kChecksCurrentSession = true;
    static constexpr COLORREF kValueColour = RGB(10, 79, 161);
    // A device of `type` whose display shows icon A and icon C.
    static void Fill(Data& data, DeviceType type) {
        data.SetDeviceType(type);
        // The type is held both by the data and by its current settings, so both are set to keep
        // them in agreement.
        data.CurrentSettings().SetDeviceType(type);
        // Code 1 raises icon A and code 4 icon C. The blank after \x01 is needed: a hex escape
        // takes in every hex digit that follows, so "\x0112" would be read as a single character.
        data.CurrentSettings().SetLCD(CString(u"\x01 12.0 cm\x04"));
        // The patient reference set here is the one the hidden page test expects to find
        // unchanged.
        SetIdentity(data, {u"DUPONT-J", u"24200777", u"V2.13", u"INV-0042", 1234, 5});
    }
    static void Prepare(Data& data) {
        Fill(data, MORVANE_CEDAR);
        SetRecording(data, true);
    }
    // Both models.
    static std::vector<Shot<Data>> Shots() {
        // The inner lambda copies type and mode, because it is called after Shots has returned.
        const auto shot = [](const char* name, DeviceType type, int mode) {
            return Shot<Data>{name, [type, mode](Data& data) {
                                  Fill(data, type);
                                  data.CurrentSettings().SetModeOsprey(mode);
                              }};
        };
        // The Cedar is pictured with an auto flag set, the Birch at 0, which is fixed pressure.
        return {shot("osprey_main_page_2420.png", MORVANE_CEDAR, osprey::MODE_MASK),
                shot("osprey_main_page_2410.png", MORVANE_BIRCH, 0)};
    }
    // The model name's plate colour behind its letters.
    static void CheckPicture(const QImage& image) {
        // The page's picture starts at (10, 5), the same offset the key rectangles carry. The mask
        // drops the alpha byte, which QRgb keeps above the colour.
        EXPECT_EQ(image.pixelColor(10 + 51, 5 + 299).rgb() & 0xFFFFFF, 0xDEDFE0u);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, MainPageContract, ::testing::Types<OspreyMainPage>);

}  // namespace pages_test

namespace {

class OspreyMainPageTest : public pages_test::MainPageFixture<pages_test::OspreyMainPage> {
protected:
    std::vector<CString> Lines(const TextItemGroup& group) const { return pages_test::GroupLines(group); }
};

TEST_F(OspreyMainPageTest, EveryButtonKeyAndCommandGoesToTheDeviceViewUnchanged) {
    const UINT visible[] = {10010, 10032, 10033, 10034, 10035, 10036, 10169, 10170, 10171, 10172};
    for (UINT command : visible) {
        SCOPED_TRACE(command);
        MyButton* button = m_page.Button(command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowVisible());
        // Cleared before each click, so the comparison below also fails if a button sends its
        // command twice or sends something else as well.
        m_host.heard.clear();
        m_driver.Click(button);
        m_driver.Pump();
        EXPECT_EQ(m_host.heard, (std::vector<Heard>{{WM_COMMAND, command, 0}}));
    }
    EXPECT_TRUE(m_driver.Boxes().empty());
    // These two buttons exist but are hidden and cannot be clicked, so their commands are sent
    // straight to the page below.
    for (UINT command : {10025u, 10026u}) {
        ASSERT_NE(m_page.Button(command), nullptr);
        EXPECT_FALSE(m_page.Button(command)->IsWindowVisible());
    }
    m_host.heard.clear();
    for (UINT command : {10025u, 10026u, 10184u, 10185u, 13229u}) m_page.SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10025, 10026, 10184, 10185, 13229}));

    m_page.UpdateWindow();
    m_host.heard.clear();
    const CRect onOff = m_page.OnOffKeyRect();
    const CRect settings = m_page.SettingsKeyRect();
    // Both keys are 34 by 20 pixels, given in picture coordinates plus the picture's origin.
    EXPECT_EQ(onOff, CRect(10 + 200, 5 + 271, 10 + 234, 5 + 291));
    EXPECT_EQ(settings, CRect(10 + 142, 5 + 271, 10 + 176, 5 + 291));
    m_driver.Click(&m_page, onOff.CenterPoint());
    m_driver.Click(&m_page, settings.CenterPoint());
    // Between the keys and on the picture elsewhere: nothing.
    m_driver.Click(&m_page, CPoint(settings.right + 10, settings.top + 5));
    m_driver.Click(&m_page, CPoint(60, 60));
    m_driver.Pump();
    // The click at settings.right + 10 lands on x = 196, between the settings key ending at 186
    // and the on/off key starting at 210. Only the two key clicks may be heard, on/off first.
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10184, 10185}));
}

TEST(OspreyMainPageDisplay, CodesBecomeBlanksAndRaiseTheirIcons) {
    // Icons in loading order: A (left), the spare one, C, D, E (right, sharing one place).
    struct Case {
        const char16_t* lcd;
        const char16_t* text;
        std::vector<bool> icons;
    } cases[] = {
        {u"  10.5 cm ", u"10.5 cm", {false, false, false, false, false}},
        {u"\x01 A", u"A", {true, false, false, false, false}},
        {u"B\x02", u"B", {true, false, false, false, false}},
        {u"\x03\x07 C \x08", u"C", {false, false, false, false, false}},
        {u"D*E", u"D E", {false, false, false, false, false}},
        {u"\x05 F", u"F", {false, false, false, true, false}},
        // 1, 4 and 6: A on the left, C and E on top of each other on the right.
        {u"\x01G\x04H\x06", u"G H", {true, false, true, false, true}},
    };
    const modkit::MainPageLayout layout = Page_MainView::PageLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.lcd).ToUtf8());
        const modkit::MainPageFrame::LcdLine line = modkit::MainPageFrame::DecodeLCD(c.lcd, layout);
        EXPECT_EQ(line.text, CString(c.text));
        EXPECT_EQ(line.icons, c.icons);
    }
    // An ASSERT, because the loop below indexes the icons up to 4.
    ASSERT_EQ(layout.icons.size(), 5u);
    // In the order of the icon list, not of the ids: D is 10492 and E is 10491.
    const UINT bitmaps[] = {10489, 6354, 10490, 10492, 10491};
    const bool right[] = {false, false, true, true, true};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.icons[i].bitmap, bitmaps[i]);
        EXPECT_EQ(layout.icons[i].right, right[i]);
    }
}

TEST(OspreyMainPageDisplay, ModelNames) {
    // A plain TEST has no fixture to set this up, so the string table is registered here.
    heron::RegisterStringTable();
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {{2410, u"Morvane Birch"},
                 {2420, u"Morvane Cedar"},
                 {2400, u"UNKNOWN DEVICE"},
                 {2470, u"UNKNOWN DEVICE"},
                 {-1, u"UNKNOWN DEVICE"}};
    for (const auto& c : cases) EXPECT_EQ(Page_MainView::ModelName(c.code), CString(c.name)) << c.code;
}

TEST_F(OspreyMainPageTest, TheSettingsGroupFollowsTheModeAndTheUnit) {
    // Pressures are stored in tenths of cmH2O and scaled by 0.980665 for hPa: 150 shows as 14.7,
    // 120 as 11.8 and 40 as 3.9. A fixed pressure is followed by the patient pressure in brackets,
    // 90 giving 9.0 or 8.8.
    struct Case {
        const char* name;
        int mode;
        CPAP_PRESSURE_UNIT unit;
        std::vector<CString> lines;  // "#" stands for the unit text
    } cases[] = {
        {"auto cmH2O",
         osprey::MODE_APNEA | osprey::MODE_HYPOPNEA,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : #MODE", u"Min. pressure : 5.0 #", u"Max. pressure : 15.0 #",
          u"Max. pressure for command on Apnea : 12.0 #", u"Latency time : 20min[MAX : 45min]",
          u"Comfort pressure : 4.0 #"}},
        {"auto hPa",
         osprey::MODE_FLOW_LIMITATION,
         PRESSURE_UNIT_HPA,
         {u"Mode : #MODE", u"Min. pressure : 4.9 #", u"Max. pressure : 14.7 #",
          u"Max. pressure for command on Apnea : 11.8 #", u"Latency time : 20min[MAX : 45min]",
          u"Comfort pressure : 3.9 #"}},
        // 100 stored shows as 9.8 in hPa.
        {"fixed hPa",
         0,
         PRESSURE_UNIT_HPA,
         {u"Mode : #MODE", u"Prescribed pressure : 9.8 #(8.8 #)", u"Ramp time : 20min[MAX : 45min]",
          u"Comfort pressure : 3.9 #"}},
        {"fixed cmH2O",
         0,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : #MODE", u"Prescribed pressure : 10.0 #(9.0 #)", u"Ramp time : 20min[MAX : 45min]",
          u"Comfort pressure : 4.0 #"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference into the page's own data, so these writes are what InitPage shows. All
        // values are set for each case, even the auto limits that a fixed mode must leave out of
        // its lines.
        COspreySettings& s = m_data.CurrentSettings();
        s.SetModeOsprey(c.mode);
        s.SetPressureUnit(c.unit);
        s.SetMinPressure(50);
        s.SetMaxPressure(150);
        s.SetPresMaxCmdPause(120);
        s.SetConsPressure(100);
        s.SetPatientPressure(90);
        s.SetComfortPressure(40);
        s.SetRampTime(20);
        s.SetMaxRampTime(45);
        m_page.InitPage();
        CString unit, mode;
        s.GetPressureUnitString(unit);
        s.GetPilotModeString(mode);
        // Unit and mode texts come from the settings, so their wording is not fixed here. "#MODE"
        // is listed ahead of "#", which is also its first character and would otherwise match
        // inside it.
        EXPECT_EQ(Lines(m_page.SettingsGroup()), pages_test::Expand(c.lines, {{u"#MODE", mode}, {u"#", unit}}));
    }
}

TEST_F(OspreyMainPageTest, AHiddenPageLeavesItsGroupsAsTheyWere) {
    m_page.ShowWindow(SW_HIDE);
    m_data.CurrentSettings().SetPatientReference(u"OTHER");
    // The same refresh command is sent again once the page is visible; only then may the new
    // reference appear.
    m_page.SendMessage(WM_COMMAND, 10028, 0);
    EXPECT_EQ(Lines(m_page.IdentityGroup())[0], CString(u"Patient reference : DUPONT-J"));
    m_page.ShowWindow(SW_SHOW);
    m_page.SendMessage(WM_COMMAND, 10028, 0);
    EXPECT_EQ(Lines(m_page.IdentityGroup())[0], CString(u"Patient reference : OTHER"));
}

}  // namespace
