// The fixed-pressure prescription form on a card's record: what the form shows of a record (limits,
// alteration radio, step, ramp), where its bars go, what OK writes into the record and the card,
// Cancel and Default leaving the record as it was, Default then OK taking the default record's
// ramp flag, and the picture of the form.

#include <QColor>
#include <QImage>

#include "modules/kit/screens/CpapRules.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/screens/CStdSettingView.h"
#include "platform/ui/CWinApp.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using shrike::CStdSettingView;
using shrike::CTernStdSettings;
using V = CStdSettingView;

// Set 10.0 with the patient at 9.0, comfort 4.0, ramp 15 of 30 minutes, humidifier level 3.
CTernStdSettings Record(int set = 100, int patient = 90, int alter = 1) {
    CTernStdSettings s;
    s.SetPressure(static_cast<unsigned>(set));
    s.SetPatientPressure(static_cast<unsigned>(patient));
    s.SetPressureAlter(alter);
    s.SetComfortPressure(40);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetHumidifierLevel(3);
    s.SetValidatedHH(1);
    return s;
}

class ShrikeSettingsForm : public ScreensTest {
protected:
    ShrikeSettingsForm() {
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0);
        AfxSetMainWnd(&parent);
    }
    ~ShrikeSettingsForm() override {
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        AfxSetMainWnd(nullptr);
        parent.DestroyWindow();
    }
    // The form as the card page makes it: the record, then the card when there is one.
    CStdSettingView& Open(CTernStdSettings& settings, CTernDeviceSCard* card = nullptr) {
        if (form) form->DestroyWindow();
        form = new CStdSettingView;
        EXPECT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 1));
        form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(&settings), 0);
        if (card) form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(card), 0);
        form->OnInitialUpdate();
        driver.Pump();
        return *form;
    }

    RecordingParent parent;
    CStdSettingView* form = nullptr;
};

TEST(CpapRules, PressuresStepsOffsetsAndRanges) {
    using namespace modkit::cpap;
    const PressureLimits limits{40, 200};
    const struct {
        int set, comfort;
        int setAfter, comfortAfter;
    } checks[] = {
        {250, 60, 200, 60},    // above the maximum: at the maximum
        {30, 10, 40, 40},      // below: at the minimum, the comfort with it
        {100, 120, 100, 100},  // a comfort above the set pressure comes down to it
        {100, 40, 100, 40},
    };
    for (const auto& c : checks) {
        int set = c.set, comfort = c.comfort;
        CheckSetting(set, comfort, limits);
        EXPECT_EQ(set, c.setAfter) << c.set;
        EXPECT_EQ(comfort, c.comfortAfter) << c.set;
    }
    const struct {
        int set, patient, offset;
    } offsets[] = {{100, 90, -10}, {100, 95, -5}, {100, 100, 0}, {100, 105, 5}, {100, 110, 10}, {100, 120, 0}};
    for (const auto& o : offsets) EXPECT_EQ(AlterOffset(o.set, o.patient), o.offset) << o.patient;
    EXPECT_EQ(PatientPressure(195, 10, limits), 200);
    EXPECT_EQ(PatientPressure(45, -10, limits), 40);
    for (const auto& [increment, step] : std::vector<std::pair<int, int>>{{5, 5}, {10, 10}, {7, 10}, {0, 10}})
        EXPECT_EQ(StepOfIncrement(increment), step) << increment;
    EXPECT_EQ(ComfortMaximum(100, 10, limits), 90);
    EXPECT_EQ(ComfortMaximum(45, 10, limits), 40) << "never below the minimum";
    EXPECT_EQ(RampMaximum(60), 45);
    EXPECT_EQ(RampMaximum(-5), 0);
}

TEST_F(ShrikeSettingsForm, TheRecordIsShownWithinItsLimits) {
    const struct {
        const char* what;
        int set, patient, alter;
        const char* increment;
        int radio;  // the alteration radio checked; 0 none
        int step;
        int shownSet;
    } cases[] = {
        {"the patient 1.0 below", 100, 90, 1, "10", modkit::IDC_RADIO_ALTER_M10, 10, 100},
        {"0.5 below with step 0.5", 100, 95, 1, "5", modkit::IDC_RADIO_ALTER_M05, 5, 100},
        {"no offset of the radios", 100, 120, 1, "garbage", modkit::IDC_RADIO_ALTER_0, 10, 100},
        {"above the maximum limit", 250, 250, 0, "0", 0, 10, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIncrement(CString::FromUtf8(c.increment));
        CTernStdSettings s = Record(c.set, c.patient, c.alter);
        CStdSettingView& f = Open(s);
        EXPECT_EQ(f.GetIncrement(), c.step);
        EXPECT_TRUE(Checked(f, c.step == 5 ? V::IDC_RADIO_STEP_05 : V::IDC_RADIO_STEP_10));
        EXPECT_EQ(f.GetPressureBar().GetScrollPos(), c.shownSet);
        EXPECT_EQ(Visible(f, modkit::IDC_PATIENT_PRESSURE), c.alter == 1);
        for (int radio = modkit::IDC_RADIO_ALTER_M10; radio <= modkit::IDC_RADIO_ALTER_P10; ++radio)
            EXPECT_EQ(Checked(f, radio), radio == c.radio) << radio;
        // The comfort bar stops one step below the patient pressure.
        EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), std::max(40, c.patient - c.step));
    }
}

TEST_F(ShrikeSettingsForm, BarsStepAndFollowEachOther) {
    WriteIncrement(u"10");
    CTernStdSettings s = Record();
    CStdSettingView& f = Open(s);
    // The pressure thumb lands on a multiple of the step, the ramp thumb of 5.
    Scroll(f, V::IDC_PRESSURE_BAR, SB_THUMBTRACK, 127);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 120);
    EXPECT_EQ(f.GetWorkingPatientPressure(), 110) << "the -1.0 alteration follows";
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), s.FormatPressure(110));
    Scroll(f, V::IDC_RAMP_BAR, SB_THUMBTRACK, 13);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 10);
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), CString(u"10 min"));
    Scroll(f, V::IDC_PRESSURE_BAR, SB_LINELEFT);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 110);
    Scroll(f, V::IDC_PRESSURE_BAR, SB_RIGHT);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 200);
    EXPECT_EQ(f.GetWorkingPatientPressure(), 190);

    // A maximum ramp time of 0: no ramp to set.
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LEFT);
    EXPECT_EQ(f.GetMaxRampBar().GetScrollPos(), 0);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 0);
    EXPECT_FALSE(Enabled(f, V::IDC_RAMP_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), CString(u" : ---"));
    EXPECT_EQ(ItemText(f, V::IDC_COMFORT_VALUE), CString(u" : ---"));
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR));

    // The alteration switched off: the patient pressure is the set pressure.
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    EXPECT_EQ(f.GetWorkingPatientPressure(), 200);
}

TEST_F(ShrikeSettingsForm, OkWritesTheRecordAndTheCardsGroupsThenReturns) {
    WriteIncrement(u"5");
    shrike::CTernStdSCard card;
    CTernStdSettings s = Record();
    CStdSettingView& f = Open(s, &card);
    EXPECT_TRUE(Visible(f, CTernBaseSettingsView::IDC_CHECK_PRESSURES));
    // A new card carries no group until the user ticks it; its controls wait for it.
    EXPECT_FALSE(Enabled(f, V::IDC_PRESSURE_BAR));
    driver.ClickDlgItem(&f, CTernBaseSettingsView::IDC_CHECK_PRESSURES);
    driver.ClickDlgItem(&f, CTernBaseSettingsView::IDC_CHECK_HUMIDIFIER);
    EXPECT_TRUE(Enabled(f, V::IDC_PRESSURE_BAR));
    Scroll(f, V::IDC_PRESSURE_BAR, SB_LINERIGHT);  // 10.5
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_ALTER_P05);
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_HH_INHIBITED);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_OK);
    EXPECT_EQ(s.GetPressure(), 105u);
    EXPECT_EQ(s.GetPatientPressure(), 110u);
    EXPECT_EQ(s.GetPressureAlter(), 1);
    EXPECT_EQ(s.GetHumidifierLevel(), 3) << "blocked heating keeps the level";
    EXPECT_EQ(s.IsValidatedHH(), 0);
    EXPECT_EQ(ReadIncrement(), 5);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{1115}));
    EXPECT_EQ(card.GetMask() & 0xFFFF,
              CTernBaseSettingsView::kMaskPressures | CTernBaseSettingsView::kMaskHumidifierInhibited);

    // Alteration off: the patient pressure is the set pressure.
    CTernStdSettings off = Record(100, 90, 1);
    Open(off);
    driver.ClickDlgItem(form, modkit::IDC_CHECK_PRESSURE_ALTER);
    driver.ClickDlgItem(form, V::IDC_BUTTON_OK);
    EXPECT_EQ(off.GetPressureAlter(), 0);
    EXPECT_EQ(off.GetPatientPressure(), 100u);
    EXPECT_EQ(parent.commands.size(), 1u) << "no card: nothing for the main window";
}

TEST_F(ShrikeSettingsForm, CancelAndDefaultLeaveTheRecordAsItWas) {
    CTernStdSettings s = Record();
    const CTernStdSettings before = s;
    CStdSettingView& f = Open(s);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_DEFAULT);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), static_cast<int>(CTernStdSettings().GetPressure()));
    EXPECT_EQ(f.GetMaxRampBar().GetScrollPos(), 45);
    EXPECT_FALSE(Checked(f, modkit::IDC_CHECK_PRESSURE_ALTER));
    driver.ClickDlgItem(&f, IDCANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    EXPECT_TRUE(parent.commands.empty()) << "outside the card page Cancel does nothing";
    EXPECT_TRUE(s.IsContentEqual(before));

    shrike::CTernStdSCard card;
    CStdSettingView& g = Open(s, &card);
    Scroll(g, V::IDC_PRESSURE_BAR, SB_RIGHT);
    driver.ClickDlgItem(&g, IDCANCEL);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{1115}));
    EXPECT_TRUE(s.IsContentEqual(before));
}

TEST_F(ShrikeSettingsForm, DefaultThenOkTakesTheDefaultRampFlag) {
    // The flag has no control: OK keeps the record's own unless Default came first.
    const int flag = CTernStdSettings().IsRampActivated();
    for (const bool pressDefault : {false, true}) {
        CTernStdSettings s = Record();
        s.SetRampActivated(flag ? 0 : 1);
        CStdSettingView& f = Open(s);
        if (pressDefault) driver.ClickDlgItem(&f, V::IDC_BUTTON_DEFAULT);
        driver.ClickDlgItem(&f, V::IDC_BUTTON_OK);
        EXPECT_EQ(s.IsRampActivated(), pressDefault ? flag : (flag ? 0 : 1)) << pressDefault;
    }
}

TEST_F(ShrikeSettingsForm, TheFormAsTheCardPageShowsIt) {
    shrike::CTernStdSCard card;
    CTernStdSettings s = Record();
    CStdSettingView& f = Open(s, &card);
    driver.ClickDlgItem(&f, CTernBaseSettingsView::IDC_CHECK_PRESSURES);
    driver.ClickDlgItem(&f, CTernBaseSettingsView::IDC_CHECK_HUMIDIFIER);
    const QImage picture = driver.Grab(&f);
    shots::Save(picture, "shrike_settings_form.png");
    EXPECT_EQ(picture.pixelColor(5, 500), QColor(228, 233, 235)) << "the panel colour";
    EXPECT_EQ(ItemText(f, V::IDC_TITLE), LoadText(2694));
    EXPECT_EQ(ItemText(f, V::IDC_PRESSURE_VALUE), s.FormatPressure(100));
}

}  // namespace
