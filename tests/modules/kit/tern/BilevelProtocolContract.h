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
//   static constexpr const char* kHoldTexts[3];             // "@#" leaving bilevel, holding 10.0,
//                                                           // then 12.0 off line

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/wren/LinkTestSupport.h"

namespace tern_test {

template <class Fixture>
class BilevelProtocolContract : public Fixture {
protected:
    using Data = typename Fixture::Data;
    using Settings = std::remove_cvref_t<decltype(std::declval<Data&>().CurrentSettings())>;
};

TYPED_TEST_SUITE_P(BilevelProtocolContract);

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

REGISTER_TYPED_TEST_SUITE_P(BilevelProtocolContract, DetectionSettingsAreReadAndWrittenInTheirPlaces,
                            PressureIsHeldOutsideBilevelModeAndWaitedFor, AShortAnswerStoresNothing,
                            AFaultyConfigurationAnswerStoresNothing);

}  // namespace tern_test
