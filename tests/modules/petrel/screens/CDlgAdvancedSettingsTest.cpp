// The bilevel event-detection bars: ranges, labels, the square-root scale of the normal limit, the
// thumb step from the profile, the scroll codes, and Default and Cancel changing nothing in the
// record.

#include <QImage>

#include "modules/kit/screens/DetectionBars.h"
#include "modules/petrel/screens/CDlgAdvancedSettings.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

// Stands at global scope, ahead of the anonymous namespace, and goes with the
// HERON_EMBEDDED_RESOURCES(petrel) in the fixture's constructor: both must use the same name.
HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using namespace screens_test;
using petrel::CDlgAdvancedSettings;
using petrel::CTernBilSettings;
namespace detection = modkit::detection;

// These ids appear again as bare numbers in the table of the opening test, where each bar is
// paired with its label, so a changed id has to be changed in both places.
constexpr int kTpsPauseBar = 10076;
constexpr int kTpsPauseLabel = 10060;
constexpr int kNormalBar = 10096;
constexpr int kNormalLabel = 10097;
constexpr int kSurfaceBar = 10105;

// Gives each setting its own offset from base, so a bar wired to the wrong setting shows a wrong
// number. The normal limit is fixed at 50 because its bar doesn't show the stored value itself.
// The bases in use, 0, 10 and 30, keep the values inside the bars' ranges, and a new base has to
// do so too.
CTernBilSettings Record(int base) {
    CTernBilSettings s(SOMNIVALE_MAPLE);
    s.SetTpsPause(base + 10);
    s.SetPourcentDimAmpPause(base + 1);
    s.SetSeuilDetPauseCentrale(base + 2);
    s.SetTempsMiniRonflHaut(base + 3);
    s.SetPourcentDimAmpHypop(base + 4);
    s.SetTpsMiniHypop(base + 15);
    s.SetNormalLimit(50);
    s.SetFlowLimit(base + 6);
    s.SetExpertLimit(base + 7);
    s.SetSurfaceLimit(base + 8);
    return s;
}

// Makes the dialog's template available and runs the modal dialog with a script, so that the tests
// can look at the bars while it is open and at the record once it has closed.
class PetrelAdvancedSettings : public ScreensTest {
protected:
    PetrelAdvancedSettings() {
        // The constructor runs for each test, but the resources are registered only while the
        // template can't be found. Both objects are static so that the registration outlasts the
        // test that made it.
        if (!platform::ui::FindDialogTemplate(CDlgAdvancedSettings::kTemplate)) {
            static platform::ResourceTable table("PetrelScreens");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
        }
    }
    // The script must be queued before DoModal, which doesn't return until the dialog is closed.
    // The click on end comes after the script and closes it. Holding the script by reference works
    // because this function is still waiting in DoModal when it runs.
    INT_PTR Run(CDlgAdvancedSettings& dlg, const std::function<void(CDialog&)>& script, int end) {
        driver.OnNextDialog([&, end](CDialog& d) {
            script(d);
            driver.ClickDlgItem(&d, end);
        });
        return dlg.DoModal();
    }
};

// The position is ten times the square root of the limit: 20 gives 44.7 and shows as 45, 50 gives
// 70.7 and shows as 71. Back again it is the square over 100: 45 gives 20.25 and is stored as 20,
// 46 gives 21.16 and is stored as 21.
TEST(DetectionBarsScale, NormalLimitIsShownOnASquareRootScaleBothWays) {
    const struct {
        int limit;
        int position;
    } shown[] = {{20, 45}, {50, 71}, {100, 100}, {0, 0}, {-4, 0}};
    // A negative limit has no square root and is shown at 0.
    for (const auto& c : shown) EXPECT_EQ(detection::NormalLimitToPosition(c.limit), c.position) << c.limit;
    const struct {
        int position;
        int limit;
    } stored[] = {{45, 20}, {71, 50}, {100, 100}, {46, 21}};
    for (const auto& c : stored) EXPECT_EQ(detection::PositionToNormalLimit(c.position), c.limit) << c.position;
}

TEST_F(PetrelAdvancedSettings, EachBarOpensOnItsSettingWithItsRangeAndLabel) {
    const struct {
        int bar;
        int label;
        int position;
        int minimum;
        int maximum;
        const char16_t* text;
    } bars[] = {
        {10076, 10060, 20, 5, 100, u"Time Apnea(s):20"},
        {9003, 9002, 11, 1, 100, u"Pourcent dim ampl pause:11"},
        {10119, 10117, 12, 0, 100, u"SeuilDetPauseCent(%):12"},
        {10141, 10083, 13, 0, 100, u"Time Mini Sng High(1/100tc):13"},
        {9000, 9001, 14, 1, 100, u"Pourcent dim ampl hypop:14"},
        {10144, 10092, 25, 10, 250, u"Time Mini Hypop(1/10s):25"},
        {10096, 10097, 71, 45, 100, u"Normal Limit:71"},
        {10099, 10101, 16, 0, 100, u"Flow Limit:16"},
        {10102, 10104, 17, 0, 100, u"Expert Limit:17"},
        {10105, 10106, 18, 0, 100, u"Surface Limit:18"},
    };
    CDlgAdvancedSettings dlg;
    // With base 10 the pause time is 10 + 10 = 20 and the surface limit 10 + 8 = 18, as in the
    // table. The normal limit of 50 stands at 71, and its bar starts at 45, the position of a
    // limit of 20.
    dlg.m_Settings = Record(10);
    EXPECT_EQ(Run(
                  dlg,
                  [&](CDialog& d) {
                      for (const auto& b : bars) {
                          // Starting at -1, a value in none of the ranges, shows up a range that
                          // was never filled in.
                          int minimum = -1;
                          int maximum = -1;
                          Bar(d, b.bar).GetScrollRange(&minimum, &maximum);
                          EXPECT_EQ(Bar(d, b.bar).GetScrollPos(), b.position) << b.bar;
                          EXPECT_EQ(minimum, b.minimum) << b.bar;
                          EXPECT_EQ(maximum, b.maximum) << b.bar << ": page 1 adds nothing";
                          EXPECT_EQ(ItemText(d, b.label), CString(b.text)) << b.bar;
                      }
                      EXPECT_EQ(ItemText(d, CDlgAdvancedSettings::IDC_BUTTON_DEFAULT), u"Default");
                      EXPECT_TRUE(shots::Save(driver.Grab(&d), "petrel_advanced_settings.png"));
                  },
                  IDCANCEL),
              IDCANCEL);
}

// A thumb position is cut down to a multiple of the step, then kept in the range. Without a usable
// profile entry the step is 10: 37 becomes 30, and 7 becomes 0 and is raised to the minimum of 5.
// A step of 4 turns 37 into 36, while 0 and "abc" fall back to 10. The page codes move by one,
// just as the line codes do.
TEST_F(PetrelAdvancedSettings, ScrollCodesMoveTheBarWithinItsRange) {
    const struct {
        const char16_t* increment;  // nullptr: none in the profile
        UINT code;
        // Counts only for the two thumb codes; the other rows pass 0.
        UINT thumb;
        int start;  // pause time
        int expected;
    } cases[] = {
        {nullptr, SB_THUMBTRACK, 37, 20, 30}, {nullptr, SB_THUMBPOSITION, 7, 20, 5}, {u"4", SB_THUMBTRACK, 37, 20, 36},
        {u"0", SB_THUMBTRACK, 37, 20, 30},    {u"abc", SB_THUMBTRACK, 37, 20, 30},   {nullptr, SB_LINELEFT, 0, 20, 19},
        {nullptr, SB_PAGELEFT, 0, 20, 19},    {nullptr, SB_LINERIGHT, 0, 20, 21},    {nullptr, SB_PAGERIGHT, 0, 20, 21},
        {nullptr, SB_LINERIGHT, 0, 100, 100}, {nullptr, SB_LINELEFT, 0, 5, 5},       {nullptr, SB_LEFT, 0, 20, 5},
        {nullptr, SB_RIGHT, 0, 20, 100},      {nullptr, SB_ENDSCROLL, 0, 20, 20},
    };
    for (const auto& c : cases) {
        // The entry has to be in the profile before the dialog opens. A null row writes nothing
        // and so tests the built-in step.
        if (c.increment) WriteIncrement(c.increment);
        CDlgAdvancedSettings dlg;
        dlg.m_Settings = Record(0);
        // Replaces the 10 from Record(0), so that each case can start in the middle of the range
        // or at one of its ends.
        dlg.m_Settings.SetTpsPause(c.start);
        Run(
            dlg,
            [&](CDialog& d) {
                Scroll(d, kTpsPauseBar, c.code, c.thumb);
                EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), c.expected) << c.code << " at " << c.start;
                CString label;
                label.Format(u"Time Apnea(s):%d", c.expected);
                EXPECT_EQ(ItemText(d, kTpsPauseLabel), label);
            },
            IDOK);
        // The bar and label were checked while the dialog was open; this checks that OK carried
        // the same position into the record.
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), c.expected);
        // A null value deletes the entry, so the step of one case can't leak into the next case or
        // another test.
        CWinAppProfile().WriteProfileString(u"Settings", u"Increment", nullptr);
    }
}

// Default moves only the bars. The record is written by OK alone, so Cancel after Default must
// leave it as it was.
TEST_F(PetrelAdvancedSettings, OkStoresEveryBarAndDefaultOrCancelChangeNothingBefore) {
    for (int end : {IDOK, IDCANCEL}) {
        CDlgAdvancedSettings dlg;
        dlg.m_Settings = Record(0);
        dlg.m_DefaultSettings = Record(30);
        // 20 is the limit at the low end of the bar, position 45, and differs from the 50 in the
        // record, so the bar has to move.
        dlg.m_DefaultSettings.SetNormalLimit(20);
        Run(
            dlg,
            [&](CDialog& d) {
                driver.ClickDlgItem(&d, CDlgAdvancedSettings::IDC_BUTTON_DEFAULT);
                // The defaults were made with base 30, so the pause time is 30 + 10 = 40 and the
                // surface limit below is 30 + 8 = 38.
                EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), 40);
                EXPECT_EQ(Bar(d, kNormalBar).GetScrollPos(), 45);
                EXPECT_EQ(ItemText(d, kNormalLabel), u"Normal Limit:45");
                EXPECT_EQ(Bar(d, kSurfaceBar).GetScrollPos(), 38);
                EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 10) << "nothing stored yet";
            },
            end);
        // After OK the record must match the defaults that were loaded into the bars, after Cancel
        // the values it had at opening.
        const CTernBilSettings expected = end == IDOK ? dlg.m_DefaultSettings : Record(0);
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), expected.GetTpsPause()) << end;
        EXPECT_EQ(dlg.m_Settings.GetTpsMiniHypop(), expected.GetTpsMiniHypop()) << end;
        // The limit went through the bar and back: 20 to 45 to 20, or 50 to 71 to 50. Not every
        // limit survives this, since the 51 positions from 50 to 100 serve the 76 limits from 25
        // to 100. A test value has to be one that does.
        EXPECT_EQ(dlg.m_Settings.GetNormalLimit(), expected.GetNormalLimit()) << end;
        EXPECT_EQ(dlg.m_Settings.GetSurfaceLimit(), expected.GetSurfaceLimit()) << end;
    }
}

}  // namespace
