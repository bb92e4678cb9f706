// The Osprey sensor calibration against the simulated Osprey device over a pseudo-terminal: this
// module's sensor ranges and defaults, its offset markers, its "@?" reading and voltage order,
// and what the dialog wrote found in the simulator's motor block.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgCalibration.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace {

using devsim::DeviceState;
using devsim::osprey::OspreyDevice;
using osprey::CDlgCalibration;
using Motor = std::array<std::uint8_t, 29>;

// Pressure offset 2000, pressure gain 527, flow offset 3150 (words high byte first at 20, 22, 24),
// flow gain 100 at 26.
constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                          40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0C, 0x4E, 100, 30, 30};

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

class OspreyCalibration : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        linktest::OnCom(1, sim);
        protocol.Build();
        CDlgCalibration::s_bShowMaskPressure = false;
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        sim.ClearReceived();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    Motor Held() {
        Motor m{};
        sim.Update([&](DeviceState&) { m = device->motor; });
        return m;
    }
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }

    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<OspreyDevice> device = devsim::osprey::Install(sim, '$');
    osprey::COspreyProtocol protocol;
    platform::ui::TestDriver driver;
};

TEST(OspreySensorDefaults, RangesAndDefaultsBySensorType) {
    const struct {
        int type;
        int gainDefault;
    } types[] = {{'A', 510}, {'B', 510}, {'C', 527}};
    modkit::DefaultSensorsValue sensors(osprey::SensorDefaults());
    for (const auto& t : types) {
        sensors.SetPressureSensorType(t.type);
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
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{1151, 5149, 3150}));
}

TEST_F(OspreyCalibration, ShowsTheDeviceAndWritesAChangedGainIntoItsMotorBlock) {
    for (int answer : {IDCANCEL, IDOK}) {
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        d.SetVoltages(2500, 3300, 5000, 12000, 1500, 24000);
        driver.OnNextDialog([&](CDialog& dlg) {
            EXPECT_EQ(Item(dlg, 6022), CString(u"527"));
            EXPECT_EQ(Item(dlg, 10557), CString(u"2000"));
            EXPECT_EQ(Item(dlg, 10559), CString(u"3150"));
            EXPECT_FALSE(d.m_bFlowLabelRed);
            EXPECT_EQ(d.m_DefFlowOffset, 3150);
            EXPECT_EQ(d.m_Voltage[0], CString(u"Vref  :\t2.50V"));
            EXPECT_EQ(d.m_Voltage[5], CString(u"VBUS  :\t24.00V"));
            ASSERT_TRUE(driver.PumpUntil([&] { return !Item(dlg, 10554).IsEmpty(); }, 5000)) << "the live flow";
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(10548));
            spin->Step(1);
            ASSERT_TRUE(driver.PumpUntil([&] { return (Held()[22] << 8 | Held()[23]) == 528; }, 5000));
            Motor expected = kMotor;
            expected[23] = 528 & 0xFF;
            EXPECT_EQ(Held(), expected) << "only the gain changed";
            if (answer == IDOK) {
                EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "osprey_calibration.png"));
            }
            driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, answer); });
            driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        Motor after = kMotor;
        if (answer == IDOK) after[23] = 528 & 0xFF;
        EXPECT_EQ(Held(), after) << answer;
    }
}

TEST_F(OspreyCalibration, FlowOffsetsOneStepOutsideThisModulesRangeAreMarked) {
    const struct {
        int offset;
        bool marked;
    } cases[] = {{1150, true}, {1151, false}, {5149, false}, {5150, true}};
    for (const auto& c : cases) {
        sim.Update([&](DeviceState&) {
            device->motor = kMotor;
            device->motor[24] = static_cast<std::uint8_t>(c.offset >> 8);
            device->motor[25] = static_cast<std::uint8_t>(c.offset);
        });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            EXPECT_EQ(d.m_bFlowLabelRed, c.marked) << c.offset;
            CString shown;
            shown.Format(u"%d", c.offset);
            EXPECT_EQ(Item(dlg, 10559), shown) << "shown as read";
            driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
    }
    EXPECT_EQ(Count('{'), 0);
}

TEST_F(OspreyCalibration, AutomaticOffsetsRunOnADeviceThatIsOff) {
    protocol.SetDeviceOnline(1);
    {
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        driver.OnNextDialog([&](CDialog& dlg) {
            driver.ClickDlgItem(&dlg, 10555);
            driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        ASSERT_EQ(driver.Boxes().size(), 1u) << "the blower is running";
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Please SwitchOFF the device and wait 5s before to proceed!"));
        EXPECT_EQ(Count('A'), 0);
    }
    protocol.SetDeviceOnline(0);
    driver.ClearBoxes();
    CDlgCalibration d;
    d.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10555);
        ASSERT_TRUE(driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 10000));
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Auto calibration done"));
        EXPECT_EQ(Item(dlg, 10559), CString(u"3440")) << "the new offsets shown";
        driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(Count('A'), 1);
}

}  // namespace
