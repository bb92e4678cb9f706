/*
 * A typed fixture puts a real protocol object on a simulated device and drives modal dialogs
 * against it. DoModal blocks, so each script is queued with OnNextDialog beforehand and runs while
 * the dialog is open; the checks after DoModal then look at what is left. Results are read from
 * three places: the device's motor and configuration bytes, taken inside sim.Update, the command
 * texts the simulator received, and the message boxes the driver recorded. The last two pile up
 * during a test, so a test with several passes clears those it counts. The including test program
 * has to instantiate the suite with its own configuration type.
 */
#pragma once
// The contracts of a module's motor parameters and calibration dialogs against its simulated
// device over a pseudo-terminal, written once and instantiated in each module's screen tests
// (two modules' objects cannot share a test program): the sensor defaults, a changed gain written
// at the next poll and restored on Cancel, the automatic offsets only on a device that is off, a
// block written byte for byte, a refused field that writes nothing, the blower and the set point
// through the configuration, an interrupted write, a lost link told once, and the auxiliary
// defaults of a language module's layout.
//
// A module's configuration gives its dialogs, protocol and simulator personality, the motor block
// its simulator starts with, how its device screen prepares the motor dialog, and the values in
// which the modules differ (sensor ranges, how a gain or a set point steps, where its
// configuration keeps the set point and the blower's switch).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/kit/data/DefaultSensorsValue.h"
#include "platform/core/Profile.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace service_contract {

using Motor = std::array<std::uint8_t, 29>;

// A field typed into the motor dialog, or a text it shows.
struct Field {
    // The dialog control's identifier, used both to type the text and to compare it.
    int control;
    const char16_t* text;
};
// A byte of the motor block as the device holds it after a write.
struct MotorByte {
    // Index into the 29 bytes of Motor.
    std::size_t at;
    std::uint8_t value;
};

// The set point dragged on the motor dialog's bar, the text it shows and the value the
// configuration receives.
struct SetPoint {
    int dragged;
    const char16_t* shown;
    // Compared with a single configuration byte, so it has to lie within 0 to 255.
    int sent;
};

inline CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// The test framework builds a new fixture for each test, so simulator, link and driver start
// afresh; only static and global state has to be reset by hand.
template <class Config>
class ServiceDialogContract : public ::testing::Test {
protected:
    using Calibration = typename Config::Calibration;
    using MotorDialog = typename Config::MotorDialog;

    // The simulator is attached to port 1 before the protocol is built, because the settings below
    // name COM1 and the link needs its device there.
    void SetUp() override {
        heron::RegisterStringTable();
        Config::RegisterResources();
        linktest::OnCom(1, sim);
        protocol.Build();
        // A static flag outlives the dialog and the test that set it, so it is put back here.
        Calibration::s_bShowMaskPressure = false;
        sim.Update([&](devsim::DeviceState&) { device->motor = Config::kMotor; });
        // Drops what was received while the link was being built, so that Count sees the test's
        // own commands only.
        sim.ClearReceived();
    }
    // The link is closed while its serial device is still registered, and only then is the device
    // taken away.
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // Copies the block inside Update and returns the copy, which later polls or writes cannot
    // change during a comparison.
    Motor Held() {
        Motor m{};
        sim.Update([&](devsim::DeviceState&) { m = device->motor; });
        return m;
    }
    std::uint8_t Configuration(std::size_t at) {
        std::uint8_t b = 0;
        sim.Update([&](devsim::DeviceState&) { b = device->configuration[at]; });
        return b;
    }
    // The command letter is the second character of a received text. Texts of one character or
    // none are skipped, which also keeps the index valid.
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }
    // Gives the texts in the order the boxes were recorded, so one comparison checks their number,
    // order and wording.
    std::vector<CString> BoxTexts() {
        std::vector<CString> texts;
        for (const auto& b : driver.Boxes()) texts.push_back(b.text);
        return texts;
    }
    // Pumping lets the dialog handle the change before the script's next step.
    void Type(CDialog& d, int id, const char16_t* text) {
        d.SetDlgItemText(id, text);
        driver.Pump();
    }
    void Prepare(MotorDialog& d) { Config::Prepare(d, protocol); }

    // Port and speed match the simulator below: COM1 and 38400. Changing one side alone would
    // break the link.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    // Install needs a constructed simulator, so this member must stay declared after sim. The
    // pointer gives the tests direct access to the module's device state.
    std::shared_ptr<typename Config::Device> device = Config::Install(sim);
    typename Config::Protocol protocol;
    platform::ui::TestDriver driver;
};

TYPED_TEST_SUITE_P(ServiceDialogContract);

// The sensor type changes only the default gain, 510 or 527; the range remains 0 to 1000. One
// object goes through all three types, so a default kept from the previous type would show.
TYPED_TEST_P(ServiceDialogContract, SensorDefaultsGiveTheRangesAndDefaultsBySensorType) {
    const struct {
        int type;
        int gainDefault;
    } types[] = {{'A', 510}, {'B', 510}, {'C', 527}};
    modkit::DefaultSensorsValue sensors(TypeParam::SensorDefaults());
    for (const auto& t : types) {
        // The type has to be chosen before the gain is asked for.
        sensors.SetPressureSensorType(t.type);
        // Starting from -1, which no expected value equals, shows that each output was really
        // written.
        int min = -1, max = -1, def = -1;
        sensors.GetPressureSensorGain(min, max, def);
        EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{0, 1000, t.gainDefault})) << t.type;
    }
    int min = -1, max = -1, def = -1;
    sensors.GetPressureSensorOffset(min, max, def);
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{1001, 2999, 2000}));
    sensors.GetFlowSensorGain_default(min, max, def);
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{0, 200, 100}));
    sensors.GetFlowSensorOffset(min, max, def);
    EXPECT_EQ((std::array<int, 3>{min, max, def}), TypeParam::kFlowOffsetRange);
}

// The dialog writes the gain while it is still open, so the final question decides whether that
// write stays or is undone. The test runs it once with each answer.
TYPED_TEST_P(ServiceDialogContract, CalibrationShowsTheDeviceAndWritesAChangedGainIntoItsMotorBlock) {
    using Calibration = typename TypeParam::Calibration;
    const Motor& motor = TypeParam::kMotor;
    // Words lie in the block with the high byte first: bytes 0x01 and 0xFE make 510.
    const int gain = motor[22] << 8 | motor[23];
    // Only byte 23 is expected to change, so a configuration's steps must not carry into byte 22.
    // From 510 (0x01FE), one step gives 0x01FF, but two give 0x0200 and would alter both bytes.
    const int changed = gain + TypeParam::kGainSteps;
    for (int answer : {IDCANCEL, IDOK}) {
        this->sim.Update([&](devsim::DeviceState&) { this->device->motor = motor; });
        Calibration d;
        d.m_pProtocol = &this->protocol;
        // Given in thousandths of a volt and shown with two decimals: the first, 2500, becomes
        // 2.50V, and the fourth, 12000, appears at index 3 as 12.00V.
        d.SetVoltages(2500, 3300, 5000, 12000, 1500, 24000);
        this->driver.OnNextDialog([&](CDialog& dlg) {
            for (const Field& f : TypeParam::kCalibrationLabels) EXPECT_EQ(Item(dlg, f.control), CString(f.text));
            CString text;
            text.Format(u"%d", gain);
            EXPECT_EQ(Item(dlg, 6022), text);
            text.Format(u"%d", motor[20] << 8 | motor[21]);
            EXPECT_EQ(Item(dlg, 10557), text);
            text.Format(u"%d", motor[24] << 8 | motor[25]);
            EXPECT_EQ(Item(dlg, 10559), text);
            EXPECT_FALSE(d.m_bFlowLabelRed);
            EXPECT_EQ(d.m_DefPressureGain, TypeParam::kDefaultPressureGain);
            EXPECT_EQ(d.m_DefFlowOffset, TypeParam::kFlowOffsetRange[2]);
            EXPECT_EQ(d.m_Voltage[0], CString(u"Vref  :\t2.50V"));
            EXPECT_EQ(d.m_Voltage[3], CString(u"ExtBAT:\t12.00V"));
            EXPECT_EQ(d.m_Voltage[5], CString(u"VBUS  :\t24.00V"));
            // A filled live field shows that polling has begun; the gain is moved only after that.
            ASSERT_TRUE(this->driver.PumpUntil([&] { return !Item(dlg, 10554).IsEmpty(); }, 5000)) << "the live flow";
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(10548));
            for (int i = 0; i < TypeParam::kGainSteps; ++i) spin->Step(1);
            // The write comes from a later poll, not from the spin step itself, so messages must
            // be pumped until the device holds the new value.
            ASSERT_TRUE(this->driver.PumpUntil(
                [&] {
                    const Motor held = this->Held();
                    return (held[22] << 8 | held[23]) == changed;
                },
                5000))
                << "written while the dialog runs";
            Motor expected = motor;
            expected[23] = static_cast<std::uint8_t>(changed & 0xFF);
            EXPECT_EQ(this->Held(), expected) << "only the gain changed";
            // A configuration without a picture gives a null name and this part is not compiled.
            // The others save it in the OK pass only, so it is taken once.
            if constexpr (TypeParam::kCalibrationShot != nullptr) {
                if (answer == IDOK) {
                    EXPECT_TRUE(shots::Save(this->driver.Grab(&dlg), TypeParam::kCalibrationShot));
                }
            }
            // The question opens during the click on OK, so its answer has to be queued before
            // that click.
            this->driver.OnNextDialog([&](CDialog& question) { this->driver.ClickDlgItem(&question, answer); });
            this->driver.ClickDlgItem(&dlg, IDOK);
        });
        // The dialog returns IDOK for either answer; Cancel to the question only puts the old gain
        // back.
        EXPECT_EQ(d.DoModal(), IDOK);
        Motor after = motor;
        if (answer == IDOK) after[23] = static_cast<std::uint8_t>(changed & 0xFF);
        EXPECT_EQ(this->Held(), after) << answer;
    }
}

// The same button is tried in both states. With the device online it gives a warning and sends no
// 'A' command; once offline it sends exactly one.
TYPED_TEST_P(ServiceDialogContract, CalibrationAutomaticOffsetsRunOnADeviceThatIsOff) {
    using Calibration = typename TypeParam::Calibration;
    this->protocol.SetDeviceOnline(1);
    {
        Calibration d;
        d.m_pProtocol = &this->protocol;
        this->driver.OnNextDialog([&](CDialog& dlg) {
            this->driver.ClickDlgItem(&dlg, 10555);
            this->driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        ASSERT_EQ(this->driver.Boxes().size(), 1u) << "the blower is running";
        EXPECT_EQ(this->driver.Boxes()[0].text, CString(u"Please SwitchOFF the device and wait 5s before to proceed!"));
        EXPECT_EQ(this->Count('A'), 0);
    }
    this->protocol.SetDeviceOnline(0);
    // Without this, the first box found below would still be the warning from the running device.
    this->driver.ClearBoxes();
    Calibration d;
    d.m_pProtocol = &this->protocol;
    this->driver.OnNextDialog([&](CDialog& dlg) {
        this->driver.ClickDlgItem(&dlg, 10555);
        // The box appears only when the calibration has finished, so the script pumps until then
        // before it reads the offsets.
        ASSERT_TRUE(this->driver.PumpUntil([&] { return !this->driver.Boxes().empty(); }, 10000));
        EXPECT_EQ(this->driver.Boxes()[0].text, CString(u"Auto calibration done"));
        EXPECT_EQ(Item(dlg, 10559), CString(u"3440")) << "the new offsets shown";
        this->driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(this->Count('A'), 1);
}

TYPED_TEST_P(ServiceDialogContract, CalibrationLinkFailuresAreToldOnce) {
    using Calibration = typename TypeParam::Calibration;
    // At opening: nothing to calibrate from.
    devsim::Fault refused;
    refused.kind = devsim::Fault::Kind::ErrorAnswer;
    refused.text = "02";
    // Injected before the dialog exists, so the error meets its opening exchange. No script is
    // queued, as the dialog has to end by itself with IDCANCEL.
    this->sim.Inject(refused);
    {
        Calibration d;
        d.m_pProtocol = &this->protocol;
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(this->driver.Boxes().size(), 1u);
    }
    // While polling: told once, and the dialog ends for the opener to disconnect.
    this->driver.ClearBoxes();
    Calibration d;
    d.m_pProtocol = &this->protocol;
    this->driver.OnNextDialog([&](CDialog&) {
        // From here the device answers nothing. The script clicks nothing either: the poll alone
        // must notice the loss and close the dialog.
        this->sim.SetSilent(true);
        this->driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    EXPECT_EQ(d.DoModal(), Calibration::kLostDevice);
    EXPECT_EQ(this->driver.Boxes().size(), 1u);
}

// The send button writes the block at once, so leaving by Cancel afterwards does not undo it.
TYPED_TEST_P(ServiceDialogContract, MotorDialogWritesTheEditedBlockByteForByte) {
    typename TypeParam::MotorDialog d;
    this->Prepare(d);
    this->driver.OnNextDialog([&](CDialog& dlg) {
        for (const Field& f : TypeParam::kMotorEdits) this->Type(dlg, f.control, f.text);
        this->driver.ClickDlgItem(&dlg, 10377);  // speed mode
        // Sends the block. The text checked next is the one shown after the device was read again,
        // which may differ from what was typed.
        this->driver.ClickDlgItem(&dlg, 10415);
        EXPECT_EQ(d.m_Mode, 0);
        EXPECT_EQ(Item(dlg, TypeParam::kMotorReadBack.control), CString(TypeParam::kMotorReadBack.text)) << "read back";
        this->driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    Motor expected = TypeParam::kMotor;
    expected[7] = 0;  // speed mode
    // Applied over the starting block and the mode byte, so a byte not listed by the configuration
    // must come back unchanged.
    for (const MotorByte& b : TypeParam::kMotorWritten) expected[b.at] = b.value;
    EXPECT_EQ(this->Held(), expected);
    EXPECT_EQ(this->BoxTexts(), std::vector<CString>{u"Ecriture OK"});
    ASSERT_EQ(this->driver.Boxes().size(), 1u);
    EXPECT_EQ(this->driver.Boxes()[0].caption, CString(u"Heron"));
}

// Each refused text gets a new dialog and cleared records, so the counts below belong to that
// field alone. The check runs twice, at the send button and at OK, hence two boxes.
TYPED_TEST_P(ServiceDialogContract, MotorDialogRefusesAFieldAndWritesNothing) {
    for (const Field& r : TypeParam::kMotorRefusals) {
        typename TypeParam::MotorDialog d;
        this->Prepare(d);
        this->driver.ClearBoxes();
        this->sim.ClearReceived();
        this->driver.OnNextDialog([&](CDialog& dlg) {
            this->Type(dlg, r.control, r.text);
            this->driver.ClickDlgItem(&dlg, 10415);
            // OK is sent as a command message, and the dialog must still be running when the call
            // returns.
            dlg.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(d.IsModalLoopRunning()) << "OK with a refused field stays open";
            this->driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(this->BoxTexts(), (std::vector<CString>{u"valeur non accept\u00e9e", u"valeur non accept\u00e9e"}))
            << r.control << " " << CString(r.text) << ": told at the write and at OK";
        // '{' is the command that carries the motor block; none may leave while a field is
        // refused.
        EXPECT_EQ(this->Count('{'), 0) << r.control;
        EXPECT_EQ(this->Count('#'), 0) << r.control << ": the blower left alone";
        EXPECT_EQ(this->Held(), TypeParam::kMotor) << r.control;
    }
}

// Bit 0 of the status byte is the blower's switch. Moving the bar changes only the text shown; the
// value reaches the configuration when button 10379 is clicked.
TYPED_TEST_P(ServiceDialogContract, MotorBlowerAndSetPointGoThroughTheConfiguration) {
    const auto& setPoint = TypeParam::kSetPoint;
    typename TypeParam::MotorDialog d;
    this->Prepare(d);
    this->driver.OnNextDialog([&](CDialog& dlg) {
        this->driver.ClickDlgItem(&dlg, 10409);
        EXPECT_EQ(this->Configuration(TypeParam::kStatusAt) & 0x01, 1) << "on";
        auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(10197));
        // Built as a real bar sends it: the code in the low word, the position in the high word,
        // and the bar's handle as the last parameter.
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, setPoint.dragged),
                        reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(Item(dlg, 10350), CString(setPoint.shown)) << setPoint.dragged << " snaps to the bar's step";
        this->driver.ClickDlgItem(&dlg, 10379);
        EXPECT_EQ(this->Configuration(TypeParam::kConsAt), setPoint.sent);
        // A negative index means the module has no second place for the set point, and the check
        // is left out at compile time.
        if constexpr (TypeParam::kPatientAt >= 0) {
            EXPECT_EQ(this->Configuration(TypeParam::kPatientAt), setPoint.sent);
        }
        EXPECT_EQ(this->Configuration(TypeParam::kStatusAt) & 0x01, 1) << "the set point leaves the blower running";
        this->driver.ClickDlgItem(&dlg, 10408);
        EXPECT_EQ(this->Configuration(TypeParam::kStatusAt) & 0x01, 0) << "off";
        this->driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(this->driver.Boxes().empty());
}

// Both passes look alike to the dialog, an error answer to its write, but leave the device
// different: 70 kept in the first, 60 in the second. Reading the block back is what tells them
// apart.
TYPED_TEST_P(ServiceDialogContract, MotorWriteInterruptedTellsTheLinkErrorAndShowsWhatTheDeviceHolds) {
    using devsim::Command;
    using devsim::DeviceSimulator;
    using devsim::DeviceState;
    using devsim::Reply;
    // The device kept the block but its answer was lost; the device refused the block.
    for (bool refused : {false, true}) {
        this->sim.Update([&](DeviceState&) { this->device->motor = TypeParam::kMotor; });
        // Kept so that the normal handler can be put back after the pass that replaces it.
        const devsim::Handler write = this->sim.HandlerFor('{');
        if (refused)
            this->sim.Register('{', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Error("02"); });
        this->driver.ClearBoxes();
        typename TypeParam::MotorDialog d;
        this->Prepare(d);
        this->driver.OnNextDialog([&](CDialog& dlg) {
            this->Type(dlg, 10359, u"70");
            if (!refused) {
                devsim::Fault lost;
                lost.kind = devsim::Fault::Kind::ErrorAnswer;
                lost.text = "02";
                // Injected just before the click, so that the write meets the fault and not the
                // exchanges made while the dialog opened.
                this->sim.Inject(lost);
            }
            this->driver.ClickDlgItem(&dlg, 10415);
            EXPECT_EQ(Item(dlg, 10359), CString(refused ? u"60" : u"70")) << "what the device holds, read back";
            this->driver.ClickDlgItem(&dlg, IDCANCEL);
        });
        d.DoModal();
        this->sim.Register('{', write);
        ASSERT_EQ(this->driver.Boxes().size(), 1u) << refused;
        EXPECT_NE(this->driver.Boxes()[0].text, CString(u"Ecriture OK"));
        EXPECT_FALSE(this->driver.Boxes()[0].text.IsEmpty());
        // Field 10359 is byte 0 of the block. The configuration's starting block must hold 60
        // there for this test to work.
        EXPECT_EQ(this->Held()[0], refused ? 60 : 70);
    }
}

TYPED_TEST_P(ServiceDialogContract, MotorPollThatLosesTheLinkEndsTheDialogWithTheLostDevice) {
    using MotorDialog = typename TypeParam::MotorDialog;
    MotorDialog d;
    this->Prepare(d);
    this->driver.OnNextDialog([&](CDialog&) {
        this->sim.SetSilent(true);
        this->driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    EXPECT_EQ(d.DoModal(), MotorDialog::kLostDevice);
    EXPECT_EQ(this->driver.Boxes().size(), 1u) << "told once";
    // The timer and the running flag are both cleared, so no further poll follows the one that
    // lost the link.
    EXPECT_EQ(d.m_TimerId, -1);
    EXPECT_FALSE(d.m_bRunning);
}

TYPED_TEST_P(ServiceDialogContract, MotorAuxiliaryDefaultsComeFromTheProfileAndWriteTheBlockOnce) {
    // The profile's regulation constant and wheel type; the template has no control for them.
    const std::string profile = "/tmp/heron-motor-aux-" + std::to_string(::getpid()) + ".ini";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(profile) << "[Settings]\r\nKDefaut=121\r\n[Wheel]\r\ntype=1\r\n";
    SetProfileFile(CString::FromUtf8(profile));
    typename TypeParam::MotorDialog d;
    this->Prepare(d);
    this->driver.OnNextDialog([&](CDialog& dlg) {
        this->Type(dlg, 10359, u"70");
        // With no control to click, the command goes straight to the dialog.
        dlg.SendMessage(WM_COMMAND, 10478, 0);
        EXPECT_EQ(d.m_AuxFlags, 0x02);
        dlg.SendMessage(WM_COMMAND, 10422, 0);
        EXPECT_EQ(d.m_AuxValues[0], 121);
        EXPECT_EQ(d.m_AuxValues[2], 190);
        // The second command replaces the flags rather than adding to them: 0x02 from the first is
        // gone.
        EXPECT_EQ(d.m_AuxFlags, 0x04) << "wheel type 1";
        EXPECT_TRUE(d.m_bRunning) << "the poll goes on";
        this->driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    // The profile's name is global, so it is reset here before the file is removed and later tests
    // do not look for it.
    SetProfileFile(CString());
    std::remove(profile.c_str());
    // The send button was not clicked, so this single write came from the commands above. It
    // carries the 70 typed beforehand.
    EXPECT_EQ(this->Count('{'), 1);
    EXPECT_EQ(this->Held()[0], 70) << "written as the send button writes";
    EXPECT_EQ(this->BoxTexts(), std::vector<CString>{u"Ecriture OK"});
}

// Each test of the suite must be named here as well; the framework reports one that is defined but
// not listed.
REGISTER_TYPED_TEST_SUITE_P(ServiceDialogContract, SensorDefaultsGiveTheRangesAndDefaultsBySensorType,
                            CalibrationShowsTheDeviceAndWritesAChangedGainIntoItsMotorBlock,
                            CalibrationAutomaticOffsetsRunOnADeviceThatIsOff, CalibrationLinkFailuresAreToldOnce,
                            MotorDialogWritesTheEditedBlockByteForByte, MotorDialogRefusesAFieldAndWritesNothing,
                            MotorBlowerAndSetPointGoThroughTheConfiguration,
                            MotorWriteInterruptedTellsTheLinkErrorAndShowsWhatTheDeviceHolds,
                            MotorPollThatLosesTheLinkEndsTheDialogWithTheLostDevice,
                            MotorAuxiliaryDefaultsComeFromTheProfileAndWriteTheBlockOnce);

}  // namespace service_contract
