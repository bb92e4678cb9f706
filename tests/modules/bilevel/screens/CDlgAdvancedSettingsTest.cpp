// The Bilevel event-detection dialog on this module's records and template: the ten bars with
// their ids, ranges and label texts, the normal limit's square-root scale there and back, the
// profile's thumb step (none or 0 read as 10), and what OK, Cancel and Default leave in the record.

#include "modules/bilevel/screens/CDlgAdvancedSettings.h"
#include "tests/modules/bilevel/screens/BilevelScreensSupport.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using bilevel::CBILSettings;
using bilevel::CDlgAdvancedSettings;

// Drives the detection dialog through its own controls and compares the record it leaves with the
// one it was given. Tests build records with Detection and pass them to Run, which copies them
// into a new dialog, queues a script and blocks in DoModal until the script and the closing click
// have run. Bar positions and label texts are checked inside the script, while the windows exist;
// stored settings are checked on the record that Run returns. The thumb step comes from a profile
// entry outside the record, so the test that depends on it writes that entry before each opening.
enum : int { kPauseBar = 10076, kPauseLabel = 10060, kNormalBar = 10096, kNormalLabel = 10097, kHypopBar = 10144 };

// Every detection setting at its own value, the normal limit at `normal`.
CBILSettings Detection(int normal) {
    // The flow, expert and surface limits differ by one, so a bar tied to the wrong setting shows
    // a wrong number. The values 0, 100, 1 and 250 are ends of their bars' ranges and must survive
    // the opening unmoved.
    CBILSettings s(MORVANE_MAPLEST);
    s.SetTpsPause(12);
    s.SetPourcentDimAmpPause(30);
    s.SetSeuilDetPauseCentrale(0);
    s.SetTempsMiniRonflHaut(100);
    s.SetPourcentDimAmpHypop(1);
    s.SetTpsMiniHypop(250);
    s.SetNormalLimit(normal);
    s.SetFlowLimit(41);
    s.SetExpertLimit(42);
    s.SetSurfaceLimit(43);
    return s;
}

class BilevelAdvancedSettings : public ScreensTest {
protected:
    BilevelAdvancedSettings() { bilevel_test::RegisterBilevelResources(); }
    // Opens the dialog on `edited`, runs `script`, ends it with `end`; the record it leaves.
    CBILSettings Run(const CBILSettings& edited, const CBILSettings& defaults,
                     const std::function<void(CDialog&)>& script, int end, INT_PTR* result = nullptr) {
        CDlgAdvancedSettings dlg;
        // The dialog works on copies, so `edited` stays as it was and can still serve for
        // comparison.
        dlg.m_Settings = edited;
        dlg.m_DefaultSettings = defaults;
        // Queued before DoModal, which does not return until the dialog has ended. Capturing by
        // reference holds because the script runs inside this call.
        driver.OnNextDialog([&](CDialog& d) {
            script(d);
            driver.ClickDlgItem(&d, end);
        });
        const INT_PTR r = dlg.DoModal();
        if (result) *result = r;
        return dlg.m_Settings;
    }
};

TEST_F(BilevelAdvancedSettings, TheTenBarsOpenOnTheRecordWithTheirRangesAndLabels) {
    const struct {
        int bar, label, position, minimum, maximum;
        const char16_t* text;
    } bars[] = {
        {10076, 10060, 12, 5, 100, u"Time Apnea(s):12"},
        {9003, 9002, 30, 1, 100, u"Pourcent dim ampl pause:30"},
        {10119, 10117, 0, 0, 100, u"SeuilDetPauseCent(%):0"},
        {10141, 10083, 100, 0, 100, u"Time Mini Sng High(1/100tc):100"},
        {9000, 9001, 1, 1, 100, u"Pourcent dim ampl hypop:1"},
        {10144, 10092, 250, 10, 250, u"Time Mini Hypop(1/10s):250"},
        {10096, 10097, 71, 45, 100, u"Normal Limit:71"},
        {10099, 10101, 41, 0, 100, u"Flow Limit:41"},
        {10102, 10104, 42, 0, 100, u"Expert Limit:42"},
        {10105, 10106, 43, 0, 100, u"Surface Limit:43"},
    };
    INT_PTR result = 0;
    Run(
        Detection(50), Detection(50),
        [&](CDialog& d) {
            for (const auto& b : bars) {
                // Neither -1 is an expected bound, so a range that was not filled in fails the
                // comparison.
                int minimum = -1, maximum = -1;
                Bar(d, b.bar).GetScrollRange(&minimum, &maximum);
                EXPECT_EQ(Bar(d, b.bar).GetScrollPos(), b.position) << b.bar;
                EXPECT_EQ(minimum, b.minimum) << b.bar;
                EXPECT_EQ(maximum, b.maximum) << b.bar;
                // The label carries the bar's position, not the stored setting: a normal limit of
                // 50 reads 71 here.
                EXPECT_EQ(ItemText(d, b.label), CString(b.text)) << b.bar;
            }
            EXPECT_EQ(ItemText(d, CDlgAdvancedSettings::IDC_BUTTON_DEFAULT), u"Default");
            EXPECT_EQ(ItemText(d, IDOK), u"OK");
            EXPECT_EQ(ItemText(d, IDCANCEL), u"Cancel");
            driver.GrabToPng(&d, ShotPath("bilevel-advanced-settings"));
        },
        IDCANCEL, &result);
    EXPECT_EQ(result, IDCANCEL);
}

// The bar stands at 10 x sqrt(limit), rounded, and OK stores position x position / 100, rounded. A
// limit of 50 gives 70.7, so 71, and 5041 / 100 goes back to 50. Near the top the rounding loses
// one: 99 gives 99.5, shown as 99, and 9801 / 100 stores 98.
TEST_F(BilevelAdvancedSettings, TheNormalLimitGoesBackAsItCameOrAsTheSquareOfItsPosition) {
    const struct {
        int limit;     // in the record
        int position;  // on the bar
        int stored;    // after OK without a move
    } cases[] = {{20, 45, 20}, {50, 71, 50}, {64, 80, 64}, {99, 99, 98}, {100, 100, 100}, {21, 46, 21}, {30, 55, 30}};
    for (const auto& c : cases) {
        int shown = -1;
        const CBILSettings after = Run(
            Detection(c.limit), Detection(20), [&](CDialog& d) { shown = Bar(d, kNormalBar).GetScrollPos(); }, IDOK);
        EXPECT_EQ(shown, c.position) << c.limit;
        EXPECT_EQ(after.GetNormalLimit(), c.stored) << c.limit;
    }
    // One line to the right of 71 stores round(72 x 72 / 100) = 52.
    const CBILSettings moved = Run(
        Detection(50), Detection(20),
        [&](CDialog& d) {
            Scroll(d, kNormalBar, SB_LINERIGHT);
            // The label follows the bar at once, in positions; only the stored value is squared.
            EXPECT_EQ(ItemText(d, kNormalLabel), u"Normal Limit:72");
        },
        IDOK);
    EXPECT_EQ(moved.GetNormalLimit(), 52);
}

// A thumb position is cut down to a multiple of the step, then held within the bar's range: 47
// becomes 45 with step 5 and 40 with step 10, while 3 becomes 0 and is raised to the minimum of 5.
// A negative step counts as 10 as well. Line, page and end codes ignore the step.
TEST_F(BilevelAdvancedSettings, TheThumbSnapsDownToTheProfilesStepAndLinesAndPagesMoveByOne) {
    const struct {
        const char16_t* increment;  // nullptr: none in the profile
        UINT code;
        UINT thumb;
        int expected;  // the pause time from 12
    } cases[] = {
        {nullptr, SB_THUMBTRACK, 47, 40}, {u"5", SB_THUMBTRACK, 47, 45}, {u"0", SB_THUMBPOSITION, 47, 40},
        {u"-5", SB_THUMBTRACK, 47, 40},   {u"5", SB_THUMBTRACK, 3, 5},   {u"5", SB_PAGERIGHT, 0, 13},
        {u"5", SB_LINELEFT, 0, 11},       {u"5", SB_RIGHT, 0, 100},      {u"5", SB_LEFT, 0, 5},
    };
    for (const auto& c : cases) {
        // A null value removes the entry, which gives the case with no step in the profile.
        CWinAppProfile().WriteProfileString(u"Settings", u"Increment", c.increment);
        const CBILSettings after = Run(
            Detection(50), Detection(50),
            [&](CDialog& d) {
                Scroll(d, kPauseBar, c.code, c.thumb);
                CString label;
                label.Format(u"Time Apnea(s):%d", c.expected);
                EXPECT_EQ(ItemText(d, kPauseLabel), label) << c.code;
            },
            IDOK);
        EXPECT_EQ(after.GetTpsPause(), c.expected)
            << (c.increment ? CString(c.increment).ToUtf8() : "none") << " " << c.code << " " << c.thumb;
    }
}

TEST_F(BilevelAdvancedSettings, DefaultMovesTheBarsAndOnlyOkStoresThem) {
    // The pause time, the hypopnea time and the normal limit differ from the edited record, so
    // these three tell which of the two records came back.
    CBILSettings defaults = Detection(100);
    defaults.SetTpsPause(30);
    defaults.SetTpsMiniHypop(60);
    // The same clicks run under both endings; only the closing button decides which record is
    // expected.
    for (int end : {IDOK, IDCANCEL}) {
        const CBILSettings after = Run(
            Detection(50), defaults,
            [&](CDialog& d) {
                driver.ClickDlgItem(&d, CDlgAdvancedSettings::IDC_BUTTON_DEFAULT);
                EXPECT_EQ(Bar(d, kPauseBar).GetScrollPos(), 30);
                EXPECT_EQ(Bar(d, kHypopBar).GetScrollPos(), 60);
                EXPECT_EQ(ItemText(d, kNormalLabel), u"Normal Limit:100");
            },
            end);
        const CBILSettings& expected = end == IDOK ? defaults : Detection(50);
        EXPECT_EQ(after.GetTpsPause(), expected.GetTpsPause()) << end;
        EXPECT_EQ(after.GetTpsMiniHypop(), expected.GetTpsMiniHypop()) << end;
        EXPECT_EQ(after.GetNormalLimit(), expected.GetNormalLimit()) << end;
    }
}

}  // namespace
