// The motor parameters and calibration dialogs against the simulated Gannet device over a
// pseudo-terminal, opened as the device screen opens them: the kit's contracts on Gannet's
// configuration, then fields typed, the set-point bar scrolled, buttons pressed and boxes
// answered through the test driver, what the simulator holds read back; faults injected into
// reads and polls.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/CDlgCalibration.h"
#include "modules/gannet/screens/CDlgMotorParam.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "tests/modules/gannet/screens/GannetScreensSupport.h"
#include "tests/modules/kit/service/ServiceDialogContract.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Fault;
using devsim::Reply;
using devsim::gannet::GannetDevice;
using gannet::CDlgCalibration;
using gannet::CDlgMotorParam;
using service_contract::Field;
using service_contract::Item;
using service_contract::Motor;
using service_contract::MotorByte;
using service_contract::ServiceDialogContract;

// Runs the motor parameter and calibration dialogs against a simulated device and compares what
// the controls show with what the device holds. The struct hands Gannet's types, control ids and
// expected values to the shared contract suite, and the ServiceDialogs fixture builds on the same
// contract for the finer Gannet cases. A test changes the simulated device first, because a dialog
// reads its block on opening, then acts from a callback while DoModal runs. Afterwards it looks at
// the device's bytes, the commands counted by letter and the message boxes.
struct GannetServiceDialogs {
    using Calibration = CDlgCalibration;
    using MotorDialog = CDlgMotorParam;
    using Protocol = gannet::CTernAutoProtocol;
    using Device = GannetDevice;

    static std::shared_ptr<Device> Install(DeviceSimulator& sim) { return devsim::gannet::Install(sim, ')'); }
    static void RegisterResources() { gannet_test::RegisterScreenResources(); }
    // The motor dialog as the device screen opens it.
    static void Prepare(MotorDialog& d, Protocol& protocol) {
        d.m_pProtocol = &protocol;
        d.m_Data.SetDeviceType(SOMNIVALE_CEDAR);
        // The sensor type chooses the default pressure gain: 'A' stands for the 510 of
        // kDefaultPressureGain.
        d.m_SensorDefaults.SetPressureSensorType('A');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    static const modkit::SensorTable& SensorDefaults() { return gannet::SensorDefaults(); }

    // A block within every range of the dialog, as the device keeps it: 20 bytes, three words high
    // byte first (pressure offset 2000, pressure gain 527, flow offset 3450), three bytes.
    static constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                                     40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A, 100, 30, 30};
    // The lowest and highest flow offsets inside the range, then the offset held by kMotor. The
    // calibration cases below mark 1450 and 5450, one step outside, in red.
    static constexpr std::array<int, 3> kFlowOffsetRange = {1451, 5449, 3450};

    static constexpr int kGainSteps = 2;
    static constexpr int kDefaultPressureGain = 510;  // type 'A'
    static constexpr std::array<Field, 2> kCalibrationLabels = {{{10545, u"Sensor 'A'"}, {10552, u"Sensor 'B'"}}};
    static constexpr const char* kCalibrationShot = nullptr;

    // These edits line up with kMotorWritten: 10359 is byte 0, 10356 is byte 3, and 10374 is the
    // gain word at byte 22. A gain of 515 is 2 x 256 + 3, hence the bytes 0x02 and 0x03.
    static constexpr std::array<Field, 3> kMotorEdits = {{{10359, u"65"}, {10356, u"20"}, {10374, u"515"}}};
    // The gain is shown in a width of four, so the 515 typed above reads back with a leading
    // blank.
    static constexpr Field kMotorReadBack = {10374, u" 515"};
    static constexpr std::array<MotorByte, 4> kMotorWritten = {{{0, 65}, {3, 20}, {22, 0x02}, {23, 0x03}}};  // gain 515
    // Texts the dialog has to turn down. 1150, for instance, is a flow offset below the 1451 where
    // kFlowOffsetRange begins, and the empty text is no number at all.
    static constexpr std::array<Field, 4> kMotorRefusals = {
        {{10356, u"17"}, {10359, u"9"}, {10364, u""}, {10355, u"1150"}}};

    // Places in the device's configuration bytes, which the tests below also read directly. Bit 0
    // of byte 10 tells whether the device is on.
    static constexpr std::size_t kConsAt = 0;
    static constexpr std::size_t kStatusAt = 10;
    static constexpr int kPatientAt = 1;
    // The bar position, the text shown and the value sent, in tenths. The bar keeps multiples of
    // 5, so 117 becomes 115 and reads 11.5.
    static constexpr service_contract::SetPoint kSetPoint = {117, u"11.5", 115};
};

constexpr const Motor& kValidMotor = GannetServiceDialogs::kMotor;

Fault Make(Fault::Kind kind, int count = 1) {
    Fault f;
    f.kind = kind;
    f.count = count;
    if (kind == Fault::Kind::ErrorAnswer) f.text = "02";
    return f;
}

// Takes sim, device, protocol, driver and the reading helpers from the contract's fixture, so
// these tests and the contract work on the same setup.
class ServiceDialogs : public ServiceDialogContract<GannetServiceDialogs> {
protected:
    template <class F>
    void Device(F&& f) {
        // Reaches the device through the simulator's Update instead of directly, so its state is
        // not touched behind the simulator's back. Callers copy what they need into locals and
        // check it afterwards.
        sim.Update([&](DeviceState&) { f(*device); });
    }
    // The text colour the dialog gives the control.
    COLORREF TextColour(CDialog& d, int id) {
        // Asks the dialog for the colour as painting would, but on a memory DC, so no pixel has to
        // be examined.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CWnd* control = d.GetDlgItem(id);
        d.OnCtlColor(&dc, control, CTLCOLOR_EDIT);
        return dc.GetTextColor();
    }
};

TEST_F(ServiceDialogs, MotorDialogShowsTheDeviceBlockAndLiveValuesAndPollsTheTraces) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10359), CString(u"60")) << "MotorMaxFreq, byte 0";
        EXPECT_EQ(Item(dlg, 10344), CString(u"20")) << "PID Pmin, byte 19";
        EXPECT_EQ(Item(dlg, 10375), CString(u"2000"));
        EXPECT_EQ(Item(dlg, 10374), CString(u" 527")) << "width 4";
        EXPECT_EQ(Item(dlg, 10355), CString(u"3450"));
        EXPECT_EQ(Item(dlg, 10354), CString(u"100"));
        EXPECT_EQ(Item(dlg, 10353), CString(u"30"));
        EXPECT_EQ(d.m_Mode, 1) << "byte 7: pressure";
        EXPECT_TRUE(dlg.IsDlgButtonChecked(10376));
        // Red marks a text that the last fill changed. Here "60" replaced the "00" shown before
        // the read; the second read further down brings the same "60" and the text turns black.
        EXPECT_EQ(TextColour(dlg, 10359), RGB(200, 20, 20)) << "read over the zero placeholder";
        EXPECT_EQ(Item(dlg, 10380), CString(u"Consigne pression"));
        EXPECT_EQ(Item(dlg, 10352), CString(u"4.0"));
        EXPECT_EQ(Item(dlg, 10351), CString(u"20.0"));
        EXPECT_EQ(Item(dlg, 10350), CString(u"8.0"));
        EXPECT_EQ(Item(dlg, 10349), CString(u"24.0")) << "supply";
        EXPECT_EQ(Item(dlg, 10361), CString(u"8000")) << "speed, %04d at the read";
        EXPECT_EQ(Item(dlg, 10342), CString(u"1.41")) << "current word 100 x 1.414";
        // A flow word of 300 is zero and 100 counts make one litre per second, so 400 gives 1.
        EXPECT_EQ(Item(dlg, 10480), CString(u"1")) << "flow 400: the general float text";
        // The blower on: the pressure climbs, the traces run.
        driver.ClickDlgItem(&dlg, 10409);
        // The blower needs several polls to come up, so the three conditions are awaited together.
        // They are checked again one by one below, so that a timeout also shows which value was
        // missing.
        EXPECT_TRUE(driver.PumpUntil(
            [&] {
                return Item(dlg, 10357) == CString(u"8.0") && Item(dlg, 10361) == CString(u"16000") &&
                       d.m_PressureTraceX > 0;
            },
            20000))
            << "the blower never came up to pressure";
        EXPECT_EQ(Item(dlg, 10480), CString(u"1.00")) << "two decimals at each poll";
        EXPECT_EQ(Item(dlg, 10357), CString(u"8.0"));
        EXPECT_EQ(Item(dlg, 10361), CString(u"16000"));
        EXPECT_GT(d.m_PressureTraceX, 0);
        // Both traces advance at the same poll, so their positions must stay equal.
        EXPECT_EQ(d.m_CurrentTraceX, d.m_PressureTraceX);
        EXPECT_EQ(TextColour(dlg, 10480), RGB(200, 20, 20)) << "always red";
        driver.ClickDlgItem(&dlg, 10347);
        EXPECT_EQ(TextColour(dlg, 10359), RGB(0, 0, 0)) << "read again: the same text";
        driver.GrabToPng(&dlg, shots::Path("gannet-motor-parameters.png"));
        // Switches the blower off again, which the cleared bit 0 of configuration byte 10 confirms
        // after the dialog has closed.
        driver.ClickDlgItem(&dlg, 10408);
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    std::uint8_t flags = 0;
    Device([&](GannetDevice& g) { flags = g.configuration[10]; });
    EXPECT_EQ(flags & 0x01, 0) << "stopped";
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Count('{'), 0) << "closing with the way back writes nothing";
}

TEST_F(ServiceDialogs, MotorDefaultsTurnChangedTextsRedWithoutSending) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        // Puts the defaults into the controls only. The colour then compares texts: 65 became 70
        // and is red, while 2000 stayed 2000 and is black.
        driver.ClickDlgItem(&dlg, 10346);
        EXPECT_EQ(Item(dlg, 10360), CString(u"70"));
        EXPECT_EQ(Item(dlg, 10374), CString(u"510")) << "sensor type A";
        EXPECT_EQ(Item(dlg, 10375), CString(u"2000"));
        EXPECT_EQ(TextColour(dlg, 10360), RGB(200, 20, 20)) << "65 before";
        EXPECT_EQ(TextColour(dlg, 10375), RGB(0, 0, 0)) << "same text as before";
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_EQ(Count('{'), 0);

    // A gain read as 510 shows " 510"; the default "510" is another text, so it turns red.
    Device([](GannetDevice& g) {
        // 0x01 and 0xFE make 1 x 256 + 254 = 510, the same number as the default but shown with a
        // leading blank.
        g.motor[22] = 0x01;
        g.motor[23] = 0xFE;
    });
    CDlgMotorParam again;
    Prepare(again);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10374), CString(u" 510"));
        driver.ClickDlgItem(&dlg, 10346);
        EXPECT_EQ(TextColour(dlg, 10374), RGB(200, 20, 20));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    again.DoModal();
}

TEST_F(ServiceDialogs, MotorReadFailureLeavesNothingToSend) {
    CDlgMotorParam d;
    Prepare(d);
    // Injected before DoModal, so that the read at opening is the one that fails.
    sim.Inject(Make(Fault::Kind::CorruptByte));
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10359), CString(u"00")) << "zero until a read succeeded";
        EXPECT_EQ(Item(dlg, 10375), CString(u"00000"));
        EXPECT_FALSE(d.m_bBlockRead);
        // The send button. The controls hold only zero placeholders at this point, and
        // m_bBlockRead is what keeps them from being written to the device as a real block.
        driver.ClickDlgItem(&dlg, 10415);
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    // The failed read has already put up one box, so the refusal to send is the second.
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[1].text, CString(u"Lecture des param\u00e8tres impossible : rien n'est envoy\u00e9"));
    EXPECT_EQ(Count('{'), 0);
}

TEST_F(ServiceDialogs, MotorSetPointFollowsTheBarAndIsSentThroughTheConfiguration) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(10197));
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 117), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(Item(dlg, 10350), CString(u"11.5")) << "117 snaps down to 115";
        // One line step adds 5 to the snapped 115, giving 120, not 122 from the raw position.
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(Item(dlg, 10350), CString(u"12.0"));
        driver.ClickDlgItem(&dlg, 10379);
        // The mode radio changed but not written: nothing goes.
        driver.ClickDlgItem(&dlg, 10377);
        // Forgets what the first click sent, so the count below covers the second click only.
        sim.ClearReceived();
        driver.ClickDlgItem(&dlg, 10379);
        EXPECT_EQ(Count('#'), 0);
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    std::uint8_t cons = 0, patient = 0;
    Device([&](GannetDevice& g) {
        cons = g.configuration[0];
        patient = g.configuration[1];
    });
    // The set point goes to both the prescribed and the patient pressure, so the two bytes must
    // agree.
    EXPECT_EQ(cons, 120);
    EXPECT_EQ(patient, 120);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Veuillez appliquer les changements de param\u00e8tres avant"});
}

TEST_F(ServiceDialogs, SpeedModeWithoutABlowerFrequencyRefusesTheSetPoint) {
    Device([](GannetDevice& g) {
        // Byte 0 is MotorMaxFreq and byte 7 the mode, where 0 means speed. Together they give a
        // mode that cannot be used, so the set point reads "-" and sending it brings a box instead
        // of a command.
        g.motor[0] = 0;
        g.motor[7] = 0;
    });
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(d.m_Mode, 0);
        EXPECT_FALSE(d.m_bSpeedModeUsable);
        EXPECT_EQ(Item(dlg, 10350), CString(u"-"));
        driver.ClickDlgItem(&dlg, 10379);
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Mode vitesse impossible : MotorMaxFreq ou pression maximale nulle"});
    EXPECT_EQ(Count('#'), 0);
}

// Calibration.

void SetMotorWord(GannetDevice& g, std::size_t at, int value) {
    // Stores the word high byte first, as the block keeps it: 529 becomes 2 and 17, since 2 x 256
    // + 17 = 529. The word takes up at and at + 1, so both must lie in the block.
    g.motor[at] = static_cast<std::uint8_t>(value >> 8);
    g.motor[at + 1] = static_cast<std::uint8_t>(value);
}

TEST_F(ServiceDialogs, CalibrationShowsTheSensorsAndMarksOffsetsOutsideTheirRange) {
    // The ends of the ranges are themselves outside: pressure offsets 1000 and 3000 are red while
    // 1001 and 2999 are not, and flow offsets 1450 and 5450 are red while 1451 is not.
    const struct {
        int pressureOffset, flowOffset;
        bool pressureRed, flowRed;
    } cases[] = {{1000, 3450, true, false},  {3000, 1150, true, true},  {1001, 5150, false, false},
                 {2999, 1451, false, false}, {2000, 1450, false, true}, {2000, 5450, false, true}};
    for (const auto& c : cases) {
        Device([&](GannetDevice& g) {
            SetMotorWord(g, 20, c.pressureOffset);
            SetMotorWord(g, 24, c.flowOffset);
        });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            EXPECT_EQ(Item(dlg, 10545), CString(u"Sensor 'A'"));
            EXPECT_EQ(Item(dlg, 10552), CString(u"Sensor 'B'"));
            EXPECT_EQ(Item(dlg, 6022), CString(u"527"));
            EXPECT_EQ(d.m_bPressureLabelRed, c.pressureRed) << c.pressureOffset;
            EXPECT_EQ(d.m_bFlowLabelRed, c.flowRed) << c.flowOffset;
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            // Asked as a static control, because the mark is on the sensor's label and not on the
            // offset's edit field.
            d.OnCtlColor(&dc, dlg.GetDlgItem(10545), CTLCOLOR_STATIC);
            EXPECT_EQ(dc.GetTextColor() == RGB(255, 0, 0), c.pressureRed);
            driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
    }
    EXPECT_TRUE(driver.Boxes().empty()) << "no change, no question";
    EXPECT_EQ(Count('{'), 0);
}

TEST_F(ServiceDialogs, CalibrationWritesAChangedGainAtTheNextPollAndRestoresItOnCancel) {
    // The answer goes to the question asked on closing: Cancel brings back the gain of 527, OK
    // keeps the new 529.
    for (int answer : {IDCANCEL, IDOK}) {
        // Both passes start from the same gain, whatever the pass before left in the device.
        Device([](GannetDevice& g) { SetMotorWord(g, 22, 527); });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        // Given in millivolts before the dialog opens: the fourth value, 12000, shows as 12.00V.
        d.SetVoltages(2500, 3300, 5000, 12000, 1500, 24000);
        driver.OnNextDialog([&](CDialog& dlg) {
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(10548));
            // Each step adds 1, from 527 to 529. The high byte is 2 for both, so watching byte 23
            // is enough to see the write arrive.
            spin->Step(1);
            spin->Step(1);
            // The steps alone send nothing at once; the write comes with a poll, so messages have
            // to be pumped until the device holds the new gain.
            driver.PumpUntil([&] { return Held()[23] == (529 & 0xFF); }, 3000);
            EXPECT_EQ(Held()[23], 529 & 0xFF) << "written while the dialog runs";
            EXPECT_EQ(Item(dlg, 10554), CString(u"1.00"));
            // The same flow in litres per minute: 1.00 x 60.
            EXPECT_EQ(Item(dlg, 10560), CString(u"60.00"));
            EXPECT_EQ(d.m_Voltage[3], CString(u"ExtBAT:\t12.00V"));
            driver.GrabToPng(&dlg, shots::Path("gannet-calibration.png"));
            // Queued before OK is clicked, because the question opens inside that click.
            driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, answer); });
            driver.ClickDlgItem(&dlg, IDOK);
        });
        // Cancelling the question undoes the gain but still closes the calibration dialog with
        // IDOK.
        EXPECT_EQ(d.DoModal(), IDOK);
        const Motor held = Held();
        EXPECT_EQ(held[22] << 8 | held[23], answer == IDCANCEL ? 527 : 529) << answer;
        EXPECT_EQ(held[20] << 8 | held[21], 2000) << "the offsets untouched";
    }
}

TEST_F(ServiceDialogs, CalibrationKeysMaskPressureAndEscape) {
    // The shown state is static and outlives a dialog. The first dialog opens with the mask
    // pressure hidden and P shows it; the second therefore opens with it shown and P hides it,
    // which leaves the flag false again at the end.
    for (bool shownAtOpening : {false, true}) {
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            EXPECT_EQ(dlg.GetDlgItem(10556)->IsWindowVisible() != FALSE, shownAtOpening);
            driver.Key(&dlg, VK_ESCAPE);
            EXPECT_TRUE(d.IsModalLoopRunning()) << "Escape does nothing";
            driver.Key(&dlg, 'P');
            EXPECT_EQ(dlg.GetDlgItem(10556)->IsWindowVisible() != FALSE, !shownAtOpening);
            EXPECT_EQ(dlg.GetDlgItem(10623)->IsWindowVisible() != FALSE, !shownAtOpening);
            driver.ClickDlgItem(&dlg, IDOK);
        });
        d.DoModal();
    }
    EXPECT_FALSE(CDlgCalibration::s_bShowMaskPressure);
}

TEST_F(ServiceDialogs, CalibrationAutomaticOffsetsOnlyOnADeviceThatIsOff) {
    // Sets bit 0, so the device counts as on and the automatic calibration must be refused.
    Device([](GannetDevice& g) { g.configuration[10] |= 0x01; });
    {
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            driver.ClickDlgItem(&dlg, 10555);
            // That a command is not sent cannot be waited for, so the dialog runs for a fixed time
            // before the count is taken.
            driver.PumpFor(400);
            driver.ClickDlgItem(&dlg, IDOK);
        });
        d.DoModal();
        EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Please SwitchOFF the device and wait 5s before to proceed!"});
        EXPECT_EQ(Count('A'), 0);
    }
    // Clears only the on bit and leaves the other status bits as they are.
    Device([](GannetDevice& g) { g.configuration[10] &= 0xFE; });
    // Without this the refusal box from the first half would end the wait below at once and would
    // also be taken for the first box at the end.
    driver.ClearBoxes();
    CDlgCalibration d;
    d.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10555);
        driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 6000);
        driver.Pump();
        // The procedure moved the offsets from 2000 to 2010 and from 3450 to 3440, so closing now
        // asks a question, which is answered with OK.
        EXPECT_EQ(Item(dlg, 10557), CString(u"2010"));
        EXPECT_EQ(Item(dlg, 10559), CString(u"3440"));
        driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, IDOK); });
        driver.ClickDlgItem(&dlg, IDOK);
    });
    d.DoModal();
    ASSERT_GE(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Auto calibration done"));
    EXPECT_EQ(driver.Boxes()[0].caption, CString(u"SAV options"));
}

TEST_F(ServiceDialogs, CalibrationFlowInBothUnits) {
    // The flow is (word - 300) / 100 in litres per second and 60 times that per minute: 350 gives
    // 0.50 and 30.00, 250 gives -0.50 and -30.00.
    const struct {
        int word;
        const char16_t* ls;
        const char16_t* lpm;
    } cases[] = {{350, u"0.50", u"30.00"}, {250, u"-0.50", u"-30.00"}};
    for (const auto& c : cases) {
        // Copied into the handler, which stays registered after this pass of the loop has ended.
        const int word = c.word;
        sim.Register('?', [word](DeviceSimulator&, DeviceState&, const Command&) {
            std::string a = "@?";
            // Raw bytes with the words high byte first. The flow word fills places 6 and 7, so 350
            // is sent as 1 and 94. The first byte, 80, is the pressure in tenths, shown as 8.00.
            const unsigned char bytes[14] = {80,
                                             240,
                                             0x1F,
                                             0x40,
                                             0,
                                             100,
                                             static_cast<unsigned char>(word >> 8),
                                             static_cast<unsigned char>(word),
                                             55,
                                             0x03,
                                             0x20,
                                             0xFF,
                                             0x38,
                                             0};
            // The length is passed explicitly because the block contains zero bytes, at which a
            // plain C string would end.
            a.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
            return Reply::Answer(a);
        });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            // Waits for a poll to bring this case's flow to the control before the other values
            // are compared.
            driver.PumpUntil([&] { return Item(dlg, 10554) == CString(c.ls); }, 2000);
            EXPECT_EQ(Item(dlg, 10554), CString(c.ls));
            EXPECT_EQ(Item(dlg, 10560), CString(c.lpm));
            EXPECT_EQ(Item(dlg, 10553), CString(u"8.00"));
            // The bytes 0xFF and 0x38 are the signed word -200, shown in hundredths; read as
            // unsigned they would give 65336.
            EXPECT_EQ(Item(dlg, 10556), CString(u"-2.00")) << "signed";
            driver.ClickDlgItem(&dlg, IDOK);
        });
        d.DoModal();
    }
}

}  // namespace

namespace service_contract {
// Runs the contract's shared tests with Gannet's configuration. GoogleTest needs this in the
// namespace where the suite is defined, which is why it stands outside the anonymous one.
INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, ServiceDialogContract, GannetServiceDialogs);
}  // namespace service_contract
