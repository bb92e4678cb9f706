// The fixed-pressure command set against the simulated device over a pseudo-terminal: the texts
// the device received, the values decoded, what was written read back, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/shrike/link/CTernStdProtocol.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/shrike/ShrikeDevice.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Fault;
using devsim::Reply;
using devsim::shrike::ShrikeDevice;
using linktest::CatchProtocol;
using shrike::CTernStdProtocol;
using shrike::CTernStdSample;
using shrike::CTernStdSettings;
using Texts = std::vector<std::string>;

class ShrikeProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.ClearReceived();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    Texts Sent() {
        Texts texts = sim.Received();
        sim.ClearReceived();
        return texts;
    }
    template <class F>
    void Device(F&& f) {
        sim.Update([&](DeviceState&) { f(*device); });
    }
    ShrikeDevice State() {
        ShrikeDevice copy;
        Device([&](ShrikeDevice& d) { copy = d; });
        return copy;
    }
    void Answer(char letter, const std::string& text) {
        sim.Register(letter, [text](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer(text); });
    }

    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n"};
    DeviceSimulator sim{linktest::Device(true, 9600)};
    std::shared_ptr<ShrikeDevice> device = devsim::shrike::Install(sim);
    CTernStdProtocol protocol;
};

CTernStdSettings Prescription() {
    CTernStdSettings s;
    s.SetPressure(100);
    s.SetComfortPressure(40);
    s.SetMaxRampTime(45);
    s.SetRampTime(10);
    s.SetPatientPressure(90);
    s.SetPressureAlter(1);
    s.SetOnline(1);
    s.SetComplianceActivated(0);
    s.SetRampActivated(1);
    return s;
}

TEST_F(ShrikeProtocol, WritesSendTheirTextsAndTheDeviceKeepsThem) {
    CTernStdSettings user;
    user.SetPressureUnit(PRESSURE_UNIT_HPA);
    user.SetHumidifierSetting(3);
    user.SetPermanentHH(0);
    user.SetValidatedHH(1);
    user.SetLanguage(static_cast<CPAP_LANGUAGE>(2));
    user.SetReminderFilter(6);
    user.SetReminderMask(0x0C);
    user.SetReminderService(24);
    user.SetReminderMemoryCard(12);
    user.SetLCDContrast(7);
    const struct {
        const char* what;
        std::function<void()> command;
        std::string text;
    } cases[] = {
        {"prescription", [&] { protocol.SetDeviceSettings(Prescription()); }, "@#64282D0A5A0141"},
        // The memory-card reminder in decimal: 12 is "12", not "0C".
        {"user settings", [&] { protocol.SetDeviceUserSettings(user); }, "@cFF3302060C1812" + std::string("0007")},
        {"sensor offset", [&] { protocol.SetPressureSensorOffset(0x5A); }, "@C5A"},
        {"first boot", [&] { protocol.SetFirstBootFlags(1); }, "@H01"},
        {"erase errors", [&] { protocol.EraseInfoErrorStack(); }, "@o08"},
        {"erase all", [&] { protocol.EraseAll(); }, "@oFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.command();
        EXPECT_EQ(Sent(), Texts{c.text});
    }
    const ShrikeDevice d = State();
    EXPECT_EQ(d.sensorOffset, 0x5A);
    EXPECT_EQ(d.firstBoot, 1);
    EXPECT_EQ(d.erasures, 2);

    // What was written reads back (the erase of everything put the device's own back: write
    // again first).
    protocol.SetDeviceSettings(Prescription());
    protocol.SetDeviceUserSettings(user);
    CTernStdSettings back;
    protocol.GetDeviceSettings(back);
    protocol.GetDeviceUserSettings(back);
    EXPECT_EQ(back.GetPressure(), 100u);
    EXPECT_EQ(back.GetComfortPressure(), 40u);
    EXPECT_EQ(back.GetMaxRampTime(), 45u);
    EXPECT_EQ(back.GetRampTime(), 10u);
    EXPECT_EQ(back.GetPatientPressure(), 90u);
    EXPECT_EQ(back.GetPressureAlter(), 1);
    EXPECT_EQ(back.IsOnline(), 1);
    EXPECT_EQ(back.IsComplianceActivated(), 0);
    EXPECT_EQ(back.IsRampActivated(), 1);
    EXPECT_EQ(back.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(back.GetHumidifierLevel(), 3);
    EXPECT_EQ(back.IsPermanentHH(), 0);
    EXPECT_EQ(back.IsValidatedHH(), 1);
    EXPECT_EQ(back.GetLanguage(), static_cast<CPAP_LANGUAGE>(2));
    EXPECT_EQ(back.GetReminderService(), 24u);
    EXPECT_EQ(back.GetReminderMemoryCard(), 12u);
    EXPECT_EQ(back.GetLCDContrast(), 7);
}

TEST_F(ShrikeProtocol, FieldsWiderThanTheirTwoDigitsAreRefusedUnsent) {
    CTernStdSettings wide = Prescription();
    wide.SetPressure(256);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetDeviceSettings(wide); }).error, PROTOCOL_ERROR_02);
    CTernStdSettings card;
    card.SetReminderMemoryCard(100);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetDeviceUserSettings(card); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(Sent(), Texts{});
    // What the device itself refuses comes back as its error answer.
    CTernStdSettings low = Prescription();
    low.SetPressure(30);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetDeviceSettings(low); }).error, PROTOCOL_ERROR_02);
}

TEST_F(ShrikeProtocol, PrescriptionFlagsAndKeysDecodeBitByBit) {
    const struct {
        std::uint8_t flags, keys;
        int online, compliance, ramp, feedback, settingsKey, rampKey, onOff, board;
    } cases[] = {
        {0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 1},
        // The board bit is set when the board is missing.
        {0x00, 0x10, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x43, 0x0F, 1, 1, 1, 1, 1, 1, 1, 1},
        {0x01, 0x18, 1, 0, 0, 1, 0, 0, 0, 0},
        {0x40, 0x06, 0, 0, 1, 0, 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " keys " << int(c.keys));
        Device([&](ShrikeDevice& d) {
            d.prescription[6] = c.flags;
            d.status[2] = c.keys;
            d.status[3] = 4;
        });
        // Whatever the record held before, what the answer leaves clear is clear.
        CTernStdSettings s;
        s.SetOnline(1);
        s.SetRampActivated(1);
        s.SetComplianceActivated(1);
        s.SetButtonOnOffPressed(1);
        protocol.GetDeviceSettings(s);
        EXPECT_EQ(s.IsOnline(), c.online);
        EXPECT_EQ(s.IsComplianceActivated(), c.compliance);
        EXPECT_EQ(s.IsRampActivated(), c.ramp);
        EXPECT_EQ(s.IsButtonFeedbackPressed(), c.feedback);
        EXPECT_EQ(s.IsButtonSettingsPressed(), c.settingsKey);
        EXPECT_EQ(s.IsButtonRampPressed(), c.rampKey);
        EXPECT_EQ(s.IsButtonOnOffPressed(), c.onOff);
        EXPECT_EQ(s.IsHumidifierPCB(), c.board);
        EXPECT_EQ(s.GetHumidifierError(), static_cast<_Tern_CPAP_HH_ERROR>(4));
    }
    EXPECT_EQ(Sent().front(), "@!");
}

TEST_F(ShrikeProtocol, UserSettingsDatesAreCheckedInTurn) {
    CTernStdSettings s;
    protocol.GetDeviceUserSettings(s);
    EXPECT_EQ(Sent(), Texts{"@d"});
    EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
    EXPECT_EQ(s.GetNextReminderMemoryCard(), CMyOleDateTime(2024, 6, 1, 0, 0, 0));
    EXPECT_EQ(s.GetReminderFilter(), 6u);
    EXPECT_EQ(s.GetLCDContrast(), 5);
    EXPECT_EQ(s.IsPermanentHH(), 1);
    EXPECT_EQ(s.IsValidatedHH(), 1);

    // A unit byte other than 0 and 0xFF leaves the unit as it was.
    Device([](ShrikeDevice& d) { d.userSettings[0] = 0x07; });
    CTernStdSettings hpa;
    hpa.SetPressureUnit(PRESSURE_UNIT_HPA);
    protocol.GetDeviceUserSettings(hpa);
    EXPECT_EQ(hpa.GetPressureUnit(), PRESSURE_UNIT_HPA);

    // A day of 0 is the invalid date it makes; a month of 13 ends the command: the counts before
    // it are stored, the contrast after it is not.
    Device([](ShrikeDevice& d) {
        d.userSettings[7] = 0;    // filter date: day 0
        d.userSettings[11] = 13;  // mask date: month 13
        d.userSettings[3] = 9;    // filter count
        d.userSettings[19] = 2;   // contrast
    });
    CTernStdSettings bad;
    bad.SetLCDContrast(8);
    EXPECT_EQ(CatchProtocol([&] { protocol.GetDeviceUserSettings(bad); }).error, PROTOCOL_BAD_DATE);
    EXPECT_EQ(bad.GetReminderFilter(), 9u);
    EXPECT_NE(bad.GetNextReminderFilter().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(bad.GetLCDContrast(), 8);
}

TEST_F(ShrikeProtocol, SampleDecodesInWholeNumbers) {
    const struct {
        std::array<std::uint8_t, 4> raw;
        uint32_t speed, temperature, voltage, current;
    } cases[] = {
        {{0, 0, 0, 0}, 100, 0, 0, 0},
        {{50, 31, 255, 100}, 200, 31, 255 * 130, 1388},
        {{255, 255, 1, 71}, 610, 255, 130, 986},
    };
    for (const auto& c : cases) {
        Device([&](ShrikeDevice& d) { d.blower = c.raw; });
        CTernStdSample s;
        protocol.GetSample(s);
        EXPECT_EQ(s.GetBlowerSpeed(), c.speed);
        EXPECT_EQ(s.GetBlowerTemperature(), c.temperature);
        EXPECT_EQ(s.GetBlowerVoltage(), c.voltage);
        EXPECT_EQ(s.GetBlowerCurrent(), c.current);
    }
    EXPECT_EQ(Sent(), (Texts{"@F", "@F", "@F"}));
}

TEST_F(ShrikeProtocol, ErrorAreaComesInThreeCheckedPages) {
    Device([](ShrikeDevice& d) {
        for (std::size_t i = 0; i < d.errorArea.size(); ++i) d.errorArea[i] = static_cast<std::uint8_t>(i + 1);
    });
    CByteArray area;
    area.Add(0xEE);
    protocol.GetErrorStackAndCounters(area);
    EXPECT_EQ(Sent(), (Texts{"@n0", "@n1", "@n2"}));
    ASSERT_EQ(area.GetSize(), 60);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(area[i], i + 1);

    // Page 1 answered as page 0: 110, and no half area.
    sim.Register('n', [](DeviceSimulator&, DeviceState&, const Command&) {
        return Reply::Answer("@n" + std::string(21, '\0'));
    });
    EXPECT_EQ(CatchProtocol([&] { protocol.GetErrorStackAndCounters(area); }).error, PROTOCOL_UNKNOWN_ANSWER);
    EXPECT_EQ(Sent(), (Texts{"@n0", "@n1"}));
    EXPECT_EQ(area.GetSize(), 0);
}

TEST_F(ShrikeProtocol, PressureSensorTypeAndOffset) {
    BYTE offset = 0xFF;
    EXPECT_EQ(protocol.GetPressureSensorTypeAndOffset(offset), 2);
    EXPECT_EQ(offset, 0x3C);
    EXPECT_EQ(Sent(), Texts{"@B"});
    const struct { const char* answer; } bad[] = {{"@BX3C"}, {"@B2"}, {"@B23G"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.answer);
        Answer('B', b.answer);
        offset = 0xFF;
        EXPECT_EQ(CatchProtocol([&] { protocol.GetPressureSensorTypeAndOffset(offset); }).error, PROTOCOL_ERROR_01);
        EXPECT_EQ(offset, 0);
    }
}

TEST_F(ShrikeProtocol, CompositesReadWriteAndSample) {
    protocol.SetDeviceOnline(1);
    EXPECT_EQ(Sent(), (Texts{"@!", "@#64282D0A5A0103"}));

    // No time to wait: written, never sampled.
    EXPECT_EQ(protocol.SetPressureAndWait(120, 0), 0);
    EXPECT_EQ(Sent(), (Texts{"@!", "@#78782D00780103"}));
    // The device on line holds the set pressure at once.
    EXPECT_EQ(protocol.SetPressureAndWait(130, 5000), 1);
    EXPECT_EQ(Sent(), (Texts{"@!", "@#82822D00820103", "@F"}));

    CArray<CTernStdSample> samples;
    protocol.GetSamples(samples, 0, 10);
    EXPECT_EQ(samples.GetSize(), 1);
    protocol.GetSamples(samples, 25, 10);
    EXPECT_EQ(samples.GetSize(), 4);
    EXPECT_EQ(samples[3].GetPressure(), 130u);
    Sent();
    EXPECT_EQ(CatchProtocol([&] { protocol.GetSamples(samples, 100, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(Sent(), Texts{});
}

TEST_F(ShrikeProtocol, AverageTruncatesAndRefusesNothing) {
    CArray<CTernStdSample> samples;
    EXPECT_EQ(CatchProtocol([&] { protocol.ProcessAverageSample(samples); }).error, PROTOCOL_ERROR_02);
    const uint32_t values[][5] = {{10, 100, 30, 7, 1000}, {11, 101, 31, 8, 1001}, {11, 102, 30, 8, 1003}};
    for (const auto& v : values) {
        CTernStdSample s;
        s.SetPressure(v[0]);
        s.SetBlowerSpeed(v[1]);
        s.SetBlowerTemperature(v[2]);
        s.SetBlowerCurrent(v[3]);
        s.SetBlowerVoltage(v[4]);
        samples.Add(s);
    }
    const CTernStdSample mean = protocol.ProcessAverageSample(samples);
    EXPECT_EQ(mean.GetPressure(), 10u);
    EXPECT_EQ(mean.GetBlowerSpeed(), 101u);
    EXPECT_EQ(mean.GetBlowerTemperature(), 30u);
    EXPECT_EQ(mean.GetBlowerCurrent(), 7u);
    EXPECT_EQ(mean.GetBlowerVoltage(), 1001u);
}

TEST_F(ShrikeProtocol, LinkFailureWhileReadingIsTheLinksError) {
    Fault silent;
    silent.kind = Fault::Kind::Silent;
    sim.Inject(silent);
    CTernStdSettings s;
    const linktest::Failure f = CatchProtocol([&] { protocol.GetDeviceSettings(s); });
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_NE(f.link, SERIAL_LINK_NO_ERROR);
    // The next command finds the line clean.
    protocol.GetDeviceSettings(s);
    EXPECT_EQ(s.GetPressure(), 100u);
}

}  // namespace
