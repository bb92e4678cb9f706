// The Bilevel sensor calibration against the simulated Maple and MapleST over a pseudo-terminal,
// with the device view's worker out of the way: what it opens on by sensor type, what a typed
// value writes and when, what Exit puts back, the automatic offsets refused while the therapy
// runs, the live values in hundredths, the keys, and a lost link.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/bilevel/screens/CDlgCalibration.h"
#include "tests/modules/bilevel/screens/BilevelScreensSupport.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

using bilevel::CBilevelProtocol;
using bilevel::CDlgCalibration;
using devsim::DeviceState;
using Motor = std::array<std::uint8_t, 29>;

// Runs the calibration dialog against a simulated device and compares three views of the same four
// sensor values: the edit fields, the dialog's members and the bytes in the device's motor block.
// Hold sets the device up before an opening, Run opens the dialog on the fixture's open link, and
// Held reads back what the dialog's commands left there. Edits reach the device on the dialog's
// own polling, so scripts wait on polls or on the device's state rather than on the click. Count
// looks at the received commands by letter, since the last time the log was cleared. The whole
// suite runs once for each device model.
enum : int {
    kPressureGain = 6022,
    kPressureOffset = 10557,
    kFlowGain = 10558,
    kFlowOffset = 10559,
    kPressureLabel = 10545,
    kFlowLabel = 10552,
    kSensorPressure = 10553,
    kMaskPressure = 10556,
    kFlowLs = 10554,
    kFlowLpm = 10560,
    kAutoOffsets = 10555,
    kDefault = 13140,
};

// The four values as the motor block holds them: pressure offset, pressure gain and flow offset
// high byte first at 20, 22 and 24, the flow gain at 26.
struct Sensors {
    // The member order is the order used in the braces throughout the tests, for example {2000,
    // 510, 3150, 100}, and it matches the order of the bytes in the block.
    int pressureOffset, pressureGain, flowOffset, flowGain;
    bool operator==(const Sensors&) const = default;
};
// Lets a failed comparison print as 2000/510/3150/100 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sensors& s) {
    return out << s.pressureOffset << "/" << s.pressureGain << "/" << s.flowOffset << "/" << s.flowGain;
}

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

class BilevelCalibration : public ::testing::TestWithParam<std::uint8_t> {
protected:
    // The simulator has to stand behind COM1 before Build, because the settings file names that
    // port. The log is cleared last, so that counts start after the traffic of connecting.
    void SetUp() override {
        heron::RegisterStringTable();
        bilevel_test::RegisterBilevelResources();
        linktest::OnCom(1, sim);
        protocol.Build();
        // The flag is static and outlives a dialog, so a test that leaves it on would change how
        // the next one opens.
        CDlgCalibration::s_bShowMaskPressure = false;
        Hold({2000, 510, 3150, 100}, 'A', 'B');
        sim.ClearReceived();
    }
    // The protocol lets go of the port before the serial devices are taken away.
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // Puts the values straight into the device's memory, with no command sent, so Count does not
    // see them. The two voltage bytes carry the letters of the pressure and flow sensor types.
    void Hold(const Sensors& s, std::uint8_t pressureType, std::uint8_t flowType) {
        sim.Update([&](DeviceState&) {
            Motor& m = device->motor;
            const int words[] = {s.pressureOffset, s.pressureGain, s.flowOffset};
            for (int i = 0; i < 3; ++i) {
                // Each word is split high byte first: 2000 is 0x07D0, so 0x07 goes to byte 20 and
                // 0xD0 to byte 21.
                m[20 + 2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
                m[21 + 2 * i] = static_cast<std::uint8_t>(words[i]);
            }
            // The flow gain has a single byte, so a value above 255 would be cut here.
            m[26] = static_cast<std::uint8_t>(s.flowGain);
            device->voltages[0] = pressureType;
            device->voltages[1] = flowType;
        });
    }
    Sensors Held() {
        Sensors s{};
        sim.Update([&](DeviceState&) {
            const Motor& m = device->motor;
            // The shift binds tighter than the bitwise or, so 0x07 << 8 | 0xD0 gives 2000 without
            // parentheses.
            s = {m[20] << 8 | m[21], m[22] << 8 | m[23], m[24] << 8 | m[25], m[26]};
        });
        return s;
    }
    // The letter is the second character of a command, after the '@'; the size check keeps shorter
    // texts from being indexed past their end.
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }
    // Waits until two more polls went by, so that the next tick after an edit has run.
    void TwoPolls() {
        const int polls = Count('?');
        // A failed ASSERT returns from this helper only: the test is marked as failed, but the
        // calling script goes on and still closes its dialog.
        ASSERT_TRUE(driver.PumpUntil([&] { return Count('?') >= polls + 2; }, 5000));
    }
    // Pumping afterwards lets messages that the new text caused be handled before the script
    // continues.
    void Type(CDialog& d, int id, const char16_t* text) {
        d.SetDlgItemText(id, text);
        driver.Pump();
    }
    // Runs the dialog as the device view opens it; `script` ends it.
    INT_PTR Run(CDlgCalibration& d, const std::function<void(CDialog&)>& script) {
        d.m_pProtocol = &protocol;
        // The voltages are in millivolts: 2500 is later expected as "2.50V" and 24000 as "24.00V".
        d.SetVoltages(2500, 3300, 5000, 12000, 1500, 24000);
        driver.OnNextDialog(script);
        return d.DoModal();
    }

    const platform::ResourceScope scope{"bilevel"};
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    // Declaration order matters from here on: the device is installed into `sim`, so `sim` must be
    // constructed first, and the protocol is destroyed before the simulator it talks to.
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<devsim::bilevel::BilevelDevice> device = devsim::bilevel::Install(sim, GetParam());
    CBilevelProtocol protocol;
    platform::ui::TestDriver driver;
};

// The pressure sensor type alone selects the default pressure gain, 510 for 'A' and 527 for 'C';
// the other defaults stay the same for the types tried. The cases lie on the edges of the offset
// ranges: pressure offsets of 1000 and 3000 turn the label red and 1001 does not, a flow offset of
// 5150 does and 1151 does not.
TEST_P(BilevelCalibration, OpensOnTheSensorsTypesWithTheirDefaultsAndMarksAnOffsetPastItsRange) {
    const struct {
        std::uint8_t pressureType, flowType;
        Sensors held;
        int pressureGainDefault;
        bool pressureRed, flowRed;
    } cases[] = {
        {'A', 'B', {2000, 510, 3150, 100}, 510, false, false},
        {'C', 'A', {3000, 527, 3150, 100}, 527, true, false},
        {'A', 'C', {1000, 510, 5150, 100}, 510, true, true},
        {'C', 'C', {1001, 527, 1151, 100}, 527, false, false},
    };
    for (const auto& c : cases) {
        Hold(c.held, c.pressureType, c.flowType);
        CDlgCalibration d;
        CString pressureLabel, flowLabel, shownOffset, grabName;
        // Window texts are copied out while the dialog is open and compared after it has closed.
        Run(d, [&](CDialog& dlg) {
            pressureLabel = Item(dlg, kPressureLabel);
            flowLabel = Item(dlg, kFlowLabel);
            shownOffset = Item(dlg, kPressureOffset);
            // Restricted to one model, since both would otherwise write a picture of the same
            // name.
            if (c.pressureRed && GetParam() == '&') {
                EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "bilevel_calibration_offset_at_limit.png"));
            }
            driver.ClickDlgItem(&dlg, IDOK);
        });
        const char type = static_cast<char>(c.pressureType);
        EXPECT_EQ(pressureLabel, CString(u"_Sensor '") + CString(static_cast<char16_t>(c.pressureType)) + u"'") << type;
        EXPECT_EQ(flowLabel, CString(u"_Sensor '") + CString(static_cast<char16_t>(c.flowType)) + u"'") << type;
        CString held;
        held.Format(u"%d", c.held.pressureOffset);
        EXPECT_EQ(shownOffset, held) << "shown as the device holds it, in range or not";
        EXPECT_EQ(d.m_bPressureLabelRed, c.pressureRed) << c.held;
        EXPECT_EQ(d.m_bFlowLabelRed, c.flowRed) << c.held;
        EXPECT_EQ(d.m_DefPressureGain, c.pressureGainDefault) << type;
        EXPECT_EQ((Sensors{d.m_DefPressureOffset, d.m_DefPressureGain, d.m_DefFlowOffset, d.m_DefFlowGain}),
                  (Sensors{2000, c.pressureGainDefault, 3150, 100}));
        // The log is not cleared between cases, so this covers all the openings so far.
        EXPECT_EQ(Count('{'), 0) << "opening writes nothing";
        // Each of "@B"'s voltages under its own label, whatever the order they come in.
        EXPECT_EQ(d.m_Voltage[0], CString(u"Vref  :\t2.50V"));
        EXPECT_EQ(d.m_Voltage[1], CString(u"3V3   :\t3.30V"));
        EXPECT_EQ(d.m_Voltage[4], CString(u"Ref1V5:\t1.50V"));
        EXPECT_EQ(d.m_Voltage[5], CString(u"VBUS  :\t24.00V"));
    }
}

// The values come in pairs, one refused and one accepted for each field. The offsets sit on the
// limit itself: 3000 and 5150 are refused, 1001 and 1151 are written.
TEST_P(BilevelCalibration, ATypedValueIsWrittenAtTheNextPollOnlyWithinItsOwnRange) {
    const struct {
        int edit;
        const char16_t* typed;
        Sensors expected;  // from 2000/510/3150/100 on a pressure sensor of type 'A'
    } cases[] = {
        {kPressureGain, u"1200", {2000, 510, 3150, 100}},   {kPressureGain, u"900", {2000, 900, 3150, 100}},
        {kPressureOffset, u"3000", {2000, 510, 3150, 100}}, {kPressureOffset, u"1001", {1001, 510, 3150, 100}},
        {kFlowGain, u"201", {2000, 510, 3150, 100}},        {kFlowGain, u"150", {2000, 510, 3150, 150}},
        {kFlowOffset, u"5150", {2000, 510, 3150, 100}},     {kFlowOffset, u"1151", {2000, 510, 1151, 100}},
    };
    for (const auto& c : cases) {
        // An accepted value stays in the device, so both the block and the log start afresh for
        // each case.
        Hold({2000, 510, 3150, 100}, 'A', 'B');
        sim.ClearReceived();
        CDlgCalibration d;
        Run(d, [&](CDialog& dlg) {
            Type(dlg, c.edit, c.typed);
            TwoPolls();
            EXPECT_EQ(Held(), c.expected) << c.edit << " " << CString(c.typed).ToUtf8();
            // The answer must be queued before the click that brings up the question.
            driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, IDOK); });
            driver.ClickDlgItem(&dlg, IDOK);
        });
        // A write is expected exactly in the cases whose result differs from the opening values.
        EXPECT_EQ(Count('{') > 0, !(c.expected == Sensors{2000, 510, 3150, 100})) << CString(c.typed).ToUtf8();
    }
    // Out of range first, then back within it: the next poll writes all four.
    Hold({2000, 510, 3150, 100}, 'A', 'B');
    CDlgCalibration d;
    Run(d, [&](CDialog& dlg) {
        Type(dlg, kPressureGain, u"1200");
        TwoPolls();
        // Two polls have passed and the device still holds the opening gain, so the value typed
        // out of range was not sent.
        EXPECT_EQ(Held().pressureGain, 510);
        Type(dlg, kPressureGain, u"900");
        ASSERT_TRUE(driver.PumpUntil([&] { return Held().pressureGain == 900; }, 5000));
        EXPECT_EQ(Held(), (Sensors{2000, 900, 3150, 100}));
        driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, IDOK); });
        driver.ClickDlgItem(&dlg, IDOK);
    });
}

// The answer decides what the device keeps, while the dialog itself ends with IDOK either way. In
// the third case the opening offset of 3000 could not be typed in, yet Cancel writes it back, so
// restoring does not go through the range check of the edit fields.
TEST_P(BilevelCalibration, ExitAsksAndPutsTheOpeningValuesBackOnCancel) {
    const struct {
        const char* what;
        Sensors opening;
        int edit;
        const char16_t* typed;
        int answer;
        bool refuseRestore;
        Sensors after;
        std::size_t boxes;
    } cases[] = {
        {"kept", {2000, 510, 3150, 100}, kFlowGain, u"120", IDOK, false, {2000, 510, 3150, 120}, 0},
        {"restored", {2000, 510, 3150, 100}, kFlowGain, u"120", IDCANCEL, false, {2000, 510, 3150, 100}, 0},
        // What the device held goes back even when it lay outside the ranges.
        {"restored past the range",
         {3000, 510, 3150, 100},
         kPressureOffset,
         u"2000",
         IDCANCEL,
         false,
         {3000, 510, 3150, 100},
         0},
        {"restore refused", {2000, 510, 3150, 100}, kFlowGain, u"120", IDCANCEL, true, {2000, 510, 3150, 120}, 1},
    };
    for (const auto& c : cases) {
        Hold(c.opening, 'A', 'B');
        driver.ClearBoxes();
        // The simulator's own handler is kept, because one case replaces it and the next needs it
        // back.
        const devsim::Handler write = sim.HandlerFor('{');
        CDlgCalibration d;
        const INT_PTR result = Run(d, [&](CDialog& dlg) {
            Type(dlg, c.edit, c.typed);
            // The edit has to reach the device first; otherwise there would be nothing to restore.
            ASSERT_TRUE(driver.PumpUntil([&] { return !(Held() == c.opening); }, 5000)) << c.what;
            // Refusing starts only after the edit was written, so the error meets the restoring
            // write alone. The device then keeps 120 and one message box tells of it.
            if (c.refuseRestore)
                sim.Register('{', [](devsim::DeviceSimulator&, DeviceState&, const devsim::Command&) {
                    return devsim::Reply::Error("02");
                });
            driver.OnNextDialog([&](CDialog& question) {
                EXPECT_NE(question.GetWindowTextString().Find(u"Warning"), -1) << c.what;
                driver.ClickDlgItem(&question, c.answer);
            });
            driver.ClickDlgItem(&dlg, IDOK);
        });
        sim.Register('{', write);
        EXPECT_EQ(result, IDOK) << c.what;
        EXPECT_EQ(Held(), c.after) << c.what;
        EXPECT_EQ(driver.Boxes().size(), c.boxes) << c.what;
    }
    // Nothing changed: no question.
    const std::size_t shown = driver.DialogsShown().size();
    CDlgCalibration d;
    EXPECT_EQ(Run(d, [&](CDialog& dlg) { driver.ClickDlgItem(&dlg, IDOK); }), IDOK);
    EXPECT_EQ(driver.DialogsShown().size(), shown + 1) << "the calibration alone";
}

// The first half runs with the therapy on and must send no 'A' command, the second with it off and
// must send one. The log is kept between the halves, so the final count of 1 covers both.
TEST_P(BilevelCalibration, AutomaticOffsetsAreRefusedWhileTheTherapyRuns) {
    protocol.SetDeviceOnline(1);
    {
        CDlgCalibration d;
        Run(d, [&](CDialog& dlg) {
            driver.ClickDlgItem(&dlg, kAutoOffsets);
            TwoPolls();
            driver.ClickDlgItem(&dlg, IDOK);
        });
        // ASSERT rather than EXPECT, because the next line indexes the first box.
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Please SwitchOFF the device and wait 5s before to proceed!"));
        EXPECT_EQ(Count('A'), 0);
    }
    protocol.SetDeviceOnline(0);
    // Without this the wait below would be satisfied at once by the refusal from the first half.
    driver.ClearBoxes();
    CDlgCalibration d;
    Run(d, [&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, kAutoOffsets);
        ASSERT_TRUE(driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 5000));
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Auto calibration done"));
        EXPECT_EQ(driver.Boxes()[0].caption, CString(u"SAV options"));
        EXPECT_EQ(Item(dlg, kPressureOffset), CString(u"2010")) << "read back after the calibration";
        EXPECT_EQ(Item(dlg, kFlowOffset), CString(u"3440"));
        // The offsets now differ from those at the opening, so leaving brings up the question.
        driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, IDOK); });
        driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(Count('A'), 1);
}

TEST_P(BilevelCalibration, LiveValuesAreTheDevicesHundredthsAndAgreeWithThePressureByte) {
    // The device running at its IPAP of 15.0 cmH2O; the mask pressure settles on it.
    protocol.SetDeviceOnline(1);
    CDlgCalibration::s_bShowMaskPressure = true;
    CDlgCalibration d;
    Run(d, [&](CDialog& dlg) {
        // The mask pressure takes time to settle, hence the wait for the exact text instead of a
        // single reading.
        ASSERT_TRUE(driver.PumpUntil([&] { return Item(dlg, kMaskPressure) == u"15.00"; }, 10000))
            << Item(dlg, kMaskPressure).ToUtf8();
        EXPECT_EQ(Item(dlg, kSensorPressure), CString(u"15.00"));
        EXPECT_EQ(Item(dlg, kFlowLs), CString(u"1.00"));
        // The same flow in the other unit: 1.00 l/s x 60 = 60.00 l/min.
        EXPECT_EQ(Item(dlg, kFlowLpm), CString(u"60.00"));
        if (GetParam() == '%') {
            EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "bilevel_calibration.png"));
        }
        driver.ClickDlgItem(&dlg, IDOK);
    });
    // The motor dialog's reading of the same answer: the pressure byte in fifths of cmH2O.
    bilevel::DEVICE_VAR v;
    protocol.GetDeviceVariable(v);
    // Both sides are tenths of cmH2O. At 15.0 cmH2O the byte is 75 fifths, and 75 x 2 = 150; the
    // mask pressure is 1500 hundredths, and 1500 / 10 = 150.
    EXPECT_EQ(v.Pressure * 2, v.MaskPressure / 10);
    protocol.SetDeviceOnline(0);
}

TEST_P(BilevelCalibration, DefaultWritesTheSensorsDefaultsOfTheTypes) {
    // All four values differ from the defaults, so one that was not written would show. Type 'C'
    // makes the expected pressure gain 527.
    Hold({1500, 700, 4000, 90}, 'C', 'B');
    CDlgCalibration d;
    Run(d, [&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, kDefault);
        // Checked straight after the click, with no wait for a poll as for typed values.
        EXPECT_EQ(Held(), (Sensors{2000, 527, 3150, 100}));
        EXPECT_EQ(Item(dlg, kPressureGain), CString(u"527")) << "read back";
        driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, IDOK); });
        driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(Held(), (Sensors{2000, 527, 3150, 100}));
}

// The two rounds depend on each other: the first opens with the caption and value hidden and 'P'
// shows them, the second must therefore open with them shown, and 'P' hides them again.
TEST_P(BilevelCalibration, PShowsTheMaskPressureForTheNextOpeningTooAndEscapeStaysOpen) {
    for (bool shownAtOpening : {false, true}) {
        CDlgCalibration d;
        Run(d, [&](CDialog& dlg) {
            for (int id : {static_cast<int>(kMaskPressure), CDlgCalibration::kMaskPressureCaption})
                EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowVisible() != FALSE, shownAtOpening) << id;
            driver.Key(&dlg, VK_ESCAPE);
            // In a plain dialog Escape ends the modal loop, so this checks that the key is caught.
            EXPECT_TRUE(d.IsModalLoopRunning()) << "Escape does nothing";
            driver.Key(&dlg, 'P');
            for (int id : {static_cast<int>(kMaskPressure), CDlgCalibration::kMaskPressureCaption})
                EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowVisible() != FALSE, !shownAtOpening) << id;
            driver.ClickDlgItem(&dlg, IDOK);
        });
    }
    EXPECT_FALSE(CDlgCalibration::s_bShowMaskPressure) << "shown, then hidden again";
}

TEST_P(BilevelCalibration, ALostLinkIsToldOnceAndEndsTheDialog) {
    CDlgCalibration d;
    // The script clicks nothing; it only pumps until the dialog has closed itself, for 15 seconds
    // at most.
    const INT_PTR result = Run(d, [&](CDialog&) {
        sim.SetSilent(true);
        driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    EXPECT_EQ(result, CDlgCalibration::kLostDevice);
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(d.m_bRunning);
}

// The name function is needed because '%' and '&' are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Models, BilevelCalibration, ::testing::Values(std::uint8_t{'%'}, std::uint8_t{'&'}),
                         [](const ::testing::TestParamInfo<std::uint8_t>& info) {
                             return std::string(info.param == '%' ? "Maple" : "MapleST");
                         });

}  // namespace
