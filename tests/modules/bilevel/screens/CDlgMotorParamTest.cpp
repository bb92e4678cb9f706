// The Bilevel blower regulation dialog against the simulated Bilevel device over a pseudo-terminal:
// the live pressure in fifths of cmH2O, nothing written before the block was read, the set point's
// limits and conversions from the bilevel settings with no division by zero, the bar's steps, and
// the set point sent alone.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/bilevel/screens/CDlgMotorParam.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

namespace {

using bilevel::CDlgMotorParam;
using screens_test::Bar;
using screens_test::Scroll;
using Motor = std::array<std::uint8_t, 29>;

// Opens the blower regulation dialog on a simulated device whose 29-byte motor block is known,
// then checks fields, bar and device against each other. Each test takes kMotor, or a copy with a
// few bytes changed, places it in the device with Hold, fills a dialog with Prepare and queues a
// script before calling DoModal. The dialog reads the block when it opens, so the device must be
// set up first. Writing the block and sending the set point are separate commands: the first ends
// up in the device's motor bytes, the second in its configuration bytes, and the tests look at
// each in its place.
CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// Every field within its range: pressure offset 2000, pressure gain 527, flow offset 3150; byte 7
// pressure mode; MotorMaxFreq 60, PID Pmax 95 and Pmin 20.
constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                          40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0C, 0x4E, 100, 30, 30};

// kMotor as the fields show it: "%1d" for the bytes, "%4d" for the words, "%2d" for the last three.
constexpr struct {
    // Written out as text because the padding counts: 527 in a field four wide carries a leading
    // blank.
    int control;
    const char16_t* text;
} kShown[] = {{10359, u"60"},  {10360, u"65"}, {10358, u"50"},   {10356, u"15"},   {10364, u"50"},
              {10345, u"95"},  {10344, u"20"}, {10375, u"2000"}, {10374, u" 527"}, {10355, u"3150"},
              {10354, u"100"}, {10353, u"30"}, {10330, u"30"},   {10349, u"24.0"}};

class BilevelMotorParam : public tern_test::ProtocolFixture<bilevel::CBilevelProtocol, devsim::bilevel::BilevelDevice,
                                                            &devsim::bilevel::Install, '%'> {
protected:
    // The device holds kMotor from the start, so tests that need nothing else can skip Hold.
    BilevelMotorParam() {
        heron::RegisterStringTable();
        OnDevice([](auto& d) { d.motor = kMotor; });
    }
    // As the device view opens it: a copy of its data, set pressures 4.0 to 20.0 cmH2O.
    void Prepare(CDlgMotorParam& d, int cons = 100, int maxCpap = 200) {
        d.m_pProtocol = &protocol;
        d.m_Data.SetDeviceType(MORVANE_MAPLE);
        auto& settings = d.m_Data.CurrentSettings();
        settings.SetMinPressure(40);
        settings.SetMaxCPAPPressure(maxCpap);
        settings.SetConsPressure(cons);
        d.m_SensorDefaults.SetPressureSensorType('C');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    void Hold(const Motor& motor) {
        OnDevice([&](auto& d) { d.motor = motor; });
    }
    // Counts commands by the letter after the leading '@'; '{' is the write of the motor block.
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }
    // Copies one configuration byte out of the device, so the check can be made after the dialog
    // has closed.
    std::uint8_t Configuration(std::size_t at) {
        std::uint8_t b = 0;
        OnDevice([&](auto& d) { b = d.configuration[at]; });
        return b;
    }

    platform::ui::TestDriver driver;
};

TEST_F(BilevelMotorParam, TheLivePressureByteCountsFifthsOfCmH2O) {
    // Running at its IPAP of 15.0 cmH2O, which "@?" gives as 75.
    protocol.SetDeviceOnline(1);
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10359), CString(u"60"));
        EXPECT_EQ(Item(dlg, 10355), CString(u"3150"));
        EXPECT_EQ(Item(dlg, 10351), CString(u"20.0")) << "the maximum CPAP pressure";
        // 75 fifths of cmH2O are 75 / 5 = 15.0. The value arrives with the polling, so the script
        // has to wait for it.
        EXPECT_TRUE(driver.PumpUntil([&] { return Item(dlg, 10357) == CString(u"15.0"); }, 8000));
        // Lets the pressure trace advance first, so that the picture shows a curve.
        ASSERT_TRUE(driver.PumpUntil([&] { return d.m_PressureTraceX > 20; }, 8000));
        EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "bilevel_motor_parameters.png"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(Count('{'), 0);
}

TEST_F(BilevelMotorParam, AFailedReadShowsZerosAndNothingIsWrittenOverTheDevice) {
    devsim::Fault refused;
    refused.kind = devsim::Fault::Kind::ErrorAnswer;
    refused.text = "02";
    // Injected before the dialog opens, so that its read of the block is what gets the error
    // answer.
    sim.Inject(refused);
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10359), CString(u"000")) << "MotorMaxFreq too";
        EXPECT_EQ(Item(dlg, 10356), CString(u"000"));
        EXPECT_EQ(Item(dlg, 10375), CString(u"00000"));
        // The write button. The fields hold zeros that did not come from the device, and sending
        // them would overwrite a good block.
        driver.ClickDlgItem(&dlg, 10415);
        // The command that Enter sends in a dialog; it must neither write nor close.
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(d.IsModalLoopRunning());
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(Count('{'), 0);
    EXPECT_EQ(Count('#'), 0) << "the blower left alone";
    EXPECT_GE(driver.Boxes().size(), 2u) << "the failed read, then why nothing is sent";
}

// In pressure mode the bar shows the set point in cmH2O, held between the two limits. In speed
// mode it is scaled by the blower frequency over the maximum pressure: 100 x 60 x 10 / 200 = 300,
// between 60 x 20 / 10 = 120 and 60 x 95 / 10 = 570. If the maximum pressure or the frequency is 0
// there is no scale, so dashes are shown and the bar is disabled.
TEST_F(BilevelMotorParam, TheSetPointBarComesFromTheSettingsAndNeverDividesByZero) {
    const struct {
        const char* what;
        std::uint8_t mode, maxFrequency;
        int cons, maxCpap;
        const char16_t *text, *low, *high;
        bool enabled;
    } cases[] = {
        {"inside", 1, 60, 85, 200, u"8.5", u"4.0", u"20.0", true},
        {"above: the upper end", 1, 60, 250, 200, u"20.0", u"4.0", u"20.0", true},
        {"below: the lower end", 1, 60, 20, 200, u"4.0", u"4.0", u"20.0", true},
        {"speed: F x Pmin / 10 to F x Pmax / 10", 0, 60, 100, 200, u"300", u"120", u"570", true},
        {"speed without a maximum CPAP pressure", 0, 60, 100, 0, u"-", u"-", u"-", false},
        {"speed without a blower frequency", 0, 0, 100, 200, u"-", u"-", u"-", false},
    };
    for (const auto& c : cases) {
        Motor motor = kMotor;
        // Byte 7 selects the mode and byte 0 is the frequency; the other bytes stay as in kMotor.
        motor[7] = c.mode;
        motor[0] = c.maxFrequency;
        Hold(motor);
        CDlgMotorParam d;
        Prepare(d, c.cons, c.maxCpap);
        driver.OnNextDialog([&](CDialog& dlg) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Item(dlg, 10350), CString(c.text));
            EXPECT_EQ(Item(dlg, 10352), CString(c.low));
            EXPECT_EQ(Item(dlg, 10351), CString(c.high));
            EXPECT_EQ(Bar(dlg, 10197).IsWindowEnabled() != FALSE, c.enabled);
            EXPECT_EQ(Item(dlg, 10380), CString(c.mode ? u"Consigne pression" : u"Consigne vitesse"));
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
    }
}

// Each repeated arrow doubles the step until SB_ENDSCROLL, which moves nothing itself and resets
// the step. In pressure mode 10.0 goes to 10.5, 11.5 and 13.5, then back by 0.5 to 13.0. From 8.3,
// which is off the grid, the first arrow to the left stops at 8.0 instead of going to 7.8. In
// speed mode 300 goes to 290 and 270, then up by 10 to 280.
TEST_F(BilevelMotorParam, ArrowsDoubleTheirStepWhileHeldAndSnapOffGridPositions) {
    const struct {
        const char* what;
        std::uint8_t mode;
        int cons;
        std::vector<UINT> codes;
        std::vector<const char16_t*> texts;
    } cases[] = {
        {"pressure: 0.5, 1.0, 2.0 cmH2O, then 0.5 again",
         1,
         100,
         {SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL, SB_LINELEFT},
         {u"10.5", u"11.5", u"13.5", u"13.5", u"13.0"}},
        {"pressure, off the grid", 1, 83, {SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT}, {u"8.0", u"8.0", u"8.5"}},
        {"speed: steps of 10",
         0,
         100,
         {SB_LINELEFT, SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT},
         {u"290", u"270", u"270", u"280"}},
    };
    for (const auto& c : cases) {
        Motor motor = kMotor;
        motor[7] = c.mode;
        Hold(motor);
        CDlgMotorParam d;
        Prepare(d, c.cons);
        driver.OnNextDialog([&](CDialog& dlg) {
            // Codes and texts run in parallel, one expected text after each code, so both lists
            // must have the same length.
            for (std::size_t i = 0; i < c.codes.size(); ++i) {
                Scroll(dlg, 10197, c.codes[i]);
                EXPECT_EQ(Item(dlg, 10350), CString(c.texts[i])) << c.what << ", step " << i;
            }
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
    }
}

// The typed value is converted to tenths of cmH2O and then held within the limits of the settings.
// A speed of 30 gives 30 x 200 / 600 = 10, which is raised to 40; a pressure of 35 gives 350,
// which is cut to 200. Successive cases expect different bytes, so a value left by the case before
// would not pass.
TEST_F(BilevelMotorParam, TheSetPointGoesAloneAndWithinTheSettingsLimits) {
    // Read before anything is sent, as the reference for the byte that must not move.
    const std::uint8_t patient = Configuration(devsim::bilevelshared::kPatient);
    const struct {
        std::uint8_t mode;
        const char16_t* typed;
        int sent;
    } cases[] = {
        {1, u"8.5", 85},
        {1, u"35", 200},   // past the maximum CPAP pressure
        {0, u"300", 100},  // 300 x 200 / (60 x 10)
        {0, u"30", 40},    // below the minimum pressure
    };
    for (const auto& c : cases) {
        Motor motor = kMotor;
        motor[7] = c.mode;
        Hold(motor);
        CDlgMotorParam d;
        Prepare(d);
        driver.OnNextDialog([&](CDialog& dlg) {
            dlg.SetDlgItemText(10350, c.typed);
            // This button sends the set point only; the motor block has its own.
            driver.ClickDlgItem(&dlg, 10379);
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_EQ(Configuration(devsim::bilevelshared::kCons), c.sent) << CString(c.typed);
        EXPECT_EQ(Configuration(devsim::bilevelshared::kPatient), patient) << "the patient pressure stays";
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

// The dialog shows only some of the 29 bytes, so the others must be carried over from the block it
// read. A write that filled them with zeros would fail the comparison of the whole array.
TEST_F(BilevelMotorParam, TheBlockReadComesBackByteForByte) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        for (const auto& f : kShown) EXPECT_EQ(Item(dlg, f.control), CString(f.text)) << f.control;
        EXPECT_EQ(d.m_Mode, 1) << "byte 7";
        // The device is emptied after the read, so the final comparison can succeed only if the
        // dialog wrote the block.
        Hold(Motor{});
        driver.ClickDlgItem(&dlg, 10415);
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    Motor held{};
    OnDevice([&](auto& dev) { held = dev.motor; });
    EXPECT_EQ(held, kMotor);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Ecriture OK"));
}

// For the two offsets the limits themselves are refused: 1000 and 3000 fail while 1001 and 2999
// pass, and likewise 1150 and 5150 against 1151 and 5149. The 17 lies between two steps of 5. An
// empty text is refused rather than taken as zero.
TEST_F(BilevelMotorParam, EachFieldIsCheckedAgainstItsRangeAndStepBeforeAnythingIsWritten) {
    const struct {
        int control;
        const char16_t* text;
        bool accepted;
    } cases[] = {
        {10356, u"17", false},   {10356, u"20", true},    // IsrMotorFrequency, step 5
        {10375, u"1000", false}, {10375, u"1001", true},  // PressureSensorOffset
        {10375, u"3000", false}, {10375, u"2999", true},
        {10355, u"1150", false}, {10355, u"1151", true},  // FlowSensorOffset: the sensor table's range
        {10355, u"5150", false}, {10355, u"5149", true},
        {10359, u"9", false},    {10353, u"5", false},   // MotorMaxFreq, DelayI2C
        {10354, u"", false},     {10354, u"200", true},  // FlowSensorGain
    };
    for (const auto& c : cases) {
        // An accepted case changes the device, so block, log and boxes are all reset for the next
        // one.
        Hold(kMotor);
        sim.ClearReceived();
        driver.ClearBoxes();
        CDlgMotorParam d;
        Prepare(d);
        driver.OnNextDialog([&](CDialog& dlg) {
            dlg.SetDlgItemText(c.control, c.text);
            // In a refused case two fields are wrong, yet one message may appear, so checking has
            // to stop at the first. In an accepted case the next line makes this field valid
            // again.
            dlg.SetDlgItemText(10330, u"5");  // refused too, but checked after the others
            if (c.accepted) dlg.SetDlgItemText(10330, u"30");
            driver.ClickDlgItem(&dlg, 10415);
            driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
        const CString text(c.text);
        // Accepted means exactly one write of the block, refused means none at all.
        EXPECT_EQ(Count('{'), c.accepted ? 1 : 0) << c.control << " " << text;
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.control << " " << text << ": the first refusal only";
        EXPECT_EQ(driver.Boxes()[0].text, CString(c.accepted ? u"Ecriture OK" : u"valeur non accept\u00e9e"))
            << c.control << " " << text;
    }
}

TEST_F(BilevelMotorParam, ALinkThatFallsSilentEndsTheDialogForTheViewToDisconnect) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog&) {
        sim.SetSilent(true);
        // Nothing is clicked: the dialog has to notice the silence and end itself within 15
        // seconds, with a result that tells the caller to disconnect.
        driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    EXPECT_EQ(d.DoModal(), CDlgMotorParam::kDisconnect);
    EXPECT_EQ(driver.Boxes().size(), 1u) << "told once";
    EXPECT_FALSE(d.m_bRunning);
}

}  // namespace
