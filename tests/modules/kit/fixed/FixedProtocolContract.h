/*
 * Defines a gtest suite written once as type-parameterized tests, where the type parameter is
 * itself a fixture that supplies the protocol, its records and the simulated device. A typical
 * test sets the device's raw bytes through OnDevice, calls the protocol, then compares the decoded
 * record and the command texts that Sent() drains from the simulator. Since Sent() empties that
 * log, the order of calls inside a test matters: frames nobody collected show up in the next
 * comparison. The expected wire texts and defaults are those of the simulated device, so a change
 * to its initial state breaks expectations here.
 */
#pragma once
// The fixed-pressure command set against the simulated fixed-pressure device over a
// pseudo-terminal on COM1, the same on both platforms (instantiated in each module's protocol
// test): what does not fit its field refused unsent, the prescription and user-settings answers
// decoded byte by byte, the reminder dates checked in turn, the blower sample and its mean, the
// error pages and the sensor, the composites the service tools run, and a failing line.
//
// What a module gives: FixedProtocolFixture over its command set, settings and sample records and
// simulated device, with
//
//   static constexpr int kDeviceType;              // the model the prescription answer records
//   static int HumidifierLevel(const Settings&);   // the level alone, without its flags

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/fixed/FixedDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace fixed_test {

using Texts = std::vector<std::string>;

// `install` is a function given as a template argument: it puts the module's device model into the
// simulator and returns the shared pointer through which the tests later change that model.
template <class ProtocolT, class SettingsT, class SampleT, class DeviceT,
          std::shared_ptr<DeviceT> (*install)(devsim::DeviceSimulator&)>
class FixedProtocolFixture : public ::testing::Test {
public:
    using Protocol = ProtocolT;
    using Settings = SettingsT;
    using Sample = SampleT;
    using DeviceModel = DeviceT;

protected:
    // The simulator must stand on COM1 before Build. The log is cleared last, so that anything
    // received while building is not counted by a test's first Sent().
    void SetUp() override {
        linktest::OnCom(1, sim);
        protocol.Build();
        sim.ClearReceived();
    }
    // The protocol is closed while its port is still mapped; the mapping is dropped afterwards so
    // that it does not reach the next test.
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // What the device received since the last look.
    Texts Sent() {
        Texts texts = sim.Received();
        sim.ClearReceived();
        return texts;
    }
    template <class F>
    void OnDevice(F&& f) {
        // The change runs inside the simulator's Update instead of touching `device` directly, and
        // `f` gets the model by reference, so what it writes stays for the following commands.
        sim.Update([&](devsim::DeviceState&) { f(*device); });
    }
    // Returns a snapshot: later commands do not change the copy. DeviceT must be
    // default-constructible and assignable.
    DeviceT State() {
        DeviceT copy;
        OnDevice([&](DeviceT& d) { copy = d; });
        return copy;
    }
    // The device answers `letter` with `text` from now on.
    void Answer(char letter, const std::string& text) {
        // `text` is captured by value because the handler outlives this call. The simulator
        // belongs to the fixture, which gtest builds anew for each test, so the replaced answer
        // ends with the test.
        sim.Register(letter, [text](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
            return devsim::Reply::Answer(text);
        });
    }

    // Declaration order matters: `install` needs a constructed `sim`, and members are destroyed in
    // reverse, so the protocol goes before the device and the simulator it talks to. The baud rate
    // in the settings matches the simulator's, 9600 in both.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 9600)};
    std::shared_ptr<DeviceT> device = install(sim);
    ProtocolT protocol;
};

// Deriving from the type parameter lets a test reach the module's constants as
// TypeParam::kDeviceType and the fixture's members through `this->`, which is required because the
// base is a dependent type.
template <class Fixture>
class FixedProtocolContract : public Fixture {};

TYPED_TEST_SUITE_P(FixedProtocolContract);

TYPED_TEST_P(FixedProtocolContract, WhatDoesNotFitItsFieldIsRefusedUnsent) {
    using Settings = typename TypeParam::Settings;
    // Each case spoils one field of a default record, so the refusal can come only from that
    // field. 256 is the first value beyond a byte, while the card reminder is refused at 100
    // already, although 100 would fit one.
    const struct {
        const char* what;
        std::function<void(Settings&)> spoil;
        bool prescription;
    } cases[] = {
        {"set pressure 256", [](Settings& s) { s.SetPressure(256); }, true},
        {"patient pressure 300", [](Settings& s) { s.SetPatientPressure(300); }, true},
        {"card reminder 100", [](Settings& s) { s.SetReminderMemoryCard(100); }, false},
        {"service reminder 256", [](Settings& s) { s.SetReminderService(256); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s;
        c.spoil(s);
        const auto failure = linktest::CatchProtocol([&] {
            if (c.prescription)
                this->protocol.SetDeviceSettings(s);
            else
                this->protocol.SetDeviceUserSettings(s);
        });
        // The error code alone would not prove a local refusal, as the device's own refusal below
        // gives the same one; the empty list of received commands does.
        EXPECT_EQ(failure.error, PROTOCOL_ERROR_02);
        EXPECT_EQ(this->Sent(), Texts{});
    }
    // What the device refuses itself comes back as its error answer: a set pressure below 4 cmH2O.
    Settings low;
    // Pressures are in tenths of a cmH2O: 30 is 3.0, which fits the byte and so passes the local
    // check.
    low.SetPressure(30);
    low.SetPatientPressure(30);
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.SetDeviceSettings(low); }).error, PROTOCOL_ERROR_02);
}

TYPED_TEST_P(FixedProtocolContract, PrescriptionAnswerByteByByte) {
    // In the flags, 0x01 is online, 0x02 compliance and 0x40 ramp; in the keys, 0x01 is on/off,
    // 0x06 the settings and ramp keys together, 0x08 feedback and 0x10 the missing board. For
    // example, 0x18 gives feedback 1 and board 0. The row with 0xBC sets all the other flag bits
    // and expects them to be ignored.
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
        // Online and ramp, compliance left at its default.
        {0x41, 0x00, 1, 0, 1, 0, 0, 0, 0, 1},
        {0x02, 0x10, 0, 1, 0, 0, 0, 0, 0, 0},
        {0xBC, 0x0F, 0, 0, 0, 1, 1, 1, 1, 1},
        {0x00, 0x19, 0, 0, 0, 1, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " keys " << int(c.keys));
        this->OnDevice([&](typename TypeParam::DeviceModel& d) {
            // The first five values all differ, so two swapped fields would show. The keys are the
            // third status byte and the humidifier error, 3, the fourth.
            d.prescription = {95, 50, 40, 25, 85, 1, c.flags};
            d.status = {0xAB, 0xCD, c.keys, 3};
        });
        // What the record held before does not survive the read.
        typename TypeParam::Settings s;
        // Each field starts at the opposite of what some row expects: the switches at 1 because
        // rows with clear bits want 0, pressure alter at 0 because the device sends 1. A decoder
        // that only ever set bits would fail.
        s.SetOnline(1);
        s.SetComplianceActivated(1);
        s.SetRampActivated(1);
        s.SetButtonRampPressed(1);
        s.SetButtonOnOffPressed(1);
        s.SetPressureAlter(0);
        this->protocol.GetDeviceSettings(s);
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
        EXPECT_EQ(static_cast<int>(s.GetHumidifierError()), 3);
        EXPECT_EQ(static_cast<int>(s.GetDeviceType()), TypeParam::kDeviceType);
    }
    // One "@!" per case: prescription and status bytes come in a single answer.
    EXPECT_EQ(this->Sent(), Texts(std::size(cases), "@!"));
}

TYPED_TEST_P(FixedProtocolContract, UserSettingsAnswerUnitHumidifierAndDates) {
    using Settings = typename TypeParam::Settings;
    // This first read takes the simulator's initial settings, before the cases below overwrite
    // bytes 0 and 1.
    Settings first;
    this->protocol.GetDeviceUserSettings(first);
    EXPECT_EQ(this->Sent(), Texts{"@d"});
    EXPECT_EQ(first.GetReminderFilter(), 6u);
    EXPECT_EQ(first.GetLCDContrast(), 5);
    EXPECT_EQ(first.IsPermanentHH(), 1);
    EXPECT_EQ(first.IsValidatedHH(), 1);

    // Unit byte 0x00 selects cmH2O and 0xFF hPa. In the humidifier byte the low four bits are the
    // level, 0x10 set means not permanent, and 0x20 set means validated. So 0x3A is level 10, not
    // permanent, validated, and 0x00 counts as permanent.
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
        this->OnDevice([&](typename TypeParam::DeviceModel& d) {
            d.userSettings[0] = c.unit;
            d.userSettings[1] = c.humidifier;
        });
        Settings s;
        // The first two rows start from the other unit, so that the byte is seen to change it.
        s.SetPressureUnit(c.before);
        this->protocol.GetDeviceUserSettings(s);
        EXPECT_EQ(s.GetPressureUnit(), c.after);
        EXPECT_EQ(TypeParam::HumidifierLevel(s), c.level);
        EXPECT_EQ(s.IsPermanentHH(), c.permanent);
        EXPECT_EQ(s.IsValidatedHH(), c.validated);
        // The cases touch only bytes 0 and 1, so the four dates are the model's initial ones in
        // every turn.
        EXPECT_EQ(s.GetNextReminderFilter(), CMyOleDateTime(2024, 9, 1, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderMask(), CMyOleDateTime(2026, 3, 15, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderService(), CMyOleDateTime(2027, 1, 9, 0, 0, 0));
        EXPECT_EQ(s.GetNextReminderMemoryCard(), CMyOleDateTime(2024, 6, 1, 0, 0, 0));
    }
}

TYPED_TEST_P(FixedProtocolContract, AReminderDateOutOfRangeEndsTheReadAfterTheFieldsBeforeIt) {
    using Device = typename TypeParam::DeviceModel;
    // Each date is three bytes, day, month, year, starting at 7, 10, 13 and 16. Only values above
    // the top are refused: day 32, month 13, year 100. A zero passes the check, and 31 12 99 sits
    // on all three upper limits.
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
        this->OnDevice([&](Device& d) {
            // Starting again from a fresh model's bytes removes the previous case's date, which
            // would otherwise stop the read first.
            d.userSettings = Device{}.userSettings;
            d.userSettings[3] = 9;   // filter count, before every date
            d.userSettings[19] = 2;  // contrast, after every date
            std::copy(c.date.begin(), c.date.end(), d.userSettings.begin() + static_cast<long>(c.at));
        });
        typename TypeParam::Settings s;
        // 8 differs from the device's contrast of 2, so the value afterwards tells how far the
        // read went: 8 if it stopped at the date, 2 if it reached the end.
        s.SetLCDContrast(8);
        const auto failure = linktest::CatchProtocol([&] { this->protocol.GetDeviceUserSettings(s); });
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
    this->OnDevice([](Device& d) {
        d.userSettings = Device{}.userSettings;
        d.userSettings[7] = 0;
    });
    typename TypeParam::Settings s;
    this->protocol.GetDeviceUserSettings(s);
    EXPECT_NE(s.GetNextReminderFilter().GetStatus(), COleDateTime::valid);
}

TYPED_TEST_P(FixedProtocolContract, SampleScalesInWholeNumbers) {
    // Pressure and temperature are taken as they are, speed is 100 + 2 * raw (255 gives 610),
    // voltage raw * 130, and current raw * 2000 / 144 cut to a whole number: 100 gives 1388, not
    // 1389.
    const struct {
        std::array<std::uint8_t, 5> raw;  // pressure, speed, temperature, voltage, current
        uint32_t pressure, speed, temperature, voltage, current;
    } cases[] = {
        {{80, 50, 30, 100, 144}, 80, 200, 30, 13000, 2000},       {{0, 0, 0, 0, 0}, 0, 100, 0, 0, 0},
        {{255, 255, 255, 255, 255}, 255, 610, 255, 33150, 3541},  {{1, 1, 1, 1, 71}, 1, 102, 1, 130, 986},
        {{100, 50, 31, 255, 100}, 100, 200, 31, 255 * 130, 1388}, {{100, 255, 255, 1, 71}, 100, 610, 255, 130, 986},
    };
    for (const auto& c : cases) {
        // On line the sample's pressure is the set pressure.
        this->OnDevice([&](typename TypeParam::DeviceModel& d) {
            d.prescription[0] = c.raw[0];
            d.prescription[6] = 0x01;
            d.blower = {c.raw[1], c.raw[2], c.raw[3], c.raw[4]};
        });
        typename TypeParam::Sample s;
        this->protocol.GetSample(s);
        EXPECT_EQ(s.GetPressure(), c.pressure);
        EXPECT_EQ(s.GetBlowerSpeed(), c.speed);
        EXPECT_EQ(s.GetBlowerTemperature(), c.temperature);
        EXPECT_EQ(s.GetBlowerVoltage(), c.voltage);
        EXPECT_EQ(s.GetBlowerCurrent(), c.current);
    }
    EXPECT_EQ(this->Sent(), Texts(std::size(cases), "@F"));
}

TYPED_TEST_P(FixedProtocolContract, ErrorPagesAndSensorAreChecked) {
    this->OnDevice([](typename TypeParam::DeviceModel& d) {
        // The values fall from 200 to 141 without repeating, so a page stored in the wrong place
        // or a lost byte at a page border shows up.
        for (std::size_t i = 0; i < d.errorArea.size(); ++i) d.errorArea[i] = static_cast<std::uint8_t>(200 - i);
    });
    CByteArray area;
    area.Add(0xEE);  // emptied first
    this->protocol.GetErrorStackAndCounters(area);
    // The 60 bytes come as three pages of 20, asked for in order.
    EXPECT_EQ(this->Sent(), (Texts{"@n0", "@n1", "@n2"}));
    ASSERT_EQ(area.GetSize(), 60);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(area[i], 200 - i) << i;

    // A page answered as another: 110, and nothing of the area.
    const struct {
        const char* what;
        std::function<char(char)> answered;  // the page answered for the one asked
        Texts sent;
    } wrong[] = {
        {"page 1 as page 0", [](char p) { return p == 1 ? char{0} : p; }, {"@n0", "@n1"}},
        {"page 2 as page 1", [](char p) { return p == 2 ? char{1} : p; }, {"@n0", "@n1", "@n2"}},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.what);
        auto answered = w.answered;
        this->sim.Register('n', [answered](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command& c) {
            // The request names the page as an ASCII digit, the answer as a raw byte, hence the
            // subtraction of '0'. The string(1, ...) constructor keeps a page byte of zero, which
            // a C string would end at.
            return devsim::Reply::Answer("@n" + std::string(1, answered(static_cast<char>(c.parameters[0] - '0'))) +
                                         std::string(20, '\x05'));
        });
        EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.GetErrorStackAndCounters(area); }).error,
                  PROTOCOL_UNKNOWN_ANSWER);
        EXPECT_EQ(this->Sent(), w.sent);
        EXPECT_EQ(area.GetSize(), 0);
    }

    BYTE offset = 0xFF;
    EXPECT_EQ(this->protocol.GetPressureSensorTypeAndOffset(offset), 2);
    EXPECT_EQ(offset, 0x3C);
    EXPECT_EQ(this->Sent(), Texts{"@B"});
    // An answer too short for the offset, or not hex, stores none of it.
    for (const char* bad : {"@BX3C", "@B2", "@B23G"}) {
        SCOPED_TRACE(bad);
        this->Answer('B', bad);
        offset = 0x77;
        EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.GetPressureSensorTypeAndOffset(offset); }).error,
                  PROTOCOL_ERROR_01);
        EXPECT_EQ(offset, 0);
    }
}

TYPED_TEST_P(FixedProtocolContract, CompositesWriteThenSample) {
    // The prescription is read and then written back whole, with just the online bit changed. The
    // hex bytes are set pressure 100, comfort 40, maximum ramp 45, ramp 10, patient pressure 90,
    // alter 1 and flags 03, online plus compliance.
    this->protocol.SetDeviceOnline(1);
    EXPECT_EQ(this->Sent(), (Texts{"@!", "@#64282D0A5A0103"}));

    // No time to wait: the prescription written, no sample read.
    EXPECT_EQ(this->protocol.SetPressureAndWait(110, 0), 0);
    EXPECT_EQ(this->Sent(), (Texts{"@!", "@#6E6E2D006E0103"}));
    // On line the device holds the set pressure at the first sample.
    EXPECT_EQ(this->protocol.SetPressureAndWait(90, 2000), 1);
    EXPECT_EQ(this->Sent(), (Texts{"@!", "@#5A5A2D005A0103", "@F"}));

    CArray<typename TypeParam::Sample> samples;
    // A duration of zero still takes one sample.
    this->protocol.GetSamples(samples, 0, 10);
    EXPECT_EQ(samples.GetSize(), 1);
    this->protocol.GetSamples(samples, 25, 10);
    EXPECT_EQ(samples.GetSize(), 4);
    EXPECT_EQ(samples[3].GetPressure(), 90u);
    // Drops the frames of the two calls above, so that the next comparison counts only its own.
    this->Sent();
    CArray<typename TypeParam::Sample> more;
    // Both ends are sampled: 1000 / 250 + 1 = 5.
    this->protocol.GetSamples(more, 1000, 250);
    EXPECT_EQ(more.GetSize(), 5);
    EXPECT_EQ(this->Sent(), Texts(5, "@F"));
    // A zero interval is refused before anything is sent, and the samples already in the array
    // stay.
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.GetSamples(more, 1000, 0); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(more.GetSize(), 5);
    EXPECT_EQ(this->Sent(), Texts{});

    // Only the online bit goes, 03 to 02. The pressures stay at 90 (5A): the earlier prescription
    // is not restored.
    this->protocol.SetDeviceOnline(0);
    EXPECT_EQ(this->Sent(), (Texts{"@!", "@#5A5A2D005A0102"}));
}

TYPED_TEST_P(FixedProtocolContract, MeanOfSamplesTruncatesAndRefusesNone) {
    using Sample = typename TypeParam::Sample;
    // An empty list has no mean, so it is an error and not a zero sample.
    CArray<Sample> none;
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.ProcessAverageSample(none); }).error, PROTOCOL_ERROR_02);
    // Current stands before voltage here, unlike in the scaling table. In the first case the
    // pressures sum to 32, and 32 / 3 is cut to 10. In the second, a 32-bit sum would wrap to 160
    // and give 53.
    const struct {
        std::vector<std::array<uint32_t, 5>> rows;  // pressure, speed, temperature, current, voltage
        std::array<unsigned long long, 5> mean;
    } cases[] = {
        {{{10, 100, 30, 7, 1000}, {11, 101, 31, 8, 1001}, {11, 102, 30, 8, 1003}}, {10, 101, 30, 7, 1001}},
        // The sums do not wrap at 32 bits.
        {{{80, 200, 30, 2000, 13000}, {81, 201, 31, 2001, 13001}, {4294967295u, 0, 0, 0, 0}},
         {(80ull + 81 + 4294967295ull) / 3, 133, 20, 1333, 8667}},
    };
    for (const auto& c : cases) {
        CArray<Sample> samples;
        for (const auto& r : c.rows) {
            Sample s;
            s.SetPressure(r[0]);
            s.SetBlowerSpeed(r[1]);
            s.SetBlowerTemperature(r[2]);
            s.SetBlowerCurrent(r[3]);
            s.SetBlowerVoltage(r[4]);
            samples.Add(s);
        }
        const Sample mean = this->protocol.ProcessAverageSample(samples);
        EXPECT_EQ(mean.GetPressure(), c.mean[0]);
        EXPECT_EQ(mean.GetBlowerSpeed(), c.mean[1]);
        EXPECT_EQ(mean.GetBlowerTemperature(), c.mean[2]);
        EXPECT_EQ(mean.GetBlowerCurrent(), c.mean[3]);
        EXPECT_EQ(mean.GetBlowerVoltage(), c.mean[4]);
    }
}

TYPED_TEST_P(FixedProtocolContract, AFailingLineIsTheLinksError) {
    // A device that does not answer must surface as the protocol's link error, with the serial
    // layer's own code kept in `link`.
    devsim::Fault silent;
    silent.kind = devsim::Fault::Kind::Silent;
    this->sim.Inject(silent);
    typename TypeParam::Settings s;
    linktest::Failure f = linktest::CatchProtocol([&] { this->protocol.GetDeviceSettings(s); });
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_NE(f.link, SERIAL_LINK_NO_ERROR);
    // The next command finds the line clean.
    this->protocol.GetDeviceSettings(s);
    // 100 is the model's initial set pressure, so a correct value shows that the protocol
    // recovered without being built again.
    EXPECT_EQ(s.GetPressure(), 100u);

    // After unplugging, no particular error code is required, only that the call throws and that
    // there is a message to show the user.
    this->sim.Unplug();
    f = linktest::CatchProtocol([&] { this->protocol.GetDeviceSettings(s); });
    EXPECT_TRUE(f.thrown);
    EXPECT_NE(this->protocol.GetMsgStrID(), 0u);
}

// gtest needs every TYPED_TEST_P of the suite named here; a new test must be added to this list
// before the modules can instantiate it.
REGISTER_TYPED_TEST_SUITE_P(FixedProtocolContract, WhatDoesNotFitItsFieldIsRefusedUnsent, PrescriptionAnswerByteByByte,
                            UserSettingsAnswerUnitHumidifierAndDates,
                            AReminderDateOutOfRangeEndsTheReadAfterTheFieldsBeforeIt, SampleScalesInWholeNumbers,
                            ErrorPagesAndSensorAreChecked, CompositesWriteThenSample,
                            MeanOfSamplesTruncatesAndRefusesNone, AFailingLineIsTheLinksError);

}  // namespace fixed_test
