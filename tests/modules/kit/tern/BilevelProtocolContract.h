#pragma once
// The contracts both bilevel command sets keep against their simulated devices, whatever their
// platform (instantiated in each module's protocol test): the detection settings in their places
// both ways, the pressure held outside bilevel mode and waited for, a short answer and a faulty
// configuration answer storing nothing.
//
// What a module gives: its protocol fixture (tern_test::ProtocolFixture) with
//
//   using Data = ...;                                       // its data object
//   using DeviceModel = ...;                                // its simulated device
//   static constexpr std::size_t kConfigurationEnd;         // "@!"'s carriage return, from 0
//   static constexpr std::size_t kStatusByte;               // "@!"'s flags in the device's record;
//                                                           // the session count, the humidifier
//                                                           // byte and the display text follow
//   static constexpr const char16_t* kDisplayWithZero;      // the display text, byte 3 made 0
//   static constexpr const char* kHoldTexts[3];             // "@#" leaving bilevel, holding 10.0,
//                                                           // then 12.0 off line
//   static constexpr const char* kWrittenConfiguration;     // "@#" of the simulator's record
//   static Data Maple();                                    // a data object of the model played
//   static Fields ModuleConfigurationFields(const Settings&);  // "@!" values of its own
//   static Fields ModuleDefaultFields(const Settings&);     // "@t" fields of its own, by byte

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/wren/LinkTestSupport.h"

namespace tern_test {

// A decoded value and what it must be (or the answer byte it comes from).
using Fields = std::vector<std::pair<int, int>>;

template <class Fixture>
class BilevelProtocolContract : public Fixture {
protected:
    using Data = typename Fixture::Data;
    using Settings = std::remove_cvref_t<decltype(std::declval<Data&>().CurrentSettings())>;
};

TYPED_TEST_SUITE_P(BilevelProtocolContract);

TYPED_TEST_P(BilevelProtocolContract, ConfigurationIsDecodedAfterTheModelCheck) {
    constexpr std::size_t status = TypeParam::kStatusByte;
    this->OnDevice([](typename TypeParam::DeviceModel& d) {
        d.configuration[status] = 0x07;      // ramp, compliance, online
        d.configuration[status + 1] = 0x2C;  // 300 sessions, low byte first
        d.configuration[status + 2] = 0x01;
        d.configuration[status + 3] = 0x10;      // no humidifier board
        d.configuration[status + 4 + 3] = 0x00;  // a zero in the display text
    });
    typename TestFixture::Data data = TypeParam::Maple();
    this->protocol.GetDeviceCurrentConfiguration(data);
    EXPECT_EQ(this->Sent(), (Texts{"@g", "@!"}));
    const auto& s = data.CurrentSettings();
    Fields fields = {
        {s.GetConsPressure(), 80},
        {static_cast<int>(s.GetPatientPressure()), 80},
        {s.GetIPAPSetting(), 150},
        {s.GetEPAPSetting(), 50},
        {static_cast<int>(s.GetComfortPressure()), 40},
        {s.GetBackUpFrequency(), 120},
        {s.GetIERatio(), 115},
        {s.GetSensibiliteInspiBil(), 5},
        {s.GetSensibiliteExpiBil(), 4},
        {s.GetRiseTime(), 2},
        {static_cast<int>(s.GetRampTime()), 15},
        {static_cast<int>(s.GetMaxRampTime()), 45},
        {s.GetEnableDisableFlag(), 0x08},
        {s.IsRampActivated(), 1},
        {s.IsComplianceActivated(), 1},
        {s.IsOnline(), 1},
        {static_cast<int>(s.GetSessionCount()), 300},
        {s.IsHumidifierPCB(), 0},
    };
    for (const auto& f : TypeParam::ModuleConfigurationFields(s)) fields.push_back(f);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].first, fields[i].second) << i;
    EXPECT_EQ(s.GetLCD(), CString(TypeParam::kDisplayWithZero));

    // Without a device code the model is not asked.
    typename TestFixture::Data any;
    this->protocol.GetDeviceCurrentConfiguration(any);
    EXPECT_EQ(this->Sent(), (Texts{"@!"}));
}

TYPED_TEST_P(BilevelProtocolContract, ConfigurationIsWrittenAndReadBack) {
    this->OnDevice([](typename TypeParam::DeviceModel& d) { d.configuration[TypeParam::kStatusByte] = 0x07; });
    typename TestFixture::Data data;
    this->protocol.GetDeviceCurrentConfiguration(data);
    this->Sent();
    this->protocol.SetConfiguration(data);
    EXPECT_EQ(this->Sent(), (Texts{TypeParam::kWrittenConfiguration}));
    typename TestFixture::Data back;
    this->protocol.GetDeviceCurrentConfiguration(back);
    EXPECT_EQ(back.CurrentSettings().IsRampActivated(), 1);

    auto& s = data.CurrentSettings();
    s.SetHighPressureSetting(180);
    s.SetRampActivated(0);
    s.SetOnline(0);
    this->protocol.SetConfiguration(data);
    this->protocol.GetDeviceCurrentConfiguration(back);
    EXPECT_EQ(back.CurrentSettings().GetIPAPSetting(), 180);
    EXPECT_EQ(back.CurrentSettings().IsRampActivated(), 0);
    EXPECT_EQ(back.CurrentSettings().IsOnline(), 0);
    EXPECT_EQ(back.CurrentSettings().IsComplianceActivated(), 1);

    // A value wider than its two digits would shift the fields after it: nothing is sent.
    this->Sent();
    for (int wide : {256, 300, -1}) {
        s.SetBackUpFrequency(wide);
        EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.SetConfiguration(data); }).error, PROTOCOL_ERROR_02)
            << wide;
    }
    EXPECT_TRUE(this->Sent().empty());
}

TYPED_TEST_P(BilevelProtocolContract, DefaultParametersFillTheDefaultRecordInTheirOrder) {
    this->OnDevice([](typename TypeParam::DeviceModel& d) {
        for (std::size_t i = 0; i < d.defaults.size(); ++i) d.defaults[i] = static_cast<std::uint8_t>(10 + i);
    });
    typename TestFixture::Data data;
    this->protocol.GetDefaultParameters(data);
    EXPECT_EQ(this->Sent(), (Texts{"@t"}));
    const auto& d = data.GetDefaultSettings();
    // Each field and the answer byte it comes from: EPAP before IPAP.
    Fields fields = {
        {d.GetConsPressure(), 2},
        {static_cast<int>(d.GetPatientPressure()), 3},
        {static_cast<int>(d.GetComfortPressure()), 4},
        {d.GetEPAPSetting(), 5},
        {d.GetIPAPSetting(), 6},
        {d.GetBackUpFrequency(), 7},
        {d.GetIERatio(), 8},
        {d.GetSensibiliteInspiBil(), 9},
        {d.GetSensibiliteExpiBil(), 10},
        {d.GetRiseTime(), 11},
        {static_cast<int>(d.GetRampTime()), 12},
        {static_cast<int>(d.GetMaxRampTime()), 13},
        {d.GetEnableDisableFlag(), 14},
        {d.GetHumidifierSetting(), 15},
        {d.GetNormalLimit(), 16},
        {d.GetFlowLimit(), 17},
        {d.GetExpertLimit(), 18},
        {d.GetSurfaceLimit(), 19},
        {d.GetTempsMiniRonflHaut(), 20},
        {d.GetTpsPause(), 21},
        {d.GetPourcentDimAmpPause(), 22},
        {d.GetPourcentDimAmpHypop(), 23},
        {d.GetTpsMiniHypop(), 24},
        {d.GetMaxPressure(), 26},
        {d.GetSeuilDetPauseCentrale(), 27},
        {d.GetMaxCPAPPressure(), 28},
    };
    for (const auto& f : TypeParam::ModuleDefaultFields(d)) fields.push_back(f);
    for (const auto& f : fields) EXPECT_EQ(f.first, 8 + f.second) << "answer byte " << f.second;
    EXPECT_EQ(data.CurrentSettings().GetIPAPSetting(), typename TestFixture::Settings().GetIPAPSetting());
}

TYPED_TEST_P(BilevelProtocolContract, DetectionSettingsAreReadAndWrittenInTheirPlaces) {
    this->OnDevice([](typename TypeParam::DeviceModel& d) {
        for (std::size_t i = 0; i < d.group1.size(); ++i) d.group1[i] = static_cast<std::uint8_t>(1 + i);
        d.group2 = {21, 22, 23, 24, 0, 0, 0, 0, 0};
    });
    typename TestFixture::Data data;
    this->protocol.ReadAdvancedSettings(data);
    EXPECT_EQ(this->Sent(), (Texts{"@O", "@r"}));
    const auto& s = data.CurrentSettings();
    // "@O" bytes 4, 5, 6, 12, 14, 15 hold group bytes 3, 4, 5, 11, 13, 14 (numbered from 1 here).
    const int got[] = {
        s.GetSeuilDetPauseCentrale(), s.GetTpsPause(),     s.GetPourcentDimAmpPause(), s.GetTempsMiniRonflHaut(),
        s.GetPourcentDimAmpHypop(),   s.GetTpsMiniHypop(), s.GetNormalLimit(),         s.GetFlowLimit(),
        s.GetExpertLimit(),           s.GetSurfaceLimit()};
    const int expected[] = {3, 4, 5, 11, 13, 14, 21, 22, 23, 24};
    for (std::size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], expected[i]) << i;

    this->protocol.WriteAdvancedSettings(data);
    EXPECT_EQ(this->Sent(), (Texts{"@P000003040500000000000B000D0E", "@s151617180000000000"}));
    typename TestFixture::Data back;
    this->protocol.ReadAdvancedSettings(back);
    EXPECT_EQ(back.CurrentSettings(), data.CurrentSettings());
}

TYPED_TEST_P(BilevelProtocolContract, PressureIsHeldOutsideBilevelModeAndWaitedFor) {
    EXPECT_EQ(this->protocol.SetPressureAndWait(100, 10000), 1);
    const Texts sent = this->Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], "@!");                      // a scratch data object has no device code: no "@g"
    EXPECT_EQ(sent[1], TypeParam::kHoldTexts[0]);  // bilevel mode left first
    EXPECT_EQ(sent[2], TypeParam::kHoldTexts[1]);  // then the pressure, online, no ramp
    for (std::size_t i = 3; i < sent.size(); ++i) EXPECT_EQ(sent[i], "@?") << i;

    // No time to wait: not reached, nothing asked.
    EXPECT_EQ(this->protocol.SetPressureAndWait(120, 0), 0);
    EXPECT_EQ(this->Sent().size(), 2u);

    this->protocol.SetDeviceOnline(0);
    EXPECT_EQ(this->Sent(), (Texts{"@!", TypeParam::kHoldTexts[2]}));
}

TYPED_TEST_P(BilevelProtocolContract, AShortAnswerStoresNothing) {
    this->OnDevice([](typename TypeParam::DeviceModel& d) { d.group1[2] = 99; });  // "@O" answers whole
    this->Answer('r', "@r12");
    typename TestFixture::Data data;
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.ReadAdvancedSettings(data); }).error, PROTOCOL_ERROR_01);
    EXPECT_EQ(data.CurrentSettings(), typename TestFixture::Settings());
}

TYPED_TEST_P(BilevelProtocolContract, AFaultyConfigurationAnswerStoresNothing) {
    this->ExpectFixedAnswerFaults(TypeParam::kConfigurationEnd, [this] {
        typename TestFixture::Data data;
        const int error = linktest::CatchProtocol([&] { this->protocol.GetDeviceCurrentConfiguration(data); }).error;
        EXPECT_EQ(data.CurrentSettings().GetSessionCount(), 0u);
        return error;
    });
}

REGISTER_TYPED_TEST_SUITE_P(BilevelProtocolContract, ConfigurationIsDecodedAfterTheModelCheck,
                            ConfigurationIsWrittenAndReadBack, DefaultParametersFillTheDefaultRecordInTheirOrder,
                            DetectionSettingsAreReadAndWrittenInTheirPlaces,
                            PressureIsHeldOutsideBilevelModeAndWaitedFor, AShortAnswerStoresNothing,
                            AFaultyConfigurationAnswerStoresNothing);

}  // namespace tern_test
