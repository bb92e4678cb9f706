// The advanced auto-CPAP parameters: the bars' ranges, labels and thumb step, the square-root
// scale of the normal limit, the algorithm options with the Pause rule, and Default changing
// nothing before OK.

#include "modules/gannet/screens/CDlgAdvancedSettings.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using gannet::CDlgAdvancedSettings;
using gannet::CTernAutoSettings;

// Control ids in the dialog. Each bar is paired with the label that spells out its value.
constexpr int kSensInspiBar = 10148;
constexpr int kSensInspiLabel = 10121;
constexpr int kMaskBar = 10139;
constexpr int kMaskLabel = 10140;
constexpr int kTpsPauseBar = 10076;
constexpr int kTpsPauseLabel = 10060;
constexpr int kNormalBar = 10096;
constexpr int kNormalLabel = 10097;

// A record with known bar values in which only the mode varies. 125 is in tenths and 20 is a
// stored limit, so both differ from what the dialog shows: 12 and 45.
CTernAutoSettings AutoRecord(int mode) {
    CTernAutoSettings s(SOMNIVALE_CEDAR);
    s.SetModeOsprey(mode, false);
    s.SetSensibiliteInspi(3);
    s.SetMaskPressureLimit(125);
    s.SetNormalLimit(20);
    s.SetTpsPause(10);
    return s;
}

class AdvancedSettings : public ScreensTest {
protected:
    // Runs the dialog on `settings`; `script` acts on it, then `end` closes it.
    INT_PTR Run(CDlgAdvancedSettings& dlg, const std::function<void(CDialog&)>& script, int end) {
        // Registered before DoModal because that call does not return until the dialog closes. The
        // script and the closing click therefore run from inside it, and the captured references
        // stay valid throughout.
        driver.OnNextDialog([&, end](CDialog& d) {
            script(d);
            driver.ClickDlgItem(&d, end);
        });
        return dlg.DoModal();
    }
};

// The values agree with position = 10 * sqrt(limit), rounded: a limit of 20 gives 44.7, shown as
// 45, and 50 gives 70.7, shown as 71.
TEST(AdvancedSettingsScale, NormalLimitIsShownOnASquareRootScale) {
    const struct {
        int limit;
        int position;
    } shown[] = {{20, 45}, {50, 71}, {100, 100}, {0, 0}};
    for (const auto& c : shown) EXPECT_EQ(CDlgAdvancedSettings::NormalLimitToPosition(c.limit), c.position) << c.limit;
    // The way back agrees with position * position / 100, rounded: 45 gives 20.25, stored as 20,
    // and 46 gives 21.16, stored as 21. Limits 20, 50 and 100 survive the round trip unchanged.
    const struct {
        int position;
        int limit;
    } stored[] = {{45, 20}, {71, 50}, {100, 100}, {46, 21}};
    for (const auto& c : stored)
        EXPECT_EQ(CDlgAdvancedSettings::PositionToNormalLimit(c.position), c.limit) << c.position;
}

TEST_F(AdvancedSettings, BarsShowTheirLabelsAndDragOnTheThumbStep) {
    CDlgAdvancedSettings dlg;
    dlg.m_Settings = AutoRecord(0x24);
    // The unit appears in the mask label's text, so it is fixed before the dialog opens.
    dlg.m_Settings.SetPressureUnit(PRESSURE_UNIT_HPA);
    const INT_PTR result = Run(
        dlg,
        [&](CDialog& d) {
            EXPECT_EQ(ItemText(d, kSensInspiLabel), u"Sensibilité Inspi:3");
            EXPECT_EQ(ItemText(d, kMaskLabel), u"Mask Pres. Limit(hPa):12") << "tenths shown in whole units";
            EXPECT_EQ(ItemText(d, kTpsPauseLabel), u"Time Apnea(s):10");
            EXPECT_EQ(ItemText(d, kNormalLabel), u"Normal Limit:45");
            EXPECT_EQ(ItemText(d, 10056), u"Inc.Apnea(1/10hPa):20");
            EXPECT_EQ(Bar(d, kMaskBar).GetScrollLimit(), 200);
            // Taken before any scrolling, so the picture shows the record as loaded.
            driver.GrabToPng(&d, ShotPath("gannet-advanced-settings"));
            // Dragged with the default step of 10: 0 or 10 only; the arrows give every value.
            Scroll(d, kSensInspiBar, SB_THUMBTRACK, 7);
            // A drag to 7 falls back to 0, the multiple of the thumb step below it.
            EXPECT_EQ(Bar(d, kSensInspiBar).GetScrollPos(), 0);
            Scroll(d, kSensInspiBar, SB_THUMBTRACK, 10);
            EXPECT_EQ(Bar(d, kSensInspiBar).GetScrollPos(), 10);
            // One arrow step moves this bar by 1, from 10 to 9, a value that dragging cannot
            // reach.
            Scroll(d, kSensInspiBar, SB_LINELEFT);
            EXPECT_EQ(ItemText(d, kSensInspiLabel), u"Sensibilité Inspi:9");
            // The next three scrolls send one bar to its lower end, one to its upper end and one a
            // single arrow step up. Their results are read from the record after OK.
            Scroll(d, kTpsPauseBar, SB_LEFT);
            Scroll(d, kNormalBar, SB_RIGHT);
            Scroll(d, kMaskBar, SB_LINERIGHT);
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_Settings.GetSensibiliteInspi(), 9);
    // The bar's lower end is 5, not 0.
    EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 5);
    // The bar's end, position 100, goes back through the square-root scale and is stored as limit
    // 100.
    EXPECT_EQ(dlg.m_Settings.GetNormalLimit(), 100);
    // The bar works in the record's tenths, so one arrow step takes 125 to 135.
    EXPECT_EQ(dlg.m_Settings.GetMaskPressureLimit(), 135) << "arrow step 10";
}

TEST_F(AdvancedSettings, OptionsFollowTheAutomaticWordAndPauseRulesTheCardiacBox) {
    using D = CDlgAdvancedSettings;
    // Each row loads a mode, clicks boxes in the order given and names the mode expected after OK.
    // In the last row the order matters: the first click ticks Pause, which frees the cardiac box
    // for the second.
    const struct {
        const char* what;
        int mode;
        std::vector<int> clicks;
        int expected;
    } cases[] = {
        {"CPAP: nothing to edit", 0, {}, 0},
        {"as loaded", 0x20 | D::MODE_PAUSE | D::MODE_CARDIAC, {}, 0x20 | D::MODE_PAUSE | D::MODE_CARDIAC},
        {"Pause cleared clears cardiac", D::MODE_PAUSE | D::MODE_CARDIAC, {D::IDC_CHECK_PAUSE}, 0},
        {"hypopnoea and snoring on",
         0x20,
         {D::IDC_CHECK_HYPOPNEA, D::IDC_CHECK_SNORING},
         0x20 | D::MODE_HYPOPNEA | D::MODE_SNORING},
        {"cardiac needs pause",
         0x20 | D::MODE_SNORING,
         {D::IDC_CHECK_PAUSE, D::IDC_CHECK_CARDIAC},
         0x20 | D::MODE_SNORING | D::MODE_PAUSE | D::MODE_CARDIAC},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each row, so no box state carries over from the row before.
        CDlgAdvancedSettings dlg;
        dlg.m_Settings = AutoRecord(c.mode);
        Run(
            dlg,
            [&](CDialog& d) {
                if (c.mode == 0) {
                    for (int id :
                         {D::IDC_CHECK_PAUSE, D::IDC_CHECK_HYPOPNEA, D::IDC_CHECK_SNORING, D::IDC_CHECK_CARDIAC})
                        EXPECT_FALSE(Enabled(d, id)) << c.what << " " << id;
                }
                // Checked before any click, so it tests the state the dialog sets up from the
                // loaded mode alone.
                EXPECT_EQ(Enabled(d, D::IDC_CHECK_CARDIAC), (c.mode & D::MODE_PAUSE) != 0) << c.what;
                for (int id : c.clicks) driver.ClickDlgItem(&d, id);
                // Holds when Pause was loaded ticked and the first click cleared it. The emptiness
                // test comes first because the row without clicks has no element 0.
                if (c.mode & D::MODE_PAUSE && !c.clicks.empty() && c.clicks[0] == D::IDC_CHECK_PAUSE) {
                    EXPECT_FALSE(Checked(d, D::IDC_CHECK_CARDIAC)) << c.what;
                    EXPECT_FALSE(Enabled(d, D::IDC_CHECK_CARDIAC)) << c.what;
                }
            },
            IDOK);
        EXPECT_EQ(dlg.m_Settings.GetModeOsprey(), c.expected) << c.what;
    }
}

TEST_F(AdvancedSettings, DefaultStoresNothingUntilOk) {
    // The same steps run twice and only the closing button differs, so any difference in the
    // record comes from OK or Cancel.
    for (const int end : {IDCANCEL, IDOK}) {
        CDlgAdvancedSettings dlg;
        dlg.m_Settings = AutoRecord(0x20);
        dlg.m_DefaultSettings = CTernAutoSettings(SOMNIVALE_CEDAR);
        // 40 differs from the 10 in the edited record, so the bar, the label and the stored value
        // each show which record they came from.
        dlg.m_DefaultSettings.SetTpsPause(40);
        dlg.m_DefaultSettings.SetOspreyMemory(0x20 | CDlgAdvancedSettings::MODE_HYPOPNEA, false);
        Run(
            dlg,
            [&](CDialog& d) {
                driver.ClickDlgItem(&d, CDlgAdvancedSettings::IDC_BUTTON_DEFAULT);
                EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), 40);
                EXPECT_EQ(ItemText(d, kTpsPauseLabel), u"Time Apnea(s):40");
                EXPECT_TRUE(Checked(d, CDlgAdvancedSettings::IDC_CHECK_HYPOPNEA));
                // Read while the dialog is still open: the bar already stands at 40 but the record
                // still holds 10.
                EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 10) << "nothing stored yet";
            },
            end);
        // Cancel leaves the loaded 10 and mode 0x20; OK stores the defaults shown in the controls,
        // 40 and the added hypopnoea option.
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), end == IDOK ? 40 : 10);
        EXPECT_EQ(dlg.m_Settings.GetModeOsprey(), end == IDOK ? 0x20 | CDlgAdvancedSettings::MODE_HYPOPNEA : 0x20);
    }
}

}  // namespace
