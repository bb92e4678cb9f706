// The Morvane fixed-pressure command set against the simulated Finch device over a pseudo-terminal:
// the command texts the device received, every answer byte decoded into the Morvane records, what
// was written read back, and each refusal, short answer and link failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modules/finch/link/CFinchProtocol.h"
#include "tests/modules/kit/fixed/FixedProtocolContract.h"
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

class FinchLink : public fixed_test::FixedProtocolFixture<CFinchProtocol, CFinchSettings, CFinchSample, FinchDevice,
                                                          devsim::finch::Install> {
public:
    static constexpr int kDeviceType = MORVANE_ALDER;
    static int HumidifierLevel(const CFinchSettings& s) { return s.GetHumidifierSetting(); }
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
        {"prescription", [&] { protocol.SetDeviceSettings(prescription); }, "@#783C1E146E0142"},
        // The memory-card reminder 10 goes out as the two digits 1 and 0.
        {"user settings", [&] { protocol.SetDeviceUserSettings(UserSettings()); }, "@cFF3302060C18100507"},
        {"sensor offset", [&] { protocol.SetPressureSensorOffset(0x41); }, "@C41"},
        {"erase errors", [&] { protocol.EraseInfoErrorStack(); }, "@o08"},
        {"erase code", [&] { protocol.EraseCommand(0x08); }, "@o08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.command();
        EXPECT_EQ(Sent(), Texts{c.text});
    }

    CFinchSettings back;
    protocol.GetDeviceSettings(back);
    protocol.GetDeviceUserSettings(back);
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
    sim.Update([&](DeviceState&) { EXPECT_EQ(device->reminderSetMask, 5); });

    // Erasing everything puts the device's own prescription back.
    Sent();
    protocol.EraseAll();
    EXPECT_EQ(Sent(), Texts{"@oFF"});
    protocol.GetDeviceSettings(back);
    EXPECT_EQ(back.GetPressure(), 100u);
}

// The record keeps the level alone: one past four bits is refused before anything is sent.
TEST_F(FinchLink, AHumidifierLevelPastFourBitsIsRefusedUnsent) {
    CFinchSettings s;
    s.SetHumidifierSetting(16);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetDeviceUserSettings(s); }).error, PROTOCOL_ERROR_02);
    EXPECT_EQ(Sent(), Texts{});
}

}  // namespace

namespace fixed_test {
INSTANTIATE_TYPED_TEST_SUITE_P(Finch, FixedProtocolContract, ::testing::Types<FinchLink>);
}  // namespace fixed_test
