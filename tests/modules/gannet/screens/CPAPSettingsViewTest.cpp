// The Gannet settings form in its three hosts: what its Save and Cancel send, the scroll rules
// of its bars and how they pull one another, the controls written back into the record, Default,
// and the card's setting groups.

#include <QColor>
#include <QImage>

#include "common/dialogs/MsgDlg.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

extern "C" int InitDllSettings(CRuntimeClass** out);

namespace {

using namespace screens_test;
using namespace gannet::settings_ids;
using gannet::CPAPSettingsView;
using gannet::CTernAutoSettings;

// A device's settings: CPAP 10.0 cmH2O, auto range 6.0 to 16.0, ramp 15 of 30 minutes from 5.0.
CTernAutoSettings DeviceSettings(DeviceType code = SOMNIVALE_CEDAR) {
    CTernAutoSettings s(code);
    s.SetModeOsprey(0, false);
    s.SetConsPressure(100);
    s.SetPatientPressure(100);
    s.SetMinPressure(60);
    s.SetMaxPressure(160);
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(120);
    s.SetHumidificerPCBDetected(1);
    s.SetHumidifierLevel(3);
    s.SetValidatedHH(1);
    s.SetCalibH2OTank(true);
    return s;
}

CTernAutoSettings AutoSettings() {
    CTernAutoSettings s = DeviceSettings();
    s.SetModeOsprey(0x24, false);
    s.SetOspreyMemory(0x24, false);
    s.SetComfortPressure(80);
    return s;
}

class SettingsForm : public ScreensTest {
protected:
    SettingsForm() { parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 660), nullptr, 0); }
    ~SettingsForm() override {
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        parent.DestroyWindow();
    }
    // The form as the device view makes it.
    CPAPSettingsView& OpenOnDevice(const CTernAutoSettings& settings, bool advanced = false) {
        return OpenOnDevice(settings, CTernAutoSettings(settings.GetDeviceType()), advanced);
    }
    CPAPSettingsView& OpenOnDevice(const CTernAutoSettings& settings, const CTernAutoSettings& limits,
                                   bool advanced = false) {
        if (form) form->DestroyWindow();
        form = new CPAPSettingsView;
        form->m_bOnline = true;
        form->m_bAdvanced = advanced;
        EXPECT_TRUE(form->Create(CPAPSettingsView::kClassName, CPAPSettingsView::kWindowName, WS_CHILD | WS_VISIBLE,
                                 CRect(0, 0, 1000, 660), &parent, CPAPSettingsView::kChildId));
        form->SetDeviceSettings(settings, limits);
        form->OnInitialUpdate();
        driver.Pump();
        return *form;
    }
    CTernAutoSettings Result() {
        CTernAutoSettings out;
        form->GetNewSettings(out);
        return out;
    }
    // Answers the next common message box; its title and first line are kept.
    void AnswerNextBox(int answer) {
        driver.OnNextDialog([this, answer](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr);
            boxTitles.push_back(box->GetTitle());
            boxLines.push_back(ItemText(d, 6028));
            driver.ClickDlgItem(&d, answer);
        });
    }

    RecordingParent parent;
    CPAPSettingsView* form = nullptr;
    std::vector<CString> boxTitles;
    std::vector<CString> boxLines;
};

TEST_F(SettingsForm, DeviceHostSendsWriteAfterTheWarningAndLeaveOnCancel) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    EXPECT_EQ(f.GetDlgCtrlID(), 10000);
    EXPECT_TRUE(Visible(f, IDC_BUTTON_PROGRAMMED)) << "online with the programmed sets";
    EXPECT_FALSE(Visible(f, IDC_BUTTON_ADVANCED));

    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    EXPECT_TRUE(parent.commands.empty()) << "declined: nothing for the device view";
    EXPECT_EQ(ReadIncrement(), 10) << "the step is written before the question";
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0], u"Warning. You are about to change device settings.");

    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    driver.ClickDlgItem(&f, IDC_BUTTON_PROGRAMMED);
    driver.ClickDlgItem(&f, IDCANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167, 10168, 10001, 10001}));
    EXPECT_EQ(f.SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);

    // The panel colour behind the form and its labels.
    const QImage picture = driver.Grab(&f);
    EXPECT_EQ(picture.pixelColor(5, 300), QColor(228, 233, 235));
    CRect label;
    f.GetDlgItem(IDC_RAMP_VALUE)->GetWindowRect(&label);
    f.ScreenToClient(&label);
    EXPECT_EQ(picture.pixelColor(label.right - 2, label.top + 1), QColor(228, 233, 235));
}

TEST_F(SettingsForm, DialogHostEndsItsDialogWithTheEditedSettings) {
    for (const int button : {static_cast<int>(IDC_BUTTON_SAVE), static_cast<int>(IDCANCEL)}) {
        gannet::DlgCPAPSettings dialog(&parent);
        dialog.SetDeviceSettings(DeviceSettings());
        dialog.SetDeviceDefaultSettings(CTernAutoSettings(SOMNIVALE_CEDAR));
        dialog.SetInitCTRLDone(false);
        dialog.SetDispProgReg(false);
        driver.OnNextDialog([&](CDialog& d) {
            CPAPSettingsView* f = dialog.GetForm();
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(Visible(*f, IDC_BUTTON_PROGRAMMED));
            EXPECT_FALSE(Visible(*f, IDC_CIRCUIT_GROUP));
            EXPECT_FALSE(Visible(*f, IDC_HH_GROUP));
            EXPECT_EQ(d.GetWindowTextString(), u"Programmed settings");
            Scroll(*f, IDC_PRESSURE_BAR, SB_LINERIGHT);
            if (button == IDC_BUTTON_SAVE) driver.GrabToPng(&d, ShotPath("gannet-settings-dialog"));
            driver.ClickDlgItem(f, button);
            driver.Pump();
        });
        const INT_PTR result = dialog.DoModal();
        CTernAutoSettings out;
        dialog.GetNewSettings(out);
        if (button == IDC_BUTTON_SAVE) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(out.GetConsPressure(), 110);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(out.GetConsPressure(), 100) << "the record given, untouched";
        }
    }
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(SettingsForm, CardHostFillsTheDocumentAndTheCardMaskThenReturnsToTheMainWindow) {
    RecordingParent main;
    main.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    AfxSetMainWnd(&main);
    CTernAutoSettings document = DeviceSettings();
    CTernDeviceSCard card;
    card.SetMask(0x0080);
    // The class the module's settings entry hands the main program.
    CRuntimeClass* cls = nullptr;
    ASSERT_EQ(InitDllSettings(&cls), 0);
    ASSERT_NE(cls, nullptr);
    form = dynamic_cast<CPAPSettingsView*>(cls->CreateObject());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
    form->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
    form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
    form->OnInitialUpdate();
    driver.Pump();
    EXPECT_TRUE(Visible(*form, CTernBaseSettingsView::IDC_CHECK_PRESSURES));
    EXPECT_FALSE(Visible(*form, IDC_BUTTON_PROGRAMMED)) << "no device: no programmed sets";
    EXPECT_FALSE(Enabled(*form, IDC_RADIO_HH_OFF)) << "humidifier not on the card";
    driver.GrabToPng(form, ShotPath("gannet-settings-card"));

    driver.ClickDlgItem(form, IDCANCEL);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115}));
    EXPECT_EQ(document.GetConsPressure(), 100) << "Cancel writes nothing";

    Scroll(*form, IDC_PRESSURE_BAR, SB_LINERIGHT);
    driver.ClickDlgItem(form, CTernBaseSettingsView::IDC_CHECK_PATIENT_CIRCUIT);
    driver.ClickDlgItem(form, IDC_BUTTON_SAVE);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115, 1115}));
    EXPECT_TRUE(boxTitles.empty()) << "humidifier group off: no compatibility question";
    EXPECT_EQ(document.GetConsPressure(), 110);
    EXPECT_EQ(card.GetMask() & 0xCC80, 0x4080) << "pressures and circuit on the card";
    EXPECT_TRUE(parent.commands.empty());
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

TEST_F(SettingsForm, ProfileIncrementChoosesTheStep) {
    const struct {
        const char16_t* stored;
        int step;
        bool radio05;
    } cases[] = {{u"5", 5, true}, {u"10", 10, false}, {u"0", 10, false}, {u"garbage", 10, false}, {u"-5", 10, false}};
    for (const auto& c : cases) {
        WriteIncrement(c.stored);
        CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
        EXPECT_EQ(f.GetIncrement(), c.step) << CString(c.stored).ToUtf8();
        EXPECT_EQ(Checked(f, IDC_RADIO_STEP_05), c.radio05);
        EXPECT_EQ(Checked(f, IDC_RADIO_STEP_10), !c.radio05);
    }
}

TEST_F(SettingsForm, BarsStepByThePageAndDragOnTheirOwnMultiples) {
    const struct {
        const char* what;
        const char16_t* increment;
        int bar;
        UINT code;
        UINT thumb;
        int expected;
    } cases[] = {
        {"pressure dragged with the 0.5 step", u"5", IDC_PRESSURE_BAR, SB_THUMBTRACK, 133, 130},
        {"pressure dragged with the 1.0 step", u"10", IDC_PRESSURE_BAR, SB_THUMBTRACK, 137, 130},
        {"pressure arrow with the 0.5 step", u"5", IDC_PRESSURE_BAR, SB_LINERIGHT, 0, 105},
        {"pressure right end", u"10", IDC_PRESSURE_BAR, SB_RIGHT, 0, 200},
        {"latency dragged on 5 minutes", u"10", IDC_RAMP_BAR, SB_THUMBTRACK, 13, 10},
        {"latency stops at its maximum", u"10", IDC_RAMP_BAR, SB_THUMBTRACK, 44, 30},
        {"max latency dragged with the 1.0 step", u"10", IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 38, 30},
        {"max latency arrows by 5", u"10", IDC_MAX_RAMP_BAR, SB_LINERIGHT, 0, 35},
    };
    for (const auto& c : cases) {
        WriteIncrement(c.increment);
        CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
        Scroll(f, c.bar, c.code, c.thumb);
        EXPECT_EQ(Bar(f, c.bar).GetScrollPos(), c.expected) << c.what;
    }
    // A longer maximum ramp time lets the ramp time go further.
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    Scroll(f, IDC_MAX_RAMP_BAR, SB_LINERIGHT);
    Scroll(f, IDC_RAMP_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 35);
    EXPECT_EQ(ItemText(f, IDC_RAMP_VALUE), u"35 min");
}

TEST_F(SettingsForm, LoweringThePressureToTheComfortPressureResetsTheRamp) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    Scroll(f, IDC_PRESSURE_BAR, SB_THUMBTRACK, 70);
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 50) << "still below the pressure";
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 15);
    Scroll(f, IDC_COMFORT_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 70) << "the comfort pressure stops at the pressure";
    Scroll(f, IDC_PRESSURE_BAR, SB_LINELEFT);
    const CTernAutoSettings s = Result();
    EXPECT_EQ(s.GetConsPressure(), 60);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 0u);
    EXPECT_EQ(ItemText(f, IDC_COMFORT_VALUE), u"6.0 cmH2O");
}

TEST_F(SettingsForm, MinimumAndMaximumPushEachOther) {
    CPAPSettingsView& f = OpenOnDevice(AutoSettings());
    EXPECT_FALSE(Visible(f, IDC_PRESSURE_BAR));
    EXPECT_TRUE(Visible(f, IDC_MIN_BAR));
    Scroll(f, IDC_MAX_BAR, SB_THUMBTRACK, 50);
    EXPECT_EQ(Bar(f, IDC_MAX_BAR).GetScrollPos(), 50);
    EXPECT_EQ(Bar(f, IDC_MIN_BAR).GetScrollPos(), 50) << "pushed down with the maximum";
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 50) << "the comfort pressure follows the maximum down";
    EXPECT_EQ(ItemText(f, IDC_COMFORT_VALUE), u"5.0 cmH2O");
    EXPECT_EQ(ItemText(f, IDC_MIN_VALUE), u" 5.0cmH2O");
    Scroll(f, IDC_MIN_BAR, SB_THUMBTRACK, 170);
    EXPECT_EQ(Bar(f, IDC_MAX_BAR).GetScrollPos(), 170) << "pushed up with the minimum";
    Scroll(f, IDC_APNEA_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_APNEA_BAR).GetScrollPos(), 170) << "the apnoea command stays in the range";
    const CTernAutoSettings s = Result();
    EXPECT_EQ(s.GetMinPressure(), 170);
    EXPECT_EQ(s.GetMaxPressure(), 170);
    EXPECT_EQ(s.GetPresMaxCmdPause(), 170);
}

TEST_F(SettingsForm, HectopascalsShowTheConvertedValuesAndKeepTheAlterationNumbers) {
    CTernAutoSettings s = DeviceSettings();
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetEnableDisableFlag(gannet::ENABLE_PRESSURE_ALTER);
    s.SetPatientPressure(90);
    CPAPSettingsView& f = OpenOnDevice(s);
    EXPECT_EQ(ItemText(f, IDC_PRESSURE_VALUE), u"9.8 hPa");
    EXPECT_EQ(ItemText(f, IDC_RADIO_STEP_05), u"0.49 hPa");
    EXPECT_EQ(ItemText(f, IDC_RADIO_STEP_10), u"0.98 hPa");
    EXPECT_EQ(ItemText(f, IDC_LABEL_ALTER_M10), u"-1.0hPa");
    EXPECT_EQ(ItemText(f, IDC_LABEL_ALTER_P05), u"+0.5hPa");
    EXPECT_TRUE(Checked(f, IDC_CHECK_PRESSURE_ALTER));
    EXPECT_TRUE(Checked(f, IDC_RADIO_ALTER_M10)) << "prescribed 100, patient 90";
    EXPECT_TRUE(Visible(f, IDC_RADIO_ALTER_M10));
    EXPECT_EQ(ItemText(f, IDC_PATIENT_PRESSURE), u"8.8 hPa");
    driver.GrabToPng(&f, ShotPath("gannet-settings-cpap-hpa"));
}

TEST_F(SettingsForm, TheCpapModelNeverShowsTheAutomaticMode) {
    CTernAutoSettings s = AutoSettings();
    s.ChangeDeviceType(SOMNIVALE_BIRCH);
    CPAPSettingsView& f = OpenOnDevice(s);
    EXPECT_FALSE(Visible(f, IDC_BUTTON_AUTO));
    for (int id : {IDC_MIN_BAR, IDC_MAX_BAR, IDC_APNEA_BAR, IDC_AUTO_GROUP, IDC_CHECK_FL})
        EXPECT_FALSE(Visible(f, id)) << id;
    EXPECT_TRUE(Visible(f, IDC_PRESSURE_BAR));
    EXPECT_EQ(ItemText(f, IDC_RAMP_GROUP), u"Ramp");

    CPAPSettingsView& g = OpenOnDevice(AutoSettings(), CTernAutoSettings(SOMNIVALE_CEDAR), true);
    EXPECT_TRUE(Visible(g, IDC_BUTTON_ADVANCED));
    EXPECT_EQ(ItemText(g, IDC_RAMP_GROUP), u"Latency time");
    driver.GrabToPng(&g, ShotPath("gannet-settings-auto"));
    driver.ClickDlgItem(&g, IDC_BUTTON_CPAP);
    EXPECT_TRUE(Visible(g, IDC_PRESSURE_BAR));
    EXPECT_FALSE(Visible(g, IDC_MIN_BAR));
    EXPECT_EQ(Result().GetModeOsprey(), 0);
    driver.ClickDlgItem(&g, IDC_BUTTON_AUTO);
    EXPECT_EQ(Result().GetModeOsprey(), 0x24) << "the automatic word comes back from its memory";
}

TEST_F(SettingsForm, SaveTakesTheControlsIntoTheRecord) {
    struct Expect {
        int cons, patient, flags, mode, calibration, hhLevel, hhValidated;
    };
    const struct {
        const char* what;
        bool autoMode;
        std::vector<int> clicks;
        Expect e;
    } cases[] = {
        // Bits 1 and 2 are cleared, bit 4 kept; titration (bit 7) stays off.
        {"as loaded", false, {}, {100, 100, 0x10, 0, 0x11, 3, 1}},
        {"slow decrease", false, {IDC_RADIO_SLOW}, {100, 100, 0x18, 0, 0x11, 3, 1}},
        {"alteration +0.5", false, {IDC_CHECK_PRESSURE_ALTER, IDC_RADIO_ALTER_P05}, {100, 105, 0x11, 0, 0x11, 3, 1}},
        {"alteration ticked, no radio", false, {IDC_CHECK_PRESSURE_ALTER}, {100, 100, 0x11, 0, 0x11, 3, 1}},
        {"15 mm with tank", false, {IDC_RADIO_15MM_HH}, {100, 100, 0x10, 0, 0x13, 3, 1}},
        {"22 mm without tank", false, {IDC_RADIO_22MM}, {100, 100, 0x10, 0, 0x10, 3, 1}},
        {"heating blocked keeps the level",
         false,
         {IDC_RADIO_HH_OFF + 7, IDC_CHECK_HH_INHIBITED},
         {100, 100, 0x10, 0, 0x11, 3, 0}},
        {"humidifier level 7", false, {IDC_RADIO_HH_OFF + 7}, {100, 100, 0x10, 0, 0x11, 7, 1}},
        {"CC+ on", false, {IDC_CHECK_CCPLUS_ON}, {100, 100, 0x10, 0, 0x31, 3, 1}},
        {"CC+ blocked", false, {IDC_CHECK_CCPLUS_ON, IDC_CHECK_CCPLUS_LOCK}, {100, 100, 0x10, 0, 0x01, 3, 1}},
        {"auto with flow limitation command cleared", true, {IDC_CHECK_FL}, {100, 100, 0x10, 0x04, 0x11, 3, 1}},
    };
    for (const auto& c : cases) {
        CTernAutoSettings s = c.autoMode ? AutoSettings() : DeviceSettings();
        s.SetEnableDisableFlag(0x96);
        s.SetCCPlusConfig(true, false);
        CPAPSettingsView& f = OpenOnDevice(s);
        for (int id : c.clicks) driver.ClickDlgItem(&f, id);
        const CTernAutoSettings r = Result();
        EXPECT_EQ(r.GetConsPressure(), c.e.cons) << c.what;
        EXPECT_EQ(static_cast<int>(r.GetPatientPressure()), c.e.patient) << c.what;
        EXPECT_EQ(r.GetEnableDisableFlag(), c.e.flags) << c.what;
        EXPECT_EQ(r.IsPressureAlter(), c.e.flags & 1) << c.what;
        EXPECT_EQ(r.GetModeOsprey(), c.e.mode) << c.what;
        if (c.autoMode) {
            EXPECT_EQ(r.GetOspreyMemory(), c.e.mode) << c.what;
        }
        EXPECT_EQ(r.GetCalibrationFlag(), c.e.calibration) << c.what;
        EXPECT_EQ(r.GetHumidifierLevel(), c.e.hhLevel) << c.what;
        EXPECT_EQ(r.IsValidatedHH(), c.e.hhValidated) << c.what;
    }
}

TEST_F(SettingsForm, HumidifierAndCircuitThatDisagreeAreQuestionedBeforeTheWarning) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    driver.ClickDlgItem(&f, IDC_RADIO_22MM);  // no water tank, humidifier validated
    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_NE(boxTitles[0].Find(u"Confirmation"), -1);
    EXPECT_EQ(boxLines[0], u"Humidifier and Patient circuit settings are a priori incompatible.");
    EXPECT_TRUE(parent.commands.empty());

    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    ASSERT_EQ(boxLines.size(), 3u);
    EXPECT_NE(boxTitles[2].Find(u"Warning"), -1);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167}));
}

TEST_F(SettingsForm, DefaultTakesTheLimitRecordButKeepsTheDevicesUnit) {
    CTernAutoSettings s = DeviceSettings();
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetHumidifierLevel(5);
    CTernAutoSettings limits(SOMNIVALE_CEDAR);
    limits.SetModeOsprey(0, false);
    limits.SetConsPressure(90);
    limits.SetPatientPressure(70);  // differs: the bar must take the prescribed pressure
    limits.SetComfortPressure(40);
    limits.SetRampTime(10);
    limits.SetMaxRampTime(20);
    limits.SetHumidifierLevel(2);
    WriteIncrement(u"5");
    CPAPSettingsView& f = OpenOnDevice(s, limits);
    Scroll(f, IDC_PRESSURE_BAR, SB_RIGHT);
    driver.ClickDlgItem(&f, IDC_BUTTON_DEFAULT);
    EXPECT_EQ(f.GetIncrement(), 10);
    EXPECT_TRUE(Checked(f, IDC_RADIO_STEP_10));
    EXPECT_EQ(Bar(f, IDC_PRESSURE_BAR).GetScrollPos(), 90);
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 10);
    EXPECT_EQ(Bar(f, IDC_MAX_RAMP_BAR).GetScrollPos(), 20);
    EXPECT_TRUE(Checked(f, IDC_RADIO_HH_OFF + 2));
    const CTernAutoSettings r = Result();
    EXPECT_EQ(r.GetPressureUnit(), PRESSURE_UNIT_HPA) << "the device's unit, not cmH2O";
    EXPECT_EQ(r.GetConsPressure(), 90);
    EXPECT_EQ(r.GetComfortPressure(), 40u);
    EXPECT_EQ(r.GetHumidifierLevel(), 2);
}

TEST_F(SettingsForm, DefaultLeavesTheGroupsACardDoesNotCarry) {
    CTernAutoSettings document = DeviceSettings();
    document.SetHumidifierLevel(6);
    CTernDeviceSCard card;
    card.SetMask(0x0080);
    form = new CPAPSettingsView;
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
    form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
    form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
    form->OnInitialUpdate();
    Scroll(*form, IDC_PRESSURE_BAR, SB_RIGHT);
    driver.ClickDlgItem(form, IDC_BUTTON_DEFAULT);
    const CTernAutoSettings r = Result();
    EXPECT_EQ(r.GetHumidifierLevel(), 6) << "humidifier group off";
    EXPECT_EQ(r.GetConsPressure(), CTernAutoSettings(SOMNIVALE_CEDAR).GetConsPressure()) << "pressures group on";
}

TEST_F(SettingsForm, GetNewSettingsRefusesAnotherRecordClass) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    CTernBaseSettings other;
    EXPECT_THROW(f.GetNewSettings(other), std::bad_cast);
}

}  // namespace
