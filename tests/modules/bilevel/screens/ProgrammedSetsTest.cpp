// The Bilevel programmed settings sets: the set record, the three lines of a set by mode, model
// and unit, and the two dialogs on a data object holding four sets to come: the rows bound to the
// device's slots, the numbering, a new set's insertion and refusals, deletion, and the road from
// the viewing dialog through the editing one and the settings window back to the list the device
// view writes.

#include <list>
#include <optional>
#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/ConfigSettingsDlg.h"
#include "modules/bilevel/screens/DlgCPAPSettings.h"
#include "tests/modules/bilevel/screens/BilevelScreensSupport.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SetDateAnswer.h"

namespace {

using namespace screens_test;
using bilevel::CBILSettings;
using bilevel::ConfigSet;
using bilevel::ConfigSettingsDlg;
using bilevel::ConfigSetVisuDlg;
using Visu = ConfigSetVisuDlg;
using Edit = ConfigSettingsDlg;
using Form = bilevel::CPAPSettingsView;

// The dates share one month and default to 09:00, so sets normally differ by day alone; a test
// passes the hour and minute only when it needs a finer difference.
CMyOleDateTime Day(int day, int hour = 9, int minute = 0) {
    return CMyOleDateTime(2026, 11, day, hour, minute, 0);
}

// A bilevel set of the model at IPAP `ipap` over EPAP 4.0 (tenths of cmH2O), dated `date`.
CBILSettings Set(DeviceType model, int ipap, const CMyOleDateTime& date) {
    // Pressures and the backup rate go in as tenths: 120 for the frequency reads as 12bpm in the
    // texts below, and an IPAP of 150 as 15.0cmH2O. The ratio 115 reads as 1/1.5, that is 1 / (1 +
    // 1.5) = 40% of the cycle.
    CBILSettings s(model);
    s.SetBilevelMode(true);
    s.SetHighPressureSetting(ipap);
    s.SetLowPressureSetting(40);
    s.SetSensibiliteInspiBil(3);
    s.SetSensibiliteExpiBil(2);
    s.SetBackUpFrequency(120);
    s.SetIERatio(115);
    s.SetRiseTime(2);
    s.SetComfortPressure(40);
    s.SetRampTime(10);
    s.SetMaxRampTime(20);
    s.SetConfigDateTime(date);
    return s;
}

// The IPAPs in list order serve as a fingerprint of a list: the sets start with different values,
// so one vector shows an insertion, a deletion, a raised set and a wrong order.
std::vector<int> Ipaps(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& s : sets) out.push_back(s.m_Settings.GetIPAPSetting());
    return out;
}

TEST(BilevelConfigSet, AFreshSetIsClearedAndDatedNowAndSetsOrderByDate) {
    // The clock is read before and after the construction, and the comparisons are negated, so a
    // date equal to either reading still passes when the clock has not advanced in between.
    const CMyOleDateTime before = CMyOleDateTime::GetTickCount();
    ConfigSet fresh;
    EXPECT_EQ(fresh.m_SetNumber, 0u);
    EXPECT_EQ(fresh.m_Settings.GetDeviceType(), MORVANE_MAPLE);
    // Cleared means equal to newly constructed settings of the same model, so the test does not
    // fix the default pressure itself.
    EXPECT_EQ(fresh.m_Settings.GetIPAPSetting(), CBILSettings(MORVANE_MAPLE).GetIPAPSetting());
    EXPECT_FALSE(fresh.GetConfigDateTime() < before);
    EXPECT_FALSE(CMyOleDateTime::GetTickCount() < fresh.GetConfigDateTime());
    const ConfigSet early(Set(MORVANE_MAPLE, 120, Day(3))), late(Set(MORVANE_MAPLE, 120, Day(4)));
    EXPECT_TRUE(early < late);
    EXPECT_FALSE(late < early);
    // A set is not less than itself: the order is strict, as the standard sorting and ordered
    // insertion need.
    EXPECT_FALSE(early < early);
}

TEST(BilevelSetTexts, EachModelAndModeWritesItsOwnPiecesInTheSetsUnit) {
    // The bilevel values stay in the object when the mode is switched off, so the CPAP texts also
    // prove that the IPAP, rate and ratio are left out by mode and not because they are unset.
    CBILSettings cpap = Set(MORVANE_MAPLEST, 120, Day(1));
    cpap.SetBilevelMode(false);
    cpap.SetConsPressure(90);
    // The patient's pressure is absolute, in tenths like the prescribed one: (110 - 90) / 10 gives
    // the +2.0cmH2O expected below.
    cpap.SetPatientPressure(110);
    cpap.SetPressureAlter(true);
    // Copied after the CPAP values are in place, so only the unit and the alteration differ. 90 x
    // 0.098 = 8.82, written 8.8hPa, while the comfort pressure 40 x 0.098 = 3.92 becomes 3.9hPa.
    CBILSettings cpapHpa = cpap;
    cpapHpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    cpapHpa.SetPressureAlter(false);
    CBILSettings mapleHpa = Set(MORVANE_MAPLE, 150, Day(1));
    mapleHpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    const struct {
        const char* what;
        CBILSettings settings;
        const char16_t* mode;
        const char16_t* ramp;
        const char16_t* pressure;
    } cases[] = {
        {"MapleST in bilevel: backup rate and I:E ratio", Set(MORVANE_MAPLEST, 150, Day(1)),
         u"Mode Bilevel [SI=3][SE=2] [Fr=12bpm]", u"Ramp=10min [max=20min] [Comfort pressure 4.0cmH2O]",
         u"IPAP=15.0cmH2O - EPAP=4.0cmH2O [rt=2] [I/E= 1/1.5 (40%)]"},
        {"Maple in bilevel, hPa: neither, pressures x 0.098", mapleHpa, u"Mode Bilevel [SI=3][SE=2]",
         u"Ramp=10min [max=20min] [Comfort pressure 3.9hPa]", u"IPAP=14.7hPa - EPAP=3.9hPa [rt=2]"},
        // Two blanks after the colon; the alteration as the patient's offset from the set pressure.
        {"CPAP with the alteration", cpap, u"Mode : CPAP", u"Ramp=10min [max=20min] [Comfort pressure 4.0cmH2O]",
         u"Prescribed pressure :  9.0cmH2O [Pressure alter : yes (+2.0cmH2O)]"},
        {"CPAP without, hPa", cpapHpa, u"Mode : CPAP", u"Ramp=10min [max=20min] [Comfort pressure 3.9hPa]",
         u"Prescribed pressure :  8.8hPa [Pressure alter : no]"},
    };
    // This test runs outside the fixture below, so it registers the strings itself before the
    // first text is built.
    heron::RegisterStringTable();
    for (const auto& c : cases) {
        CString mode, ramp, pressure;
        // The texts are built from the settings alone, with no dialog or data object; the unit
        // comes from the set passed in.
        Visu::SetTexts(c.settings, mode, ramp, pressure);
        EXPECT_EQ(mode, c.mode) << c.what << ": " << mode.ToUtf8();
        EXPECT_EQ(ramp, c.ramp) << c.what << ": " << ramp.ToUtf8();
        EXPECT_EQ(pressure, c.pressure) << c.what << ": " << pressure.ToUtf8();
    }
}

// Shares one data object between the dialogs under test, which receive its address, and collects
// the titles of the settings windows that were opened. The Answer helpers queue a reply for a
// dialog still to come, so they have to be called before the click that opens it.
class BilevelProgrammedSets : public ScreensTest {
protected:
    BilevelProgrammedSets() {
        bilevel_test::RegisterBilevelResources();
        data.SetDeviceType(MORVANE_MAPLEST);
        // The date of these settings plays the device's clock: day 10 is the limit against which
        // the tests judge whether a set is past, refused or still to come.
        data.CurrentSettings() = Set(MORVANE_MAPLEST, 100, Day(10));
        data.GetDefaultSettings() = CBILSettings(MORVANE_MAPLEST);
    }
    // The device's list: the settings in force (dated the device's clock, day 10), then four sets
    // to come on days 12, 14, 16 and 18 at IPAP 11.0 to 14.0.
    std::list<ConfigSet> FourToCome() {
        std::list<ConfigSet> sets{ConfigSet(data.CurrentSettings())};
        // For i = 0 to 3 this gives IPAP 110, 120, 130, 140 on days 12, 14, 16, 18. The two-day
        // steps leave a free day between neighbours for a new set.
        for (int i = 0; i < 4; ++i) sets.emplace_back(Set(MORVANE_MAPLEST, 110 + 10 * i, Day(12 + 2 * i)));
        return sets;
    }
    // An empty optional stands for cancelling the date dialog.
    void AnswerDate(std::optional<CMyOleDateTime> date) { screenkit::AnswerSetDate(driver, date); }
    // The next settings window raises IPAP one step and saves, or is cancelled; its title is kept.
    void AnswerSettings(bool save) {
        driver.OnNextDialog([this, save](CDialog& d) {
            auto* dialog = dynamic_cast<bilevel::DlgCPAPSettings*>(&d);
            ASSERT_NE(dialog, nullptr);
            Form* form = dialog->GetForm();
            ASSERT_NE(form, nullptr);
            // The title is kept before the save or cancel, so a cancelled window is counted too
            // and a test can tell that it was opened.
            titles.push_back(form->GetTitle());
            EXPECT_FALSE(Visible(*form, Form::IDC_BUTTON_PROGRAMMED));
            // One step to the right is 10 tenths, so a set at 12.0 is saved at 13.0; a cancelled
            // window leaves the bar alone.
            if (save) Scroll(*form, Form::IDC_IPAP_BAR, SB_LINERIGHT);
            driver.ClickDlgItem(
                form, save ? static_cast<int>(Form::IDC_BUTTON_SAVE) : static_cast<int>(Form::IDC_BUTTON_CANCEL));
            driver.Pump();
        });
    }
    // Runs the editing dialog on `sets` with `slots`; `script` runs inside it before OK.
    std::list<ConfigSet> Edited(std::list<ConfigSet> sets, int slots, const std::function<void(CDialog&)>& script) {
        // The list is taken by value and moved into the dialog, so the caller's list is untouched
        // and the result is what the dialog holds after it closes.
        Edit edit(&data, nullptr);
        edit.m_SlotCount = slots;
        edit.m_Sets = std::move(sets);
        // Capturing by reference is sound here because DoModal runs the handler before this
        // function returns. OK is clicked even after a cancelled inner window, so the returned
        // list shows what that cancellation left behind.
        driver.OnNextDialog([&](CDialog& e) {
            script(e);
            driver.ClickDlgItem(&e, IDOK);
        });
        EXPECT_EQ(edit.DoModal(), IDOK);
        return edit.m_Sets;
    }

    bilevel::CBilevelData data;
    std::vector<CString> titles;
};

TEST_F(BilevelProgrammedSets, ModificationOffersTheSetsToComeAndHandsTheEditedListBack) {
    Visu visu(&data, nullptr);
    visu.m_SlotCount = 5;
    visu.m_Sets = FourToCome();
    // Already in force on day 8: shown, not offered.
    visu.m_Sets.insert(std::next(visu.m_Sets.begin()), ConfigSet(Set(MORVANE_MAPLEST, 90, Day(8))));
    // The handler is queued before DoModal, which does not return until the dialog ends;
    // everything about the open dialogs is therefore checked inside the nested handlers.
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), u"Display of Programmed settings");
        EXPECT_EQ(ItemText(d, Visu::IDC_BUTTON_MODIFICATION), u"Modification");
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 1), u"Modification of settings No. 1 on 11/08/2026 09:00");
        // The view does not drop the past set: it takes row 1, which pushes day 16 to row 4. With
        // six sets and five rows, day 18 has no row until the editing dialog.
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 4), u"Modification of settings No. 4 on 11/16/2026 09:00");
        // Row 4 may be filled or disabled, but not enabled and empty at once.
        EXPECT_FALSE(Enabled(d, Visu::IDC_MODE_LINE + 4) && ItemText(d, Visu::IDC_MODE_LINE + 4).IsEmpty());
        driver.GrabToPng(&d, ShotPath("bilevel-programmed-sets-view"));
        driver.OnNextDialog([&](CDialog& e) {
            EXPECT_EQ(e.GetWindowTextString(), u"Programmed settings modification");
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME), u"Current settings");
            // Without the day 8 set the numbering starts again at day 12, and day 18 gets the last
            // row.
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 1), u"Modification of settings No. 1 on 11/12/2026 09:00");
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 4), u"Modification of settings No. 4 on 11/18/2026 09:00");
            EXPECT_EQ(ItemText(e, Edit::IDC_BUTTON_NEW_SET), u"New setting");
            EXPECT_EQ(ItemText(e, Edit::IDC_BUTTON_DELETE_SET), u"Delete set");
            // The current settings have no modify button, so the first button belongs to set 1 and
            // an offset of 1 reaches set 2.
            EXPECT_EQ(ItemText(e, Edit::IDC_BUTTON_CHANGE_FIRST + 1), u"Modification of settings No. 2");
            driver.GrabToPng(&e, ShotPath("bilevel-programmed-sets-edit"));
            AnswerSettings(true);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_CHANGE_FIRST + 1);
            driver.ClickDlgItem(&e, IDOK);
        });
        driver.ClickDlgItem(&d, Visu::IDC_BUTTON_MODIFICATION);
    });
    // The handler clicks no OK on the viewing dialog itself; the IDOK is expected after the
    // editing dialog was confirmed, and the edited list must be in the viewing dialog's own member
    // by then.
    EXPECT_EQ(visu.DoModal(), IDOK);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], u"BILEVEL  Morvane MapleST");
    EXPECT_EQ(Ipaps(visu.m_Sets), (std::vector<int>{100, 110, 130, 130, 140})) << "the past set gone, set 2 raised";
    EXPECT_EQ(std::next(visu.m_Sets.begin(), 2)->GetConfigDateTime(), Day(14)) << "the date stays with the set";
}

TEST_F(BilevelProgrammedSets, ANewSetIsPlacedByDateOrRefusedAndACancelledOneLeavesTheListAsItWas) {
    const std::vector<int> unchanged{100, 110, 120, 130};
    const struct {
        const char* what;
        std::optional<CMyOleDateTime> date;  // none: the date dialog cancelled
        bool save;
        std::vector<int> ipaps;
        const char16_t* refusal;
    } cases[] = {
        // A copy of the latest set (13.0), raised one step, between days 12 and 14.
        {"between two sets", Day(13, 8, 30), true, {100, 110, 140, 120, 130}, nullptr},
        {"after the last", Day(20), true, {100, 110, 120, 130, 140}, nullptr},
        {"the same day, a minute later", Day(16, 9, 1), true, {100, 110, 120, 130, 140}, nullptr},
        {"edit cancelled", Day(13), false, unchanged, nullptr},
        {"date dialog cancelled", std::nullopt, true, unchanged, nullptr},
        {"before the device clock", Day(9), true, unchanged, u"Date before the current date."},
        {"on the device clock", Day(10), true, unchanged, u"Date still programmed."},
        {"on a set's date", Day(14), true, unchanged, u"Date still programmed."},
    };
    for (const auto& c : cases) {
        driver.ClearBoxes();
        titles.clear();
        std::list<ConfigSet> sets = FourToCome();
        // Dropping day 18 leaves four sets for five slots, so a new one fits without displacing
        // another; the full list has its own test.
        sets.pop_back();
        const auto edited = Edited(sets, 5, [&](CDialog& e) {
            AnswerDate(c.date);
            // The settings window is expected only once a date has been accepted, so no answer is
            // queued for a refused or cancelled date.
            if (c.date && !c.refusal) AnswerSettings(c.save);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
        });
        EXPECT_EQ(Ipaps(edited), c.ipaps) << c.what;
        if (c.refusal) {
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.what;
            EXPECT_EQ(driver.Boxes()[0].text, c.refusal) << c.what;
            EXPECT_EQ(driver.Boxes()[0].caption, u"Morvane MapleST") << c.what;
            // The low four bits of a message box type hold the buttons and the next four the icon,
            // so each is masked and compared separately.
            EXPECT_EQ(driver.Boxes()[0].type & 0x0F, static_cast<UINT>(MB_OK)) << c.what;
            EXPECT_EQ(driver.Boxes()[0].type & 0xF0, static_cast<UINT>(MB_ICONWARNING)) << c.what;
        } else {
            EXPECT_TRUE(driver.Boxes().empty()) << c.what;
        }
        // Exactly one title shows that the settings window opened once, for the cancelled edit as
        // well as for the saved ones.
        if (c.date && !c.refusal) {
            ASSERT_EQ(titles.size(), 1u) << c.what;
            EXPECT_EQ(titles[0], u"BILEVEL  Morvane MapleST") << c.what;
        }
    }
}

TEST_F(BilevelProgrammedSets, OnAFullListTheLatestSetGivesWayOnlyWhenTheNewOneIsSaved) {
    for (const bool save : {false, true}) {
        titles.clear();
        // Five sets fill the five slots here. Saving on day 13 places 140 + 10 = 150 between days
        // 12 and 14 and drops day 18, so day 16 becomes the last.
        const auto edited = Edited(FourToCome(), 5, [&](CDialog& e) {
            AnswerDate(Day(13));
            AnswerSettings(save);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
            // Saved or cancelled, the list is full again when the click returns, so the last
            // modify button has to be enabled.
            EXPECT_TRUE(Enabled(e, Edit::IDC_BUTTON_CHANGE_LAST));
        });
        // The new set starts from the latest one (14.0), raised one step; cancelled, the latest
        // set is back.
        EXPECT_EQ(Ipaps(edited),
                  save ? (std::vector<int>{100, 110, 150, 120, 130}) : (std::vector<int>{100, 110, 120, 130, 140}))
            << (save ? "saved" : "cancelled");
        EXPECT_EQ(edited.back().GetConfigDateTime(), save ? Day(16) : Day(18));
    }
}

TEST_F(BilevelProgrammedSets, RowsAndButtonsFollowTheSlotsTheDeviceReportsAndTheSetsThere) {
    const struct {
        int slots;
        int sets;  // the current settings included
        int rowsShown;
        std::vector<bool> change;  // the four modify buttons
        bool deletable, addable;
    } cases[] = {
        {5, 1, 1, {false, false, false, false}, false, true},
        {5, 3, 3, {true, true, false, false}, true, true},
        {3, 3, 3, {true, true, false, false}, true, true},
        // More slots than rows: the five rows there are, nothing past them.
        {8, 5, 5, {true, true, true, true}, true, true},
        {1, 1, 1, {false, false, false, false}, false, false},
    };
    // A full list of three still accepts a new set, since the latest can give way; with a single
    // slot there are only the current settings, which cannot, so both adding and deleting are off.
    for (const auto& c : cases) {
        std::list<ConfigSet> sets = FourToCome();
        // Shrinking keeps the front of the list, so the current settings remain and the latest
        // sets go first.
        sets.resize(static_cast<std::size_t>(c.sets));
        Edited(sets, c.slots, [&](CDialog& e) {
            for (int row = 0; row < 5; ++row) {
                const bool shown = row < c.rowsShown;
                EXPECT_EQ(!ItemText(e, Visu::IDC_MODE_LINE + row).IsEmpty(), shown) << c.slots << " row " << row;
                // The enabled state is checked only for rows that have a slot; rows past the slots
                // are checked for empty text alone.
                if (row < std::min(c.slots, 5)) {
                    EXPECT_EQ(Enabled(e, Visu::IDC_PRESSURE_LINE + row), shown) << c.slots << " row " << row;
                }
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + k), c.change[static_cast<std::size_t>(k)])
                    << c.slots << "/" << c.sets << " set " << k + 1;
            EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_DELETE_SET), c.deletable) << c.slots << "/" << c.sets;
            EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_NEW_SET), c.addable) << c.slots << "/" << c.sets;
        });
    }
}

TEST_F(BilevelProgrammedSets, DeleteRemovesTheLatestSetAndRenumbersUntilOnlyTheCurrentSettingsRemain) {
    std::list<ConfigSet> sets = FourToCome();
    sets.resize(3);
    const auto edited = Edited(sets, 5, [&](CDialog& e) {
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
        EXPECT_EQ(ItemText(e, Visu::IDC_MODE_LINE + 2), u"");
        // The emptied row keeps its number in the frame but loses the date, which only a set can
        // supply.
        EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 2), u"Modification of settings No. 2");
        EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 1));
        EXPECT_TRUE(Enabled(e, Edit::IDC_BUTTON_DELETE_SET));
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
        EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_DELETE_SET));
        EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST));
        // A third click, on the disabled button, must change nothing: the list is already down to
        // the current settings.
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
    });
    EXPECT_EQ(Ipaps(edited), std::vector<int>{100}) << "the current settings stay";
    EXPECT_EQ(edited.front().m_SetNumber, 0u);
}

TEST_F(BilevelProgrammedSets, ACpapSetOfTheMapleIsEditedUnderItsOwnModeAndModel) {
    // Replaces the model set by the fixture before any dialog is built, so the data object and
    // both sets agree on the Maple.
    data.SetDeviceType(MORVANE_MAPLE);
    CBILSettings cpap = Set(MORVANE_MAPLE, 100, Day(12));
    cpap.SetBilevelMode(false);
    Edited({ConfigSet(Set(MORVANE_MAPLE, 100, Day(10))), ConfigSet(cpap)}, 5, [&](CDialog& e) {
        // Cancelling is enough, as the title is recorded first. The current settings are bilevel,
        // so a CPAP title can only come from the set being edited.
        AnswerSettings(false);
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_CHANGE_FIRST);
    });
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], u"CPAP  Morvane Maple");
}

}  // namespace
