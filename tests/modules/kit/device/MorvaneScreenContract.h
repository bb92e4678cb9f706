#pragma once
// What every Morvane device screen (Osprey, Bilevel) does alike on its simulated device, written
// once as a typed contract that each module's screen test instantiates with its own case:
//
//   // The module's screenkit::morvane::ScreenTest, its screen on the simulator (Screen(model)),
//   // its two model bytes, then other modules' model bytes.
//   using MyScreenCase = MorvaneScreenCase<mytest::ScreenTest, mytest::Screen, 'a', 'b', 'c', 'd'>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, MorvaneScreenContract, ::testing::Types<MyScreenCase>);
//
// The hand-over of another module's device, the park after a failure, the unplug, the link given
// back, the keep-alive mode and the interface language of [UI] Lang.

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "platform/core/Profile.h"

namespace screenkit::morvane {

template <class TestType, class ScreenType, std::uint8_t model, std::uint8_t secondModel, std::uint8_t... others>
struct MorvaneScreenCase {
    using Test = TestType;
    using Screen = ScreenType;
    static constexpr std::uint8_t kModel = model;
    static constexpr std::uint8_t kSecondModel = secondModel;
    static constexpr std::uint8_t kOtherModels[] = {others...};
};

template <class Case>
class MorvaneScreenContract : public Case::Test {
protected:
    using Screen = typename Case::Screen;
};

TYPED_TEST_SUITE_P(MorvaneScreenContract);

TYPED_TEST_P(MorvaneScreenContract, AnotherModulesModelIsRefusedWithoutTouchingTheLink) {
    for (std::uint8_t model : TypeParam::kOtherModels) {
        SCOPED_TRACE(model);
        typename TestFixture::Screen s(model);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.handOver, -1);
        EXPECT_TRUE(s.handOverSent.empty()) << ::testing::PrintToString(s.handOverSent);
        EXPECT_FALSE(s.view->Worker().Exists());
        EXPECT_TRUE(this->driver.Boxes().empty());
    }
}

TYPED_TEST_P(MorvaneScreenContract, AFailureParksTheWorkerTellsItOnceAndTheTimerPolls) {
    typename TestFixture::Screen s(TypeParam::kModel);
    ASSERT_NE(s.view, nullptr);
    // The real-time mode set after the park: the timer still polls.
    this->ExpectParkAfterFailure(s, std::remove_pointer_t<decltype(s.view)>::MODE_REAL_TIME);
}

TYPED_TEST_P(MorvaneScreenContract, AnUnplugDisconnectsTheScreenAndTellsTheMainWindow) {
    typename TestFixture::Screen s(TypeParam::kSecondModel);
    ASSERT_NE(s.view, nullptr);
    this->ExpectUnplugDisconnects(s);
}

TYPED_TEST_P(MorvaneScreenContract, GivingTheLinkBackStopsEverythingAndForgetsTheLink) {
    typename TestFixture::Screen s(TypeParam::kModel);
    ASSERT_NE(s.view, nullptr);
    this->ExpectGiveBack(s);
}

TYPED_TEST_P(MorvaneScreenContract, KeepAliveEchoesAboutOnceASecondAndReadsNothing) {
    typename TestFixture::Screen s(TypeParam::kModel);
    ASSERT_NE(s.view, nullptr);
    this->ExpectKeepAliveEchoOnly(s);
}

// [UI] Lang of 0 or none is US English and is written back; another language is kept.
TYPED_TEST_P(MorvaneScreenContract, TheLanguageOfNoneIsUSEnglishAndWrittenBack) {
    {
        typename TestFixture::Screen s(TypeParam::kModel);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.view->GetInterfaceLanguage(), 1033);
        const CWinAppProfile profile;
        EXPECT_EQ(profile.GetProfileInt(u"UI", u"Lang", 0), 1033);
        EXPECT_EQ(profile.GetProfileString(u"UI", u"Lang", u""), CString(u"1033"));
    }
    const CWinAppProfile profile;
    profile.WriteProfileString(u"UI", u"Lang", u"1036");
    typename TestFixture::Screen s(TypeParam::kModel);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.view->GetInterfaceLanguage(), 1036);
}

REGISTER_TYPED_TEST_SUITE_P(MorvaneScreenContract, AnotherModulesModelIsRefusedWithoutTouchingTheLink,
                            AFailureParksTheWorkerTellsItOnceAndTheTimerPolls,
                            AnUnplugDisconnectsTheScreenAndTellsTheMainWindow,
                            GivingTheLinkBackStopsEverythingAndForgetsTheLink,
                            KeepAliveEchoesAboutOnceASecondAndReadsNothing, TheLanguageOfNoneIsUSEnglishAndWrittenBack);

}  // namespace screenkit::morvane
