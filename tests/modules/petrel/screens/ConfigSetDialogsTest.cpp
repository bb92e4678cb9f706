// The bilevel programmed settings sets' dialogs: the three lines of a set by mode and model, and
// the road from the viewing dialog through the editing one (a new set dated between two others,
// edited in the settings window titled with its mode and model) back to the list the device view
// writes.

#include <list>
#include <optional>
#include <vector>

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/CPAPSettingsView.h"
#include "modules/petrel/screens/ConfigSettingsDlg.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SetDateAnswer.h"

namespace {

using namespace screens_test;
using petrel::ConfigSet;
using petrel::ConfigSettingsDlg;
using petrel::ConfigSetVisuDlg;
using petrel::CTernBilSettings;
using Visu = ConfigSetVisuDlg;
using Edit = ConfigSettingsDlg;

// Checks how a bilevel settings set is put into words and how a list of sets changes on its way
// through three nested modal windows. Bilevel and Cpap build settings with pressures in tenths, so
// 150 is 15.0; SetTexts is tested on them without a window. The dialog test queues each window's
// handler before the click that opens it, and reads the resulting list from m_Sets once the
// viewing dialog has returned. All dates fall in May 2026, and their order decides a set's place
// in the list.
CMyOleDateTime At(int day, int hour = 10, int minute = 0) {
    return CMyOleDateTime(2026, 5, day, hour, minute, 0);
}

CTernBilSettings Bilevel(DeviceType model, int ipap, const CMyOleDateTime& date) {
    CTernBilSettings s(model);
    s.SetBilevelMode(true);
    s.SetHighPressureSetting(ipap);
    s.SetLowPressureSetting(50);
    s.SetSensibiliteInspiBil(5);
    s.SetSensibiliteExpiBil(4);
    // Tenths of a breath per minute, shown without the fraction: 155 is expected as 15bpm, not 16.
    s.SetBackUpFrequency(155);
    s.SetIERatio(120);
    s.SetRiseTime(3);
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetConfigDateTime(date);
    return s;
}

CTernBilSettings Cpap(int pressure, unsigned patient, bool alter) {
    // Starts from a full bilevel set, so the ramp and comfort values are shared, and the IPAP and
    // EPAP left in it must not show up in the CPAP texts.
    CTernBilSettings s = Bilevel(SOMNIVALE_MAPLE, 150, At(1));
    s.SetBilevelMode(false);
    s.SetConsPressure(pressure);
    s.SetPatientPressure(patient);
    s.SetPressureAlter(alter);
    return s;
}

// Reduces a list to its IPAP values in tenths, in list order, so one comparison checks both which
// sets are there and how they are sorted.
std::vector<int> Ipaps(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& s : sets) out.push_back(s.m_Settings.GetIPAPSetting());
    return out;
}

TEST(BilevelSetTexts, ThreeLinesDescribeEachSetByModeAndModel) {
    CTernBilSettings hpa = Bilevel(SOMNIVALE_MAPLE, 150, At(1));
    // Only the unit changes, the stored tenths do not: 15.0 cmH2O * 0.98 gives 14.7 hPa, and 5.0
    // gives 4.9. It must be set before the table below copies the settings.
    hpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    const struct {
        const char* what;
        CTernBilSettings settings;
        const char16_t* mode;
        const char16_t* ramp;
        const char16_t* pressure;
    } cases[] = {
        {"CPAP without alteration", Cpap(100, 100, false), u"Mode : CPAP",
         u"Ramp=15min [max=30min] [Comfort pressure 5.0cmH2O]",
         u"Prescribed pressure :  10.0cmH2O [Pressure alter : no]"},
        // The alteration as the patient's offset from the prescribed pressure, either way.
        {"CPAP with the patient pressure above", Cpap(100, 115, true), u"Mode : CPAP",
         u"Ramp=15min [max=30min] [Comfort pressure 5.0cmH2O]",
         u"Prescribed pressure :  10.0cmH2O [Pressure alter : yes (+1.5cmH2O)]"},
        {"CPAP with the patient pressure below", Cpap(100, 85, true), u"Mode : CPAP",
         u"Ramp=15min [max=30min] [Comfort pressure 5.0cmH2O]",
         u"Prescribed pressure :  10.0cmH2O [Pressure alter : yes (-1.5cmH2O)]"},
        {"bilevel on a MapleST: the backup rate and the I:E ratio", Bilevel(SOMNIVALE_MAPLEST, 150, At(1)),
         u"Mode Bilevel [SI=5][SE=4] [Fr=15bpm]", u"Ramp=15min [max=30min] [Comfort pressure 5.0cmH2O]",
         u"IPAP=15.0cmH2O - EPAP=5.0cmH2O [rt=3] [I/E= 1/2.0 (33%)]"},
        {"bilevel on a Maple: neither", Bilevel(SOMNIVALE_MAPLE, 150, At(1)), u"Mode Bilevel [SI=5][SE=4]",
         u"Ramp=15min [max=30min] [Comfort pressure 5.0cmH2O]", u"IPAP=15.0cmH2O - EPAP=5.0cmH2O [rt=3]"},
        {"pressures in the set's own unit", hpa, u"Mode Bilevel [SI=5][SE=4]",
         u"Ramp=15min [max=30min] [Comfort pressure 4.9hPa]", u"IPAP=14.7hPa - EPAP=4.9hPa [rt=3]"},
    };
    // This test has no fixture, so it registers the string table itself before the first SetTexts.
    heron::RegisterStringTable();
    for (const auto& c : cases) {
        CString mode, ramp, pressure;
        ConfigSetVisuDlg::SetTexts(c.settings, mode, ramp, pressure);
        EXPECT_EQ(mode, c.mode) << c.what << ": " << mode.ToUtf8();
        EXPECT_EQ(ramp, c.ramp) << c.what << ": " << ramp.ToUtf8();
        EXPECT_EQ(pressure, c.pressure) << c.what << ": " << pressure.ToUtf8();
    }
}

class BilevelSetDialogs : public ScreensTest {
protected:
    BilevelSetDialogs() {
        data.SetDeviceType(SOMNIVALE_MAPLEST);
        // IPAP 14.0 on day 10 makes the settings in force differ from both programmed sets, so
        // each can be told apart by its IPAP alone.
        data.CurrentSettings() = Bilevel(SOMNIVALE_MAPLEST, 140, At(10));
    }
    // The device's list: the settings in force (dated the device's clock, day 10), sets on days
    // 12 and 15.
    std::list<ConfigSet> DeviceList() {
        return {ConfigSet(data.CurrentSettings()), ConfigSet(Bilevel(SOMNIVALE_MAPLEST, 160, At(12))),
                ConfigSet(Bilevel(SOMNIVALE_MAPLEST, 170, At(15)))};
    }
    void AnswerDate(const CMyOleDateTime& date) { screenkit::AnswerSetDate(driver, date); }
    // The next settings window raises IPAP by one step and saves, or is cancelled.
    void AnswerSettings(bool save, CString* title = nullptr) {
        // The handler runs later, when the settings window opens, so the string behind title must
        // still exist then. It is filled before the save or cancel choice, which lets both rounds
        // check it.
        driver.OnNextDialog([this, save, title](CDialog& d) {
            auto* dialog = dynamic_cast<petrel::DlgCPAPSettings*>(&d);
            ASSERT_NE(dialog, nullptr);
            petrel::CPAPSettingsView* form = dialog->GetForm();
            ASSERT_NE(form, nullptr);
            if (title) *title = form->GetTitle();
            // One step to the right adds 10 tenths: the 17.0 the new set starts with becomes 18.0.
            if (save) Scroll(*form, petrel::CPAPSettingsView::IDC_IPAP_BAR, SB_LINERIGHT);
            if (save) driver.GrabToPng(&d, ShotPath("petrel-programmed-set-settings"));
            // The click goes to the form inside the window, which holds the buttons, and not to
            // the window itself.
            driver.ClickDlgItem(form, save ? petrel::CPAPSettingsView::IDC_BUTTON_SAVE : IDCANCEL);
            driver.Pump();
        });
    }

    petrel::CTernBilData data;
};

TEST_F(BilevelSetDialogs, ANewSetBetweenTwoIsEditedInTheSettingsWindowAndHandedBack) {
    // Each round has its own dialog and a fresh device list, so the cancelled round leaves no set
    // behind for the saved one.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        Visu visu(&data, nullptr);
        visu.m_SlotCount = 8;
        visu.m_Sets = DeviceList();
        CString title;
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowTextString(), u"Display of Programmed settings");
            // Control ids run on by row: row 0 is the current settings and row n is programmed set
            // n, so + 2 is the set of day 15.
            EXPECT_EQ(ItemText(d, Visu::IDC_ROW_FRAME + 2), u"Modification of settings No. 2 on 05/15/2026 10:00");
            EXPECT_EQ(ItemText(d, Visu::IDC_MODE_LINE + 1), u"Mode Bilevel [SI=5][SE=4] [Fr=15bpm]");
            // The first 15 characters end just after the IPAP, so the rest of the line is not
            // compared here.
            EXPECT_EQ(ItemText(d, Visu::IDC_PRESSURE_LINE + 2).Left(15), u"IPAP=17.0cmH2O ");
            // The device list fills rows 0 to 2; row 3 has no set and stays blank.
            EXPECT_EQ(ItemText(d, Visu::IDC_RAMP_LINE + 3), u"");
            if (save) driver.GrabToPng(&d, ShotPath("petrel-programmed-sets-view"));
            // Queued from inside the viewing dialog's handler, just before the click that opens
            // the editing dialog on top of it.
            driver.OnNextDialog([&](CDialog& e) {
                EXPECT_EQ(e.GetWindowTextString(), u"Programmed settings modification");
                EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME), u"Current settings");
                // The date answer is set up before the settings answer, in the order the new set
                // asks for them, and both before the click on the button.
                AnswerDate(At(13, 8, 30));
                AnswerSettings(save, &title);
                driver.ClickDlgItem(&e, Edit::IDC_BUTTON_NEW_SET);
                // The third change button belongs to a third programmed set, which exists only
                // when the new one was saved.
                EXPECT_EQ(Enabled(e, Edit::IDC_BUTTON_CHANGE_FIRST + 2), save);
                if (save) {
                    // Day 13 falls between days 12 and 15, so the new set takes number 2 and the
                    // set of day 15 moves down.
                    EXPECT_EQ(ItemText(e, Visu::IDC_ROW_FRAME + 2),
                              u"Modification of settings No. 2 on 05/13/2026 08:30");
                    driver.GrabToPng(&e, ShotPath("petrel-programmed-sets-edit"));
                }
                driver.ClickDlgItem(&e, IDOK);
            });
            driver.ClickDlgItem(&d, Visu::IDC_BUTTON_MODIFICATION);
        });
        // The handler never presses OK in the viewing dialog: accepting the edit has to end it
        // with IDOK as well.
        EXPECT_EQ(visu.DoModal(), IDOK);
        EXPECT_EQ(title, u"Bilevel  Somnivale MapleST");
        // The new set starts from the latest one (17.0) and is raised one step (1.0); cancelled, it
        // goes.
        EXPECT_EQ(Ipaps(visu.m_Sets),
                  save ? (std::vector<int>{140, 160, 180, 170}) : (std::vector<int>{140, 160, 170}));
        if (save) {
            EXPECT_EQ(std::next(visu.m_Sets.begin(), 2)->GetConfigDateTime(), At(13, 8, 30));
        }
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

}  // namespace
