// The programmed settings sets: the three lines of a set, the rows of the viewing dialog, the
// road from the viewing dialog through the editing one back to the list the device view writes,
// and the editing: new sets in date order with their refusals, a full list, deletion.

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/ConfigSettingsDlg.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SetDateAnswer.h"

namespace {

using namespace screens_test;
using gannet::ConfigSet;
using gannet::ConfigSettingsDlg;
using gannet::ConfigSetVisuDlg;
using gannet::CTernAutoSettings;
using Visu = ConfigSetVisuDlg;
using Edit = ConfigSettingsDlg;

// Checks the dialogs that show and edit a list of dated settings sets, where the first entry is
// the current settings and the later ones are programmed changes. The helpers build dates in May
// 2026 and sets that differ by their pressure, so a whole list can be compared by its pressures.
// Answers for nested dialogs are queued with the driver before the click that opens them, because
// that click runs the nested dialog to its end. The edited list is read from m_Sets once DoModal
// has returned.
CMyOleDateTime At(int day, int hour = 10, int minute = 0) {
    return CMyOleDateTime(2026, 5, day, hour, minute, 0);
}

// Pressures are in tenths of cmH2O, so 100 reads as 10.0cmH2O. The patient pressure starts equal
// to the prescribed one; a case that wants an altered pressure sets both the flag and another
// patient pressure.
CTernAutoSettings Cpap(int pressure, const CMyOleDateTime& date) {
    CTernAutoSettings s(SOMNIVALE_CEDAR);
    s.SetModeOsprey(0, false);
    s.SetConsPressure(pressure);
    s.SetPatientPressure(static_cast<unsigned>(pressure));
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetConfigDateTime(date);
    return s;
}

// Keeps the list order, so one comparison shows a set that is missing, added or misplaced. This
// works because the sets in a test list have different pressures.
std::vector<int> Pressures(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& s : sets) out.push_back(s.m_Settings.GetConsPressure());
    return out;
}

TEST(ProgrammedSetTexts, ThreeLinesDescribeEachSet) {
    struct Lines {
        const char16_t* mode;
        const char16_t* ramp;
        const char16_t* pressure;
    };
    CTernAutoSettings autoFl = Cpap(100, At(1));
    // The automatic mode changes the wording of all three lines: a latency time replaces the ramp
    // time, and the maximum and minimum replace the prescribed pressure. The 100 given to Cpap()
    // therefore does not appear in the expected texts.
    autoFl.SetModeOsprey(0x24, false);
    autoFl.SetMinPressure(60);
    autoFl.SetMaxPressure(160);
    autoFl.SetPresMaxCmdPause(120);
    CTernAutoSettings plain = Cpap(100, At(1));
    // The two flags choose the CC+ wording: (true, true) reads "enabled", (false, false) below
    // reads "Blocked", and a set left as Cpap() built it reads "disabled".
    plain.SetCCPlusConfig(true, true);
    CTernAutoSettings altered = Cpap(100, At(1));
    altered.SetEnableDisableFlag(gannet::ENABLE_PRESSURE_ALTER);
    altered.SetPatientPressure(85);
    altered.SetCCPlusConfig(false, false);
    CTernAutoSettings hpa = Cpap(100, At(1));
    hpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    const struct {
        const char* what;
        CTernAutoSettings settings;
        Lines expected;
    } cases[] = {
        {"auto-CPAP with the command on flow limitation",
         autoFl,
         {u"Mode : A-PAP A-PAP+FL (12.0cmH2O)", u"Latency time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
          u"Max pressure=16.0cmH2O-Min pressure=6.0cmH2O [Comfort calibration CC+ : disabled]"}},
        {"CPAP without alteration",
         plain,
         {u"Mode : CPAP", u"Ramp time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
          u"Prescribed pressure :  10.0cmH2O [Pressure alter : no] [Comfort calibration CC+ : enabled]"}},
        {"CPAP with alteration, the patient pressure signed",
         altered,
         {u"Mode : CPAP", u"Ramp time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
          u"Prescribed pressure :  10.0cmH2O [Pressure alter : yes (+8.5cmH2O)] [Comfort calibration CC+ : Blocked]"}},
        // The user's unit: 100 tenths of cmH2O are 9.8 hPa, not "10.0hPa".
        {"hectopascals",
         hpa,
         {u"Mode : CPAP", u"Ramp time:15min [max=30min] [Comfort pressure:4.9hPa]",
          u"Prescribed pressure :  9.8hPa [Pressure alter : no] [Comfort calibration CC+ : disabled]"}},
    };
    // A plain TEST has no ScreensTest constructor behind it, so the string table has to be
    // registered here.
    heron::RegisterStringTable();
    for (const auto& c : cases) {
        CString mode, ramp, pressure;
        Visu::SetTexts(c.settings, mode, ramp, pressure);
        EXPECT_EQ(mode, c.expected.mode) << c.what;
        EXPECT_EQ(ramp, c.expected.ramp) << c.what;
        EXPECT_EQ(pressure, c.expected.pressure) << c.what;
    }
}

// Gives the tests one device whose current settings carry the device's clock. Sets dated before
// that moment count as due, later ones as still programmed.
class ProgrammedSets : public ScreensTest {
protected:
    ProgrammedSets() {
        data.CurrentSettings() = Cpap(100, At(1));
        // Replaces the day 1 given just above. Day 10 is what the dates in the tests are measured
        // against: day 9 is refused as past and day 13 is accepted.
        data.CurrentSettings().SetConfigDateTime(At(10));
    }
    // The device's list: current settings (dated the device's clock, day 10), sets on days 12
    // and 15.
    std::list<ConfigSet> DeviceList() {
        return {ConfigSet(data.CurrentSettings()), ConfigSet(Cpap(110, At(12))), ConfigSet(Cpap(120, At(15)))};
    }
    // The next SetHourDlg answers `date`, or is cancelled.
    void AnswerDate(std::optional<CMyOleDateTime> date) { screenkit::AnswerSetDate(driver, date); }
    // The next settings dialog raises the pressure by one step and saves, or is cancelled.
    void AnswerSettings(bool save, CString* title = nullptr) {
        // The callback runs after this method has returned, so it captures by value. The string
        // behind title must live until the settings dialog has closed.
        driver.OnNextDialog([this, save, title](CDialog& d) {
            auto* dialog = dynamic_cast<gannet::DlgCPAPSettings*>(&d);
            ASSERT_NE(dialog, nullptr);
            gannet::CPAPSettingsView* form = dialog->GetForm();
            ASSERT_NE(form, nullptr);
            if (title) *title = form->GetWindowTextString();
            // One line step adds 10 tenths, so a set of 120 is saved as 130.
            if (save) Scroll(*form, gannet::settings_ids::IDC_PRESSURE_BAR, SB_LINERIGHT);
            driver.ClickDlgItem(form, save ? gannet::settings_ids::IDC_BUTTON_SAVE : IDCANCEL);
            driver.Pump();
        });
    }
    // Must run before DoModal. The editing dialog goes through here too, as it derives from the
    // viewing one. The slots include the current settings: the default 5 leaves room for four
    // programmed sets.
    void Prepare(Visu& dlg, std::list<ConfigSet> sets, int slots = 5) {
        dlg.m_SlotCount = slots;
        dlg.m_Sets = std::move(sets);
    }

    // The dialogs are given its address; they are locals of the test bodies and so are gone before
    // the fixture is.
    gannet::CTernAutoData data;
};

TEST_F(ProgrammedSets, ViewingDialogShowsOneRowPerSetAndModificationHandsBackTheEditedList) {
    Visu visu(&data, nullptr);
    std::list<ConfigSet> sets = DeviceList();
    // The list becomes day 10, 8, 12, 15 with pressures 100, 90, 110, 120. The viewing dialog
    // shows the day 8 set as No. 1, but the editing dialog must leave it out.
    sets.insert(std::next(sets.begin()), ConfigSet(Cpap(90, At(8))));  // already due: not edited again
    Prepare(visu, sets);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), u"Display of Programmed settings");
        EXPECT_EQ(ItemText(d, Visu::IDC_BUTTON_MODIFICATION), u"Modification");
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 1), u"Modification of settings No. 1 on 05/08/2026 10:00");
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 3), u"Modification of settings No. 3 on 05/15/2026 10:00");
        // Four entries fill rows 0 to 3, so row 4 has no set: its title carries no date and its
        // lines are empty and disabled.
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 4), u"Modification of settings No. 4");
        EXPECT_EQ(ItemText(d, Visu::IDC_MODE_LINE + 4), u"");
        EXPECT_FALSE(Enabled(d, Visu::IDC_MODE_LINE + 4));
        EXPECT_NE(ItemText(d, Visu::IDC_PRESSURE_LINE + 2).Find(u"11.0cmH2O"), -1);
        driver.GrabToPng(&d, ShotPath("gannet-programmed-sets-view"));
        // Queued inside the first callback, since the editing dialog opens during the Modification
        // click further down.
        driver.OnNextDialog([&](CDialog& e) {
            EXPECT_EQ(e.GetWindowTextString(), u"Programmed settings modification");
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME), u"Current settings");
            // With the day 8 set gone the numbering closes up, and the day 12 set that was No. 2
            // is now No. 1.
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 1), u"Modification of settings No. 1 on 05/12/2026 10:00");
            EXPECT_TRUE(Enabled(e, Edit::IDC_BUTTON_DELETE_SET));
            // The change buttons count from the first programmed set, not from the current
            // settings: +1 belongs to set No. 2 on day 15, and +2 has no set to change.
            EXPECT_TRUE(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 1));
            EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 2));
            EXPECT_EQ(ItemText(e, Edit::IDC_BUTTON_CHANGE_FIRST), u"Modification of settings No. 1");
            driver.GrabToPng(&e, ShotPath("gannet-programmed-sets-edit"));
            CString title;
            AnswerSettings(true, &title);
            // The settings dialog opens and closes within this click, so title is filled by the
            // time it is compared.
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_CHANGE_FIRST + 1);
            EXPECT_EQ(title, u"CPAP  Somnivale Cedar");
            driver.ClickDlgItem(&e, IDOK);
        });
        driver.ClickDlgItem(&d, Visu::IDC_BUTTON_MODIFICATION);
    });
    // Nothing clicks OK in the viewing dialog: confirming the editing dialog closes both.
    EXPECT_EQ(visu.DoModal(), IDOK);
    EXPECT_EQ(Pressures(visu.m_Sets), (std::vector<int>{100, 110, 130}));
    EXPECT_EQ(visu.m_Sets.back().GetConfigDateTime(), At(15)) << "the date stays with the set";
}

TEST_F(ProgrammedSets, EditingCancelledLeavesTheViewingDialogsList) {
    Visu visu(&data, nullptr);
    Prepare(visu, DeviceList());
    driver.OnNextDialog([&](CDialog& d) {
        driver.OnNextDialog([&](CDialog& e) {
            // The deletion is made in the editing dialog's own list, so cancelling must throw it
            // away. The viewing dialog then stays open, unlike after OK.
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
            driver.ClickDlgItem(&e, IDCANCEL);
        });
        driver.ClickDlgItem(&d, Visu::IDC_BUTTON_MODIFICATION);
        EXPECT_TRUE(d.IsModalLoopRunning());
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(visu.DoModal(), IDCANCEL);
    EXPECT_EQ(Pressures(visu.m_Sets), (std::vector<int>{100, 110, 120}));
}

TEST_F(ProgrammedSets, NewSetsTakeTheirPlaceByDateAndBadDatesAreRefused) {
    // A new set starts from the latest one, 120, and is saved one step higher, so 130 marks it
    // wherever it lands. Day 13 falls between days 12 and 15 and gives 100, 110, 130, 120.
    const struct {
        const char* what;
        std::optional<CMyOleDateTime> date;
        bool save;
        std::vector<int> pressures;  // after the new set, in list order
        const char16_t* box;
    } cases[] = {
        {"between two sets, from the latest settings", At(13), true, {100, 110, 130, 120}, nullptr},
        {"after the last", At(20), true, {100, 110, 120, 130}, nullptr},
        {"settings dialog cancelled", At(13), false, {100, 110, 120}, nullptr},
        {"date dialog cancelled", std::nullopt, true, {100, 110, 120}, nullptr},
        {"before the device's clock", At(9), true, {100, 110, 120}, u"Date before the current date."},
        {"the date of a set", At(12), true, {100, 110, 120}, u"Date still programmed."},
        {"the device's clock itself", At(10), true, {100, 110, 120}, u"Date still programmed."},
    };
    for (const auto& c : cases) {
        Edit edit(&data, nullptr);
        Prepare(edit, DeviceList());
        // The driver is shared by the cases, so a warning left from the case before would spoil
        // the box count.
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& e) {
            AnswerDate(c.date);
            // A cancelled or refused date ends the attempt before the settings dialog opens, so an
            // answer to it is queued only for an accepted date.
            if (c.date && !c.box) AnswerSettings(c.save);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
            const bool added = c.pressures.size() == 4;
            // The list starts with two programmed sets, so the third change button comes alive
            // only when a set was really added.
            EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 2), added) << c.what;
            if (added) {
                EXPECT_NE(ItemText(e, Visu::IDC_ROW_FRAME + 3).Find(u"No. 3 on"), -1) << c.what;
            }
            driver.ClickDlgItem(&e, IDOK);
        });
        EXPECT_EQ(edit.DoModal(), IDOK) << c.what;
        EXPECT_EQ(Pressures(edit.m_Sets), c.pressures) << c.what;
        if (c.box) {
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.what;
            EXPECT_EQ(driver.Boxes()[0].text, c.box) << c.what;
            EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONWARNING) << c.what;
        } else {
            EXPECT_TRUE(driver.Boxes().empty()) << c.what;
        }
        // The numbers follow the list position from 0. After an insertion on day 13 the set of day
        // 15 moves from 2 to 3.
        int number = 0;
        for (const ConfigSet& s : edit.m_Sets) EXPECT_EQ(s.m_SetNumber, static_cast<unsigned>(number++)) << c.what;
    }
}

TEST_F(ProgrammedSets, AFullListLosesItsLatestSetOnlyWhenTheNewOneIsConfirmed) {
    for (const bool save : {false, true}) {
        Edit edit(&data, nullptr);
        std::list<ConfigSet> full = DeviceList();
        full.push_back(ConfigSet(Cpap(130, At(18))));
        full.push_back(ConfigSet(Cpap(140, At(20))));
        // Five entries in the default five slots leave no room for another set.
        Prepare(edit, full);
        driver.OnNextDialog([&](CDialog& e) {
            AnswerDate(At(13));
            // With the cancelled answer the 140 set of day 20 must survive, so it may be dropped
            // only after the save and not as soon as New is pressed.
            AnswerSettings(save);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
            driver.ClickDlgItem(&e, IDOK);
        });
        edit.DoModal();
        // The new set starts from the latest one (14.0) and is raised one step.
        EXPECT_EQ(Pressures(edit.m_Sets),
                  save ? (std::vector<int>{100, 110, 150, 120, 130}) : (std::vector<int>{100, 110, 120, 130, 140}))
            << (save ? "confirmed" : "cancelled");
    }
}

TEST_F(ProgrammedSets, DeleteTakesTheLatestSetAndStopsAtTheCurrentSettings) {
    Edit edit(&data, nullptr);
    Prepare(edit, DeviceList());
    driver.OnNextDialog([&](CDialog& e) {
        // Takes the set of day 15 first, which turns off the change button of No. 2. The second
        // click takes day 12 and leaves only the current settings, which cannot be deleted.
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
        EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 1));
        EXPECT_TRUE(Enabled(e, Edit::IDC_BUTTON_DELETE_SET));
        driver.ClickDlgItem(&e, Edit::IDC_BUTTON_DELETE_SET);
        EXPECT_FALSE(Enabled(e, Edit::IDC_BUTTON_DELETE_SET));
        for (int id = Edit::IDC_BUTTON_CHANGE_FIRST; id <= Edit::IDC_BUTTON_CHANGE_LAST; ++id)
            EXPECT_FALSE(Enabled(e, id)) << id;
        EXPECT_EQ(ItemText(e, Visu::IDC_MODE_LINE + 1), u"");
        driver.ClickDlgItem(&e, IDOK);
    });
    edit.DoModal();
    EXPECT_EQ(Pressures(edit.m_Sets), (std::vector<int>{100}));
}

TEST_F(ProgrammedSets, ADeviceWithFewerSlotsBindsOnlyItsRows) {
    for (const int slots : {0, 3, 8}) {
        Edit edit(&data, nullptr);
        std::list<ConfigSet> sets = DeviceList();
        // A device without slots has no programmed sets, so only the current settings stay in the
        // list.
        if (slots == 0) sets.resize(1);
        Prepare(edit, sets, slots);
        driver.OnNextDialog([&](CDialog& e) {
            // The dialog has five rows, so a device with 8 slots still fills no more than five.
            const int rows = std::min(slots, 5);
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(ItemText(e, Visu::IDC_MODE_LINE + j).IsEmpty(), j >= rows || j >= 3) << slots << " " << j;
            // New needs a slot beside the one of the current settings, hence at least two.
            EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_NEW_SET), rows >= 2) << slots;
            if (slots == 3) {
                // Full at three: a new set replaces the latest once confirmed.
                AnswerDate(At(13));
                AnswerSettings(true);
                driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
            }
            driver.ClickDlgItem(&e, IDOK);
        });
        edit.DoModal();
        if (slots == 3) {
            // The new set starts at 120 and is saved as 130 on day 13, while the old 120 of day 15
            // gives up its slot.
            EXPECT_EQ(Pressures(edit.m_Sets), (std::vector<int>{100, 110, 130}));
        }
    }
}

}  // namespace
