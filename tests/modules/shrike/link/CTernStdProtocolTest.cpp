// The fixed-pressure command set against the simulated device over a pseudo-terminal: the texts
// the device received, the values decoded, what was written read back, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/shrike/link/CTernStdProtocol.h"
#include "tests/modules/kit/fixed/FixedProtocolContract.h"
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

// The fixture serves twice: TEST_F uses it for the test below, and the suite instantiated at the
// end takes it as its type parameter. Its base supplies protocol, Sent() and State().
class ShrikeProtocol : public fixed_test::FixedProtocolFixture<CTernStdProtocol, CTernStdSettings, CTernStdSample,
                                                               ShrikeDevice, devsim::shrike::Install> {
public:
    // Static, like HumidifierLevel(), so that both can be used through the fixture type without an
    // object.
    static constexpr int kDeviceType = SOMNIVALE_ALDER;
    static int HumidifierLevel(const CTernStdSettings& s) { return s.GetHumidifierLevel(); }
};

// Pressures are in tenths, so 100 is 10.0. The five numbers all differ, so two of them sent in the
// wrong order would change the text: 100, 40, 45, 10 and 90 go out as 64 28 2D 0A 5A.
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
    // Goes out in hexadecimal, 24 as "18", unlike the memory-card reminder set next.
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
        // The one-element list also catches an extra text. Each pass expects its own command's
        // text alone, so Sent() must not return texts of earlier passes.
        EXPECT_EQ(Sent(), Texts{c.text});
    }
    // Read after the erase of everything, which leaves the sensor offset and the first-boot flag
    // as written. The count is 2 because both erase commands add to it.
    const ShrikeDevice d = State();
    EXPECT_EQ(d.sensorOffset, 0x5A);
    EXPECT_EQ(d.firstBoot, 1);
    EXPECT_EQ(d.erasures, 2);

    // What was written reads back (the erase of everything put the device's own back: write
    // again first).
    protocol.SetDeviceSettings(Prescription());
    protocol.SetDeviceUserSettings(user);
    // Both reads fill this one object and the checks follow the second, so reading the user
    // settings must leave the prescription fields alone.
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
    // The 3 given to SetHumidifierSetting() comes back as the level, separate from the two HH
    // flags.
    EXPECT_EQ(back.GetHumidifierLevel(), 3);
    EXPECT_EQ(back.IsPermanentHH(), 0);
    EXPECT_EQ(back.IsValidatedHH(), 1);
    EXPECT_EQ(back.GetLanguage(), static_cast<CPAP_LANGUAGE>(2));
    EXPECT_EQ(back.GetReminderService(), 24u);
    EXPECT_EQ(back.GetReminderMemoryCard(), 12u);
    EXPECT_EQ(back.GetLCDContrast(), 7);
}

}  // namespace

namespace fixed_test {
// googletest wants a typed suite instantiated in the namespace that registered it, hence the
// reopened fixed_test.
INSTANTIATE_TYPED_TEST_SUITE_P(Shrike, FixedProtocolContract, ::testing::Types<ShrikeProtocol>);
}  // namespace fixed_test
