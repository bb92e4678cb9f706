#pragma once
// The contracts of a Tern-wing command set against its simulated device that every module's
// protocol test runs (instantiated in each): the channel stream survives two broken frames and
// fails on the third, and runs until the stop's echo.
//
// What a module gives: its protocol fixture (tern_test::ProtocolFixture) with
//
//   static constexpr INT_PTR kStreamFrameBytes;  // the sample bytes of one stream frame

#include <gtest/gtest.h>

#include "tests/modules/kit/tern/TernProtocolFixture.h"
#include "tests/wren/LinkTestSupport.h"

namespace tern_test {

template <class Fixture>
class ProtocolContract : public Fixture {};

TYPED_TEST_SUITE_P(ProtocolContract);

TYPED_TEST_P(ProtocolContract, ChannelStreamSurvivesTwoBrokenFramesAndRunsUntilTheEcho) {
    using devsim::Fault;
    constexpr INT_PTR n = TypeParam::kStreamFrameBytes;
    this->protocol.StartStreaming();
    CByteArray frames;
    this->protocol.GetChannelSample(frames);
    this->protocol.GetChannelSample(frames);
    ASSERT_EQ(frames.GetSize(), 2 * n);
    // A frame's bytes follow from its counter, its first byte.
    for (INT_PTR i = 1; i < n; ++i) EXPECT_EQ(frames[i], static_cast<BYTE>(frames[0] + i)) << i;

    // Two broken frames, then a good one: no failure; three: the third one's failure.
    this->sim.Inject(MakeFault(Fault::Kind::BadChecksum));
    this->sim.Inject(MakeFault(Fault::Kind::CorruptByte, 5));
    this->protocol.GetChannelSample(frames);
    EXPECT_EQ(frames.GetSize(), 3 * n);
    for (int i = 0; i < 3; ++i) this->sim.Inject(MakeFault(Fault::Kind::BadChecksum));
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.GetChannelSample(frames); }).error,
              PROTOCOL_ANSWER_CHECKSUM);
    EXPECT_EQ(frames.GetSize(), 3 * n);

    this->protocol.StopStreaming();
    this->sim.Update([&](devsim::DeviceState&) { this->device->streamFrames = 0; });
    EXPECT_EQ(linktest::CatchProtocol([&] { this->protocol.GetChannelSample(frames); }).error, PROTOCOL_LINK_ERROR);
    const Texts sent = this->Sent();
    EXPECT_EQ(sent.front(), "@:");
    EXPECT_EQ(sent.back(), "@Z");
}

REGISTER_TYPED_TEST_SUITE_P(ProtocolContract, ChannelStreamSurvivesTwoBrokenFramesAndRunsUntilTheEcho);

}  // namespace tern_test
