// The bilevel device screen's main page in a stand-in device view: what its buttons and keys
// send, where they stand, the display's codes and its five icons, the model names, the settings
// group of both models in both modes and both units, a hidden page left alone, and its pictures.

#include <gtest/gtest.h>

#include <QImage>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/Page_MainView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/MainPageContract.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using bilevel::CBilevelData;
using bilevel::CBILSettings;
using bilevel::Page_MainView;

}  // namespace

namespace pages_test {

struct BilevelMainPage : MorvaneMainPage<bilevel::CBilevelData> {
    using Page = bilevel::Page_MainView;
    using Data = bilevel::CBilevelData;
    static constexpr const char* kScope = "bilevel";
    // The device view decides what "Current Session" shows.
    static constexpr bool kChecksCurrentSession = false;
    static constexpr COLORREF kValueColour = RGB(10, 80, 161);
    // A device of `type` whose display shows icon A and icon C.
    static void Fill(Data& data, DeviceType type) {
        data.SetDeviceType(type);
        data.CurrentSettings().SetDeviceType(type);
        data.CurrentSettings().SetLCD(CString(u"\x01 IPAP 15.0\x04"));
        SetIdentity(data, {u"DUPONT-J", u"24300777", u"VER: B010400", u"INV-0042", 1842, 15});
    }
    static void Prepare(Data& data) {
        Fill(data, MORVANE_MAPLEST);
        SetRecording(data, true);
    }
    // Both models, the Maple in CPAP mode.
    static std::vector<Shot<Data>> Shots() {
        const auto shot = [](const char* name, DeviceType type, bool bilevelMode) {
            return Shot<Data>{name, [type, bilevelMode](Data& data) {
                                  Fill(data, type);
                                  data.CurrentSettings().SetBilevelMode(bilevelMode);
                              }};
        };
        return {shot("bilevel_main_page_2440.png", MORVANE_MAPLEST, true),
                shot("bilevel_main_page_2430_cpap.png", MORVANE_MAPLE, false)};
    }
    // The model name's plate colour behind its letters.
    static void CheckPicture(const QImage& image) {
        EXPECT_EQ(image.pixelColor(10 + 51, 5 + 299).rgb() & 0xFFFFFF, 0xDEDFE0u);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, MainPageContract, ::testing::Types<BilevelMainPage>);

}  // namespace pages_test

namespace {

class BilevelMainPageTest : public pages_test::MainPageFixture<pages_test::BilevelMainPage> {
protected:
    std::vector<CString> Lines(const TextItemGroup& group) const { return pages_test::GroupLines(group); }
};

TEST(BilevelMainPageDisplay, CodesBecomeBlanksAndRaiseTheirIcons) {
    const modkit::MainPageLayout layout = Page_MainView::PageLayout();
    // Icons in loading order: A and B (left), C, D, E (right, sharing one place).
    pages_test::ExpectIcons(layout, {{10489, false}, {6354, false}, {10490, true}, {10492, true}, {10491, true}});
    pages_test::ExpectDisplayCodes(layout, {
                                               {u"  10.5 cm ", u"10.5 cm", {false, false, false, false, false}},
                                               {u"\x01 A", u"A", {true, false, false, false, false}},
                                               {u"B\x02", u"B", {true, false, false, false, false}},
                                               {u"\x03\x07 C \x08", u"C", {false, true, false, false, false}},
                                               {u"D*E", u"D E", {false, false, false, false, false}},
                                               {u"\x05 F", u"F", {false, false, false, true, false}},
                                               // Every code at once: two icons at the left, three at the right.
                                               {u"\x01G\x03\x04H\x05\x06", u"G  H", {true, true, true, true, true}},
                                           });
}

TEST(BilevelMainPageDisplay, ModelNames) {
    heron::RegisterStringTable();
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {{2430, u"Morvane Maple"},
                 {2440, u"Morvane MapleST"},
                 {2480, u"UNKNOWN DEVICE"},
                 {2420, u"UNKNOWN DEVICE"},
                 {-1, u"UNKNOWN DEVICE"}};
    for (const auto& c : cases) EXPECT_EQ(Page_MainView::ModelName(c.code), CString(c.name)) << c.code;
}

TEST_F(BilevelMainPageTest, TheSettingsGroupFollowsTheModelTheModeAndTheUnit) {
    struct Case {
        const char* name;
        DeviceType model;
        bool bilevelMode;
        CPAP_PRESSURE_UNIT unit;
        std::vector<CString> lines;  // "#" stands for the unit text
    } cases[] = {
        {"MapleST bilevel",
         MORVANE_MAPLEST,
         true,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : Bilevel", u"EPAP : 5.0 #  IPAP : 15.0 #", u"Backup frequency : 12 bpm  ",
          u"I/E ratio : 1/1.5 (40%)  pressure rise time(rt) : 3",
          u"Inspiratory Sensitivity : 4 Expiratory Sensitivity : 2", u"Comfort pressure : 4.0 #",
          u"Ramp duration : 20min[MAX : 45min]"}},
        {"Maple bilevel",
         MORVANE_MAPLE,
         true,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : Bilevel", u"EPAP : 5.0 #  IPAP : 15.0 #", u"pressure rise time(rt) : 3",
          u"Inspiratory Sensitivity : 4 Expiratory Sensitivity : 2", u"Comfort pressure : 4.0 #",
          u"Ramp duration : 20min[MAX : 45min]"}},
        // 100 stored shows as 9.8 in hPa; the CPAP group as tall as the MapleST's.
        {"Maple CPAP hPa",
         MORVANE_MAPLE,
         false,
         PRESSURE_UNIT_HPA,
         {u"Mode : CPAP", u"Pressure level : 9.8 #(8.8 #)", u"Comfort pressure : 3.9 #",
          u"Ramp duration : 20min[MAX : 45min]", u"  ", u"  ", u"  "}},
        {"MapleST CPAP cmH2O",
         MORVANE_MAPLEST,
         false,
         PRESSURE_UNIT_CMH2O,
         {u"Mode : CPAP", u"Pressure level : 10.0 #(9.0 #)", u"Comfort pressure : 4.0 #",
          u"Ramp duration : 20min[MAX : 45min]", u"  ", u"  ", u"  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_data.SetDeviceType(c.model);
        CBILSettings& s = m_data.CurrentSettings();
        s.SetBilevelMode(c.bilevelMode);
        s.SetPressureUnit(c.unit);
        s.SetLowPressureSetting(50);
        s.SetHighPressureSetting(150);
        s.SetBackUpFrequency(125);
        s.SetIERatio(115);
        s.SetRiseTime(3);
        s.SetSensibiliteInspiBil(4);
        s.SetSensibiliteExpiBil(2);
        s.SetConsPressure(100);
        s.SetPatientPressure(90);
        s.SetComfortPressure(40);
        s.SetRampTime(20);
        s.SetMaxRampTime(45);
        m_page.InitPage();
        CString unit;
        s.GetPressureUnitString(unit);
        EXPECT_EQ(Lines(m_page.SettingsGroup()), pages_test::Expand(c.lines, {{u"#", unit}}));
    }
}

TEST_F(BilevelMainPageTest, AHiddenPageLeavesItsGroupsAsTheyWere) {
    m_page.ShowWindow(SW_HIDE);
    m_data.CurrentSettings().SetPatientReference(u"OTHER");
    EXPECT_EQ(m_page.UpdateDisplay(), 0);
    m_page.SendMessage(WM_COMMAND, 10028, 0);
    EXPECT_EQ(Lines(m_page.IdentityGroup())[0], CString(u"Patient reference : DUPONT-J"));
    m_page.ShowWindow(SW_SHOW);
    m_page.SendMessage(WM_COMMAND, 10028, 0);
    EXPECT_EQ(Lines(m_page.IdentityGroup())[0], CString(u"Patient reference : OTHER"));
}

// Whatever shows them, the next layout hides the real-time and sampling buttons again.
TEST_F(BilevelMainPageTest, ResizingHidesTheRealTimeAndSamplingButtonsAgain) {
    for (UINT command : {10025u, 10026u}) m_page.Button(command)->ShowWindow(SW_SHOW);
    m_page.MoveWindow(0, 0, 900, 620);
    for (UINT command : {10025u, 10026u}) EXPECT_FALSE(m_page.Button(command)->IsWindowVisible()) << command;
}

}  // namespace
