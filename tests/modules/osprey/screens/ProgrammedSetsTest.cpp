// The Osprey programmed settings sets: a new set, the three lines of a set in its own unit, the
// road from the viewing dialog through the editing one and the settings window back to the list
// the device view writes, and the refusals captioned by the connected model.

#include <optional>

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/ConfigSettingsDlg.h"
#include "modules/osprey/screens/DlgCPAPSettings.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SetDateAnswer.h"

// Checks programmed settings sets from the bare record up to the chain of modal dialogs that edits
// them. A dialog call blocks until the dialog closes, so its answer is queued with
// driver.OnNextDialog before the click or DoModal that opens it, and a dialog opened from another
// is answered from inside the outer answer. The dialogs take their sets in m_Sets and leave the
// result there, which the tests read once DoModal returns. Sets are told apart by their prescribed
// pressure, so comparing the pressures shows which sets remain and in what order.
HERON_DECLARE_EMBEDDED_RESOURCES(osprey)

namespace {

using namespace screens_test;
using osprey::ConfigSet;
using osprey::ConfigSettingsDlg;
using osprey::ConfigSetVisuDlg;
using osprey::COspreySettings;
using Visu = ConfigSetVisuDlg;
using Edit = ConfigSettingsDlg;
using Form = osprey::CPAPSettingsView;

// The month is fixed and the hour defaults to 10:00, so the day alone orders the sets: At(15) is
// shown by the dialogs as 05/15/2026 10:00.
CMyOleDateTime At(int day, int hour = 10, int minute = 0) {
    return CMyOleDateTime(2026, 5, day, hour, minute, 0);
}

// Pressures are in tenths of cmH2O: 100 is shown as 10.0cmH2O and the comfort pressure 50 as
// 5.0cmH2O. Mode 0 is plain CPAP. The patient pressure equals the prescribed one, so a test of the
// alteration has to set its own.
COspreySettings Cpap(int pressure, const CMyOleDateTime& date, DeviceType code = MORVANE_CEDAR) {
    COspreySettings s(code);
    s.SetModeOsprey(0);
    s.SetConsPressure(pressure);
    s.SetPatientPressure(static_cast<unsigned>(pressure));
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetConfigDateTime(date);
    return s;
}

// Keeps the order of the list, so one comparison covers both the sets left and their places. It
// needs a different pressure for each set of a test.
std::vector<int> Pressures(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& s : sets) out.push_back(s.m_Settings.GetConsPressure());
    return out;
}

TEST(OspreyConfigSet, ANewSetIsClearedAndDatedNowAndSetsOrderByDate) {
    COspreySettings changed(MORVANE_CEDAR);
    changed.SetConsPressure(150);
    // Taken before the set is made. The check below is "not earlier than", so a set made within
    // the same clock tick still passes.
    const CMyOleDateTime before = CMyOleDateTime::GetTickCount();
    ConfigSet fresh;
    EXPECT_EQ(fresh.GetNumber(), 0u);
    EXPECT_EQ(fresh.m_Settings.GetConsPressure(), COspreySettings(MORVANE_CEDAR).GetConsPressure());
    EXPECT_FALSE(fresh.GetConfigDateTime() < before);
    EXPECT_TRUE(ConfigSet(Cpap(100, At(1))) < ConfigSet(Cpap(100, At(2))));
    // Two equal dates are not less than each other, the strict ordering that sorting a list relies
    // on.
    EXPECT_FALSE(ConfigSet(Cpap(100, At(2))) < ConfigSet(Cpap(100, At(2))));
}

TEST(OspreyProgrammedSetTexts, ThreeLinesDescribeEachSetInItsOwnUnit) {
    COspreySettings autoFl = Cpap(100, At(1));
    // The two mode flags together give "A-PAP+FL". The command limit of 120 set below appears in
    // the mode line as 12.0cmH2O, and the 15 minutes are then labelled latency time, not ramp
    // time.
    autoFl.SetModeOsprey(osprey::MODE_APNEA | osprey::MODE_FLOW_LIMITATION);
    autoFl.SetMinPressure(60);
    autoFl.SetMaxPressure(160);
    autoFl.SetPresMaxCmdPause(120);
    COspreySettings altered = Cpap(100, At(1));
    altered.SetPressureAlter(1);
    // Differs from the prescribed 100, so that the "+8.5cmH2O" in the text can come from the
    // patient pressure alone.
    altered.SetPatientPressure(85);
    COspreySettings hpa = Cpap(100, At(1));
    // The unit changes the text and not the stored tenths of cmH2O: the comfort pressure 50 is 5.0
    // x 0.980665 = 4.90, shown as 4.9hPa.
    hpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    const struct {
        const char* what;
        COspreySettings settings;
        const char16_t* mode;
        const char16_t* ramp;
        const char16_t* pressure;
    } cases[] = {
        {"A-PAP with the command on flow limitation", autoFl, u"Mode : A-PAP A-PAP+FL (12.0cmH2O)",
         u"Latency time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
         u"Max pressure=16.0cmH2O-Min pressure=6.0cmH2O"},
        {"CPAP without alteration", Cpap(100, At(1)), u"Mode : CPAP",
         u"Ramp time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
         u"Prescribed pressure :  10.0cmH2O [Pressure alter : no]"},
        {"CPAP with alteration", altered, u"Mode : CPAP", u"Ramp time:15min [max=30min] [Comfort pressure:5.0cmH2O]",
         u"Prescribed pressure :  10.0cmH2O [Pressure alter : yes (+8.5cmH2O)]"},
        // 100 tenths of cmH2O are 9.8 hPa, not "10.0hPa".
        {"hectopascals", hpa, u"Mode : CPAP", u"Ramp time:15min [max=30min] [Comfort pressure:4.9hPa]",
         u"Prescribed pressure :  9.8hPa [Pressure alter : no]"},
    };
    heron::RegisterStringTable();
    for (const auto& c : cases) {
        CString mode, ramp, pressure;
        Visu::SetTexts(c.settings, mode, ramp, pressure);
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(ramp, c.ramp) << c.what;
        EXPECT_EQ(pressure, c.pressure) << c.what;
    }
}

class OspreyProgrammedSets : public ScreensTest {
protected:
    OspreyProgrammedSets() {
        // The resources are registered once per program run. The table and its registration are
        // static because they must outlive this test's fixture; later fixtures find the template
        // and skip the block.
        if (!platform::ui::FindDialogTemplate(Form::kTemplate)) {
            static platform::ResourceTable table("OspreyProgrammedSets");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(osprey), "osprey");
        }
        data.CurrentSettings() = Cpap(100, At(10));
    }
    // The device's list: current settings (dated the device's clock, day 10), sets on days 12
    // and 15.
    std::list<ConfigSet> DeviceList() {
        // The current settings come first and count as number 0, so the set of day 12 is No. 1 and
        // that of day 15 is No. 2.
        return {ConfigSet(data.CurrentSettings()), ConfigSet(Cpap(110, At(12))), ConfigSet(Cpap(120, At(15)))};
    }
    void AnswerDate(const CMyOleDateTime& date) { screenkit::AnswerSetDate(driver, date); }
    // The next settings window raises the pressure by one step and saves, or is cancelled.
    void AnswerSettings(bool save, CString* title = nullptr) {
        // The handler runs after this method has returned, so `save` and `title` are captured by
        // value, and the string behind `title` must live until the settings window has closed.
        driver.OnNextDialog([this, save, title](CDialog& d) {
            auto* dialog = dynamic_cast<osprey::DlgCPAPSettings*>(&d);
            ASSERT_NE(dialog, nullptr);
            Form* form = dialog->GetForm();
            ASSERT_NE(form, nullptr);
            if (title) *title = form->GetWindowTextString();
            EXPECT_FALSE(Visible(*form, Form::IDC_BUTTON_PROGRAMMED));
            // One step is 10 tenths: a set of 120 comes back as 130.
            if (save) Scroll(*form, Form::IDC_CPAP_BAR, SB_LINERIGHT);
            driver.ClickDlgItem(form, save ? Form::IDC_BUTTON_SAVE : Form::IDC_BUTTON_CANCEL);
            driver.Pump();
        });
    }

    osprey::COspreyData data;
};

TEST_F(OspreyProgrammedSets, ModificationEditsTheSetsStillToComeAndHandsBackTheList) {
    Visu visu(data, nullptr);
    visu.m_SlotCount = 5;
    visu.m_Sets = DeviceList();
    // The list becomes days 10, 8, 12 and 15. The view shows all four, so day 15 is No. 3 there;
    // the editing dialog leaves out day 8, which makes day 12 its No. 1.
    visu.m_Sets.insert(std::next(visu.m_Sets.begin()), ConfigSet(Cpap(90, At(8))));  // already in force
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), u"Display of Programmed settings");
        EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 3), u"Modification of settings No. 3 on 05/15/2026 10:00");
        driver.GrabToPng(&d, ShotPath("osprey-programmed-sets-view"));
        driver.OnNextDialog([&](CDialog& e) {
            EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 1), u"Modification of settings No. 1 on 05/12/2026 10:00");
            driver.GrabToPng(&e, ShotPath("osprey-programmed-sets-edit"));
            CString title;
            AnswerSettings(true, &title);
            // The buttons count from the first set still to come, so offset 1 is day 15. The click
            // returns after the nested settings window has closed, which is why the title can be
            // checked on the next line.
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_CHANGE_FIRST + 1);
            EXPECT_EQ(title, u"CPAP  Morvane Cedar");
            driver.ClickDlgItem(&e, IDOK);
        });
        driver.ClickDlgItem(&d, Visu::IDC_BUTTON_MODIFICATION);
    });
    // The view gets no OK of its own: confirming the editing dialog ends it with IDOK as well.
    EXPECT_EQ(visu.DoModal(), IDOK);
    // The past set of 90 is gone and 120 has become 130.
    EXPECT_EQ(Pressures(visu.m_Sets), (std::vector<int>{100, 110, 130}));
    EXPECT_EQ(visu.m_Sets.back().GetConfigDateTime(), At(15)) << "the date stays with the set";
}

TEST_F(OspreyProgrammedSets, NewSetsAreRefusedInBoxesCaptionedByTheConnectedModel) {
    // The device's clock stands at day 10. Day 9 lies before it, and day 10 at 10:00 is exactly
    // the date of the current settings.
    const struct {
        DeviceType model;
        CMyOleDateTime date;
        const char16_t* caption;
        const char16_t* text;
    } cases[] = {
        {MORVANE_CEDAR, At(9), u"Morvane Cedar", u"Date before the current date."},
        {MORVANE_BIRCH, At(10), u"Morvane Birch", u"Date still programmed."},
    };
    for (const auto& c : cases) {
        // The model must be in place before DeviceList copies the current settings into the list.
        data.CurrentSettings() = Cpap(100, At(10), c.model);
        Edit edit(data, nullptr);
        edit.m_SlotCount = 5;
        edit.m_Sets = DeviceList();
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& e) {
            AnswerDate(c.date);
            driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
            driver.ClickDlgItem(&e, IDOK);
        });
        edit.DoModal();
        EXPECT_EQ(Pressures(edit.m_Sets), (std::vector<int>{100, 110, 120}));
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].caption, c.caption);
        EXPECT_EQ(driver.Boxes()[0].text, c.text);
        // The low four bits of a message box type hold its buttons; the mask drops the icon and
        // other flags.
        EXPECT_EQ(driver.Boxes()[0].type & 0x0F, static_cast<UINT>(MB_OK)) << "nothing to answer";
    }
}

TEST_F(OspreyProgrammedSets, AFullListLosesItsLatestSetOnlyWhenTheNewOneIsConfirmed) {
    for (const bool save : {false, true}) {
        Edit edit(data, nullptr);
        edit.m_SlotCount = 5;
        edit.m_Sets = DeviceList();
        edit.m_Sets.push_back(ConfigSet(Cpap(130, At(18))));
        // Five sets with the current one, as many as m_SlotCount allows.
        edit.m_Sets.push_back(ConfigSet(Cpap(140, At(20))));
        driver.OnNextDialog([&](CDialog& e) {
            // The date is asked before the settings, and the answers are queued in that order.
            AnswerDate(At(13));
            CString title;
            AnswerSettings(save, &title);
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

}  // namespace
