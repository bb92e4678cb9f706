// The Morvane fixed-pressure command set against the simulated Finch device over a pseudo-terminal:
// the command texts the device received, every answer byte decoded into the Morvane records, what
// was written read back, and each refusal, short answer and link failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modules/finch/link/CFinchProtocol.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/finch/FinchDevice.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Reply;
using devsim::finch::FinchDevice;
using finch::CFinchProtocol;
using finch::CFinchSample;
using finch::CFinchSettings;
using linktest::CatchProtocol;
using Texts = std::vector<std::string>;

class FinchLink : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        link.Build();
        sim.ClearReceived();
    }
    void TearDown() override {
        link.Close();
        platform::ClearSerialDevices();
    }
    // What the device received since the last look.
    Texts Received() {
        Texts texts = sim.Received();
        sim.ClearReceived();
        return texts;
    }
    void Change(const std::function<void(FinchDevice&)>& change) {
        sim.Update([&](DeviceState&) { change(*finchDevice); });
    }
    // The device answers `letter` with `text` from now on.
    void Answers(char letter, std::string text) {
        sim.Register(letter, [text](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer(text); });
    }

    linktest::SettingsFile wren{"Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n"};
    DeviceSimulator sim{linktest::Device(true, 9600)};
    std::shared_ptr<FinchDevice> finchDevice = devsim::finch::Install(sim);
    CFinchProtocol link;
};

// The user settings of the edge case: unit hPa, humidifier 3 not permanent but validated, language
// 2, reminders 6, 12, 24 and 10, set mask 5, contrast 7. The record keeps the set mask the device
// does not report; the card sets it.
struct WithSetMask : CFinchSettings {
    explicit WithSetMask(unsigned mask) { m_ReminderSetMask = mask; }
};

CFinchSettings UserSettings() {
    WithSetMask s(5);
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetHumidifierSetting(3);
    s.SetPermanentHH(0);
    s.SetValidatedHH(1);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(2));
    s.SetReminderFilter(6);
    s.SetReminderMask(12);
    s.SetReminderService(24);
    s.SetReminderMemoryCard(10);
    s.SetLCDContrast(7);
    return s;
}

TEST_F(FinchLink, TheDeviceAnswersAsTheMorvaneAlder) {
    const DeviceState s = sim.Snapshot();
    EXPECT_EQ(s.deviceType, 34);
    EXPECT_EQ(s.softwareVersion, FinchDevice::kSoftwareVersion);
}

TEST_F(FinchLink, WritesSendTheirTextsAndReadBack) {
    CFinchSettings prescription;
    prescription.SetPressure(120);
    prescription.SetComfortPressure(60);
    prescription.SetMaxRampTime(30);
    prescription.SetRampTime(20);
    prescription.SetPatientPressure(110);
    prescription.SetPressureAlter(1);
    prescription.SetOnline(0);
    prescription.SetComplianceActivated(1);
    prescription.SetRampActivated(1);
    const struct {
        const char* what;
        std::function<void()> command;
        const char* text;
    } cases[] = {
        {"prescription", [&] { link.SetDeviceSettings(prescription); }, "@#783C1E146E0142"},
        // The memory-card reminder 10 goes out as the two digits 1 and 0.
        {"user settings", [&] { link.SetDeviceUserSettings(UserSettings()); }, "@cFF3302060C18100507"},
        {"sensor offset", [&] { link.SetPressureSensorOffset(0x41); }, "@C41"},
        {"erase errors", [&] { link.EraseInfoErrorStack(); }, "@o08"},
        {"erase code", [&] { link.EraseCommand(0x08); }, "@o08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.command();
        EXPECT_EQ(Received(), Texts{c.text});
    }

    CFinchSettings back;
    link.GetDeviceSettings(back);
    link.GetDeviceUserSettings(back);
    const struct {
        const char* what;
        long long got, want;
    } fields[] = {
        {"set pressure", back.GetPressure(), 120},
        {"comfort", back.GetComfortPressure(), 60},
        {"maximum ramp", back.GetMaxRampTime(), 30},
        {"ramp", back.GetRampTime(), 20},
        {"patient pressure", back.GetPatientPressure(), 110},
        {"alteration", back.IsPressureAlter(), 1},
        {"online", back.IsOnline(), 0},
        {"compliance", back.IsComplianceActivated(), 1},
        {"ramp on", back.IsRampActivated(), 1},
        {"unit", back.GetPressureUnit(), PRESSURE_UNIT_HPA},
        {"humidifier", back.GetHumidifierSetting(), 3},
        {"permanent", back.IsPermanentHH(), 0},
        {"validated", back.IsValidatedHH(), 1},
        {"language", back.GetLanguage(), 2},
        {"filter", back.GetReminderFilter(), 6},
        {"mask", back.GetReminderMask(), 12},
        {"service", back.GetReminderService(), 24},
        {"card", back.GetReminderMemoryCard(), 10},
        {"contrast", back.GetLCDContrast(), 7},
    };
    for (const auto& f : fields) EXPECT_EQ(f.got, f.want) << f.what;
    sim.Update([&](DeviceState&) { EXPECT_EQ(finchDevice->reminderSetMask, 5); });

    // Erasing everything puts the device's own prescription back.
    Received();
    link.EraseAll();
    EXPECT_EQ(Received(), Texts{"@oFF"});
    link.GetDeviceSettings(back);
    EXPECT_EQ(back.GetPressure(), 100u);
}

TEST_F(FinchLink, WhatDoesNotFitItsFieldIsRefusedUnsent) {
    const struct {
        const char* what;
        std::function<void(CFinchSettings&)> spoil;
        bool prescription;
    } cases[] = {
        {"set pressure 256", [](CFinchSettings& s) { s.SetPressure(256); }, true},
        {"patient pressure 300", [](CFinchSettings& s) { s.SetPatientPressure(300); }, true},
        {"card reminder 100", [](CFinchSettings& s) { s.SetReminderMemoryCard(100); }, false},
        {"humidifier 16", [](CFinchSettings& s) { s.SetHumidifierSetting(16); }, false},
        {"service reminder 256", [](CFinchSettings& s) { s.SetReminderService(256); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFinchSettings s;
        c.spoil(s);
        const auto failure = CatchProtocol([&] {
            if (c.prescription)
                link.SetDeviceSettings(s);
            else
                link.SetDeviceUserSettings(s);
        });
        EXPECT_EQ(failure.error, PROTOCOL_ERROR_02);
        EXPECT_EQ(Received(), Texts{});
    }
    // What the device refuses itself comes back as its error answer: a set pressure below 4 cmH2O.
    CFinchSettings low;
    low.SetPressure(30);
    low.SetPatientPressure(30);
    EXPECT_EQ(CatchProtocol([&] { link.SetDeviceSettings(low); }).error, PROTOCOL_ERROR_02);
}

TEST_F(FinchLink, PrescriptionAnswerByteByByte) {
    const struct {
        std::uint8_t flags, keys;
        int online, compliance, ramp, feedback, settingsKey, rampKey, onOff, board;
    } cases[] = {
        // Online and ramp, compliance left at its default.
        {0x41, 0x00, 1, 0, 1, 0, 0, 0, 0, 1},
        {0x02, 0x10, 0, 1, 0, 0, 0, 0, 0, 0},
        {0xBC, 0x0F, 0, 0, 0, 1, 1, 1, 1, 1},
        {0x00, 0x19, 0, 0, 0, 1, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " keys " << int(c.keys));
        Change([&](FinchDevice& d) {
            d.prescription = {95, 50, 40, 25, 85, 1, c.flags};
            d.status = {0xAB, 0xCD, c.keys, 3};
        });
        // What the record held before does not survive the read.
        CFinchSettings s;
        s.SetComplianceActivated(1);
        s.SetRampActivated(1);
        s.SetButtonRampPressed(1);
        s.SetPressureAlter(0);
        link.GetDeviceSettings(s);
        EXPECT_EQ(s.GetPressure(), 95u);
        EXPECT_EQ(s.GetComfortPressure(), 50u);
        EXPECT_EQ(s.GetMaxRampTime(), 40u);
        EXPECT_EQ(s.GetRampTime(), 25u);
        EXPECT_EQ(s.GetPatientPressure(), 85u);
        EXPECT_EQ(s.IsPressureAlter(), 1);
        EXPECT_EQ(s.IsOnline(), c.online);
        EXPECT_EQ(s.IsComplianceActivated(), c.compliance);
        EXPECT_EQ(s.IsRampActivated(), c.ramp);
        EXPECT_EQ(s.IsButtonFeedbackPressed(), c.feedback);
        EXPECT_EQ(s.IsButtonSettingsPressed(), c.settingsKey);
        EXPECT_EQ(s.IsButtonRampPressed(), c.rampKey);
        EXPECT_EQ(s.IsButtonOnOffPressed(), c.onOff);
        EXPECT_EQ(s.IsHumidifierPCB(), c.board);
        EXPECT_EQ(s.GetHumidifierError(), static_cast<CPAP_HH_ERROR>(3));
        EXPECT_EQ(static_cast<int>(s.GetDeviceType()), 2400);
    }
    EXPECT_EQ(Received(), Texts(4, "@!"));
}

TEST_F(FinchLink, UserSettingsAnswerUnitHumidifierAndDates) {
    const struct {
        std::uint8_t unit, humidifier;
        CPAP_PRESSURE_UNIT before, after;
        int level, permanent, validated;
    } cases[] = {
        {0x00, 0x23, PRESSURE_UNIT_HPA, PRESSURE_UNIT_CMH2O, 3, 1, 1},
        {0xFF, 0x15, PRESSURE_UNIT_CMH2O, PRESSURE_UNIT_HPA, 5, 0, 0},
        // Another unit byte leaves the unit as it was.
        {0x07, 0x3A, PRESSURE_UNIT_HPA, PRESSURE_UNIT_HPA, 10, 0, 1},
        {0x01, 0x00, PRESSURE_UNIT_CMH2O, PRESSURE_UNIT_CMH2O, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " humidifier " << int(c.humidifier));
        Change([&](FinchDevice& d) {
            d.userSettings[0] = c.unit;
            d.userSettings[1] = c.humidifier;
        });
        CFinchSettings s;
        s.SetPressureUnit(c.before);
        link.GetDeviceUserSettings(s);
        EXPECT_EQ(s.GetPressureUnit(), c.after);
        EXPECT_EQ(s.GetHumidifierSetting(), c.level);
        EXPECT_EQ(s.IsPermanentHH(), c.permanent);
        EXPECT_EQ(s.IsValidatedHH(), c.validated);
        EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderMask(), CMyOleDateTime(2026, 3, 15, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderService(), CMyOleDateTime(2027, 1, 9, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderMemoryCard(), CMyOleDateTime(2024, 6, 1, 0, 0, 0));
    }
}

TEST_F(FinchLink, AReminderDateOutOfRangeEndsTheReadAfterTheFieldsBeforeIt) {
    const struct {
        const char* what;
        std::size_t at;  // of the date in the device's bytes 2 to 21
        std::array<std::uint8_t, 3> date;
        bool refused;
    } cases[] = {
        {"filter day 32", 7, {32, 1, 9}, true},   {"filter day 0", 7, {0, 1, 9}, false},
        {"mask month 13", 10, {1, 13, 9}, true},  {"service month 0", 13, {1, 0, 9}, false},
        {"card year 100", 16, {1, 1, 100}, true}, {"card 31 12 99", 16, {31, 12, 99}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change([&](FinchDevice& d) {
            d.userSettings = FinchDevice{}.userSettings;
            d.userSettings[3] = 9;   // filter count, before every date
            d.userSettings[19] = 2;  // contrast, after every date
            std::copy(c.date.begin(), c.date.end(), d.userSettings.begin() + static_cast<long>(c.at));
        });
        CFinchSettings s;
        s.SetLCDContrast(8);
        const auto failure = CatchProtocol([&] { link.GetDeviceUserSettings(s); });
        EXPECT_EQ(s.GetReminderFilter(), 9u);
        if (c.refused) {
            EXPECT_EQ(failure.error, PROTOCOL_BAD_DATE);
            EXPECT_EQ(s.GetLCDContrast(), 8) << "nothing after the date";
            continue;
        }
        EXPECT_FALSE(failure.thrown);
        EXPECT_EQ(s.GetLCDContrast(), 2);
    }
    // A zero day is kept as the invalid date it makes.
    Change([](FinchDevice& d) {
        d.userSettings = FinchDevice{}.userSettings;
        d.userSettings[7] = 0;
    });
    CFinchSettings s;
    link.GetDeviceUserSettings(s);
    EXPECT_NE(s.GetNextReminderFilter().GetStatus(), COleDateTime::valid);
}

TEST_F(FinchLink, SampleScalesInWholeNumbers) {
    const struct {
        std::array<std::uint8_t, 5> raw;  // pressure, speed, temperature, voltage, current
        uint32_t pressure, speed, temperature, voltage, current;
    } cases[] = {
        {{80, 50, 30, 100, 144}, 80, 200, 30, 13000, 2000},
        {{0, 0, 0, 0, 0}, 0, 100, 0, 0, 0},
        {{255, 255, 255, 255, 255}, 255, 610, 255, 33150, 3541},
        {{1, 1, 1, 1, 71}, 1, 102, 1, 130, 986},
    };
    for (const auto& c : cases) {
        // On line the sample's pressure is the set pressure.
        Change([&](FinchDevice& d) {
            d.prescription[0] = c.raw[0];
            d.prescription[6] = 0x01;
            d.blower = {c.raw[1], c.raw[2], c.raw[3], c.raw[4]};
        });
        CFinchSample s;
        link.GetSample(s);
        EXPECT_EQ(s.GetPressure(), c.pressure);
        EXPECT_EQ(s.GetBlowerSpeed(), c.speed);
        EXPECT_EQ(s.GetBlowerTemperature(), c.temperature);
        EXPECT_EQ(s.GetBlowerVoltage(), c.voltage);
        EXPECT_EQ(s.GetBlowerCurrent(), c.current);
    }
    EXPECT_EQ(Received(), Texts(4, "@F"));
}

TEST_F(FinchLink, ErrorPagesAndSensorAreChecked) {
    Change([](FinchDevice& d) {
        for (std::size_t i = 0; i < d.errorArea.size(); ++i) d.errorArea[i] = static_cast<std::uint8_t>(200 - i);
    });
    CByteArray area;
    link.GetErrorStackAndCounters(area);
    EXPECT_EQ(Received(), (Texts{"@n0", "@n1", "@n2"}));
    ASSERT_EQ(area.GetSize(), 60);
    EXPECT_EQ(area[0], 200);
    EXPECT_EQ(area[59], 141);
    // Page 2 answered as page 1: 110, and nothing of the area.
    sim.Register('n', [](DeviceSimulator&, DeviceState&, const Command& c) {
        const char page = c.parameters == "2" ? 1 : static_cast<char>(c.parameters[0] - '0');
        return Reply::Answer("@n" + std::string(1, page) + std::string(20, '\x05'));
    });
    EXPECT_EQ(CatchProtocol([&] { link.GetErrorStackAndCounters(area); }).error, PROTOCOL_UNKNOWN_ANSWER);
    EXPECT_EQ(area.GetSize(), 0);

    BYTE offset = 0;
    EXPECT_EQ(link.GetPressureSensorTypeAndOffset(offset), 2);
    EXPECT_EQ(offset, 0x3C);
    // An answer too short for the offset stores none of it.
    Answers('B', "@B2");
    offset = 0x77;
    EXPECT_EQ(CatchProtocol([&] { link.GetPressureSensorTypeAndOffset(offset); }).error, PROTOCOL_ERROR_01);
    EXPECT_EQ(offset, 0);
}

TEST_F(FinchLink, CompositesWriteThenSample) {
    // No time to wait: the prescription written, no sample read.
    EXPECT_EQ(link.SetPressureAndWait(110, 0), 0);
    EXPECT_EQ(Received(), (Texts{"@!", "@#6E6E2D006E0103"}));
    // On line the device holds the set pressure at the first sample.
    EXPECT_EQ(link.SetPressureAndWait(90, 2000), 1);
    EXPECT_EQ(Received(), (Texts{"@!", "@#5A5A2D005A0103", "@F"}));

    link.SetDeviceOnline(0);
    EXPECT_EQ(Received(), (Texts{"@!", "@#5A5A2D005A0102"}));

    CArray<CFinchSample> samples;
    link.GetSamples(samples, 1000, 250);
    EXPECT_EQ(samples.GetSize(), 5);
    EXPECT_EQ(Received(), Texts(5, "@F"));
    EXPECT_EQ(CatchProtocol([&] { link.GetSamples(samples, 1000, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(samples.GetSize(), 5);
    EXPECT_EQ(Received(), Texts{});
}

TEST_F(FinchLink, MeanOfSamplesTruncatesAndRefusesNone) {
    CArray<CFinchSample> samples;
    EXPECT_EQ(CatchProtocol([&] { link.ProcessAverageSample(samples); }).error, PROTOCOL_ERROR_02);
    const uint32_t rows[][5] = {{80, 200, 30, 2000, 13000}, {81, 201, 31, 2001, 13001}, {4294967295u, 0, 0, 0, 0}};
    for (const auto& r : rows) {
        CFinchSample s;
        s.SetPressure(r[0]);
        s.SetBlowerSpeed(r[1]);
        s.SetBlowerTemperature(r[2]);
        s.SetBlowerCurrent(r[3]);
        s.SetBlowerVoltage(r[4]);
        samples.Add(s);
    }
    // The sums do not wrap at 32 bits.
    const CFinchSample mean = link.ProcessAverageSample(samples);
    EXPECT_EQ(mean.GetPressure(), (80ull + 81 + 4294967295ull) / 3);
    EXPECT_EQ(mean.GetBlowerSpeed(), 133u);
    EXPECT_EQ(mean.GetBlowerTemperature(), 20u);
    EXPECT_EQ(mean.GetBlowerCurrent(), 1333u);
    EXPECT_EQ(mean.GetBlowerVoltage(), 8667u);
}

TEST_F(FinchLink, AnUnpluggedDeviceIsTheLinksError) {
    sim.Unplug();
    CFinchSettings s;
    const linktest::Failure f = CatchProtocol([&] { link.GetDeviceSettings(s); });
    EXPECT_TRUE(f.thrown);
    EXPECT_NE(link.GetMsgStrID(), 0u);
}

}  // namespace
