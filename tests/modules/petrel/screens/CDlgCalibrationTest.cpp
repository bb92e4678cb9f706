// The bilevel sensor calibration against the simulated Petrel device over a pseudo-terminal: this
// device's sensor ranges and defaults, its "@?" reading and voltage order, and what the dialog
// wrote found in the simulator's motor block.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/link/CTernBilProtocol.h"
#include "modules/petrel/screens/CDlgCalibration.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

namespace {

using devsim::DeviceState;
using devsim::Fault;
using devsim::petrel::PetrelDevice;
using petrel::CDlgCalibration;
using Motor = std::array<std::uint8_t, 29>;

// Pressure offset 2000, pressure gain 527, flow offset 3450 (words high byte first at 20, 22, 24),
// flow gain 100 at 26.
constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                          40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A, 100, 30, 30};

// Gives an empty text for a control that has not been filled yet, which the tests use to wait for
// the first live reading.
CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// Runs the real protocol and dialog against the simulator, with a known motor block loaded before
// each test. The tests drive the dialog through the driver and then look at the block or at the
// commands received, so they check what reached the device and not just what the screen shows.
class PetrelCalibration : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        // The simulator has to be on the port before Build connects the protocol to it.
        linktest::OnCom(1, sim);
        protocol.Build();
        // A static switch keeps its value from one dialog to the next, so it is reset for each
        // test.
        CDlgCalibration::s_bShowMaskPressure = false;
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        // Comes last so that the traffic from connecting isn't counted by the tests.
        sim.ClearReceived();
    }
    // The protocol lets go of its port before the serial devices are removed.
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // Copies the block inside Update, as all access to the device state here goes through the
    // simulator. The caller gets a snapshot that later commands can't change.
    Motor Held() {
        Motor m{};
        sim.Update([&](DeviceState&) { m = device->motor; });
        return m;
    }
    // The command letter is the second character, after the '@'. The length check keeps a shorter
    // text from being read past its end.
    int Count(char letter) {
        const auto texts = sim.Received();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return t.size() > 1 && t[1] == letter; }));
    }

    // The order of these members matters, as they are built from the top down and destroyed in
    // reverse: the device is installed into a simulator that must already exist. The baud rate in
    // the settings has to be the simulator's 38400.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    std::shared_ptr<PetrelDevice> device = devsim::petrel::Install(sim, '*');
    petrel::CTernBilProtocol protocol;
    platform::ui::TestDriver driver;
};

TEST(PetrelSensorDefaults, RangesAndDefaultsBySensorType) {
    const struct {
        int type;
        int gainDefault;
    } types[] = {{'A', 510}, {'B', 510}, {'C', 527}};
    modkit::DefaultSensorsValue sensors(petrel::SensorDefaults());
    for (const auto& t : types) {
        // The type is set first because the default gain depends on it: 527 for 'C', 510 for the
        // other two.
        sensors.SetPressureSensorType(t.type);
        int min = -1, max = -1, def = -1;
        sensors.GetPressureSensorGain(min, max, def);
        EXPECT_EQ(min, 0) << t.type;
        EXPECT_EQ(max, 1000) << t.type;
        EXPECT_EQ(def, t.gainDefault) << t.type;
    }
    int min = -1, max = -1, def = -1;
    sensors.GetPressureSensorOffset(min, max, def);
    // The range is the default of 2000 with 999 to either side. The flow offset below has 1999 to
    // either side of 3450.
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{1001, 2999, 2000}));
    sensors.GetFlowSensorGain_default(min, max, def);
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{0, 200, 100}));
    sensors.GetFlowSensorOffset(min, max, def);
    EXPECT_EQ((std::array<int, 3>{min, max, def}), (std::array<int, 3>{1451, 5449, 3450}));
}

// The gain is written to the device at each step of the spin button, while the dialog is still
// open. The question at closing therefore decides whether the change stays: Cancel must put the
// old block back, OK keeps the new one.
TEST_F(PetrelCalibration, ShowsTheDeviceAndWritesAChangedGainIntoItsMotorBlock) {
    for (int answer : {IDCANCEL, IDOK}) {
        // The OK round must not start from what the round before it left in the device.
        sim.Update([&](DeviceState&) { device->motor = kMotor; });
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        // Given in thousandths of a volt: 2500 is shown as 2.50V and 24000 as 24.00V. First and
        // last are checked below to pin the order.
        d.SetVoltages(2500, 3300, 5000, 12000, 1500, 24000);
        driver.OnNextDialog([&](CDialog& dlg) {
            EXPECT_EQ(Item(dlg, 10545), CString(u"Sensor 'A'"));
            EXPECT_EQ(Item(dlg, 10552), CString(u"Sensor 'B'"));
            EXPECT_EQ(Item(dlg, 6022), CString(u"527"));
            EXPECT_EQ(Item(dlg, 10557), CString(u"2000"));
            EXPECT_EQ(Item(dlg, 10559), CString(u"3450"));
            // The device holds 527, but the default offered follows the sensor type, so the two
            // differ here.
            EXPECT_EQ(d.m_DefPressureGain, 510) << "type 'A'";
            EXPECT_EQ(d.m_Voltage[0], CString(u"Vref  :\t2.50V"));
            EXPECT_EQ(d.m_Voltage[5], CString(u"VBUS  :\t24.00V"));
            ASSERT_TRUE(driver.PumpUntil([&] { return !Item(dlg, 10554).IsEmpty(); }, 5000)) << "the live flow";
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(10548));
            spin->Step(1);
            spin->Step(1);
            // Two steps take 527 to 529. The gain is a word with its high byte at 22, and the
            // write arrives a little after the click, hence the wait.
            ASSERT_TRUE(driver.PumpUntil([&] { return (Held()[22] << 8 | Held()[23]) == 529; }, 5000));
            Motor expected = kMotor;
            // 527 is 0x020F and 529 is 0x0211, so only the low byte differs. A change that crossed
            // a multiple of 256 would need byte 22 as well.
            expected[23] = 529 & 0xFF;
            EXPECT_EQ(Held(), expected) << "only the gain changed";
            if (answer == IDOK) {
                EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "petrel_calibration.png"));
            }
            // Has to be queued before the click on OK, because that click opens the question.
            driver.OnNextDialog([&](CDialog& question) { driver.ClickDlgItem(&question, answer); });
            driver.ClickDlgItem(&dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(Held(), answer == IDCANCEL ? kMotor : [] {
            Motor m = kMotor;
            m[23] = 529 & 0xFF;
            return m;
        }()) << answer;
    }
}

// Two runs with the same button: refused with a message while the device is on, carried out when
// it is off.
TEST_F(PetrelCalibration, AutomaticOffsetsRunOnADeviceThatIsOff) {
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
        // The refusal happens before anything is sent to the device.
        EXPECT_EQ(Count('A'), 0);
    }
    protocol.SetDeviceOnline(0);
    // Without this the first box would still be the refusal from the run above.
    driver.ClearBoxes();
    CDlgCalibration d;
    d.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10555);
        ASSERT_TRUE(driver.PumpUntil([&] { return !driver.Boxes().empty(); }, 10000));
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Auto calibration done"));
        driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    // Counts from the start of the test, so it also confirms that the refused run sent nothing.
    EXPECT_EQ(Count('A'), 1);
}

TEST_F(PetrelCalibration, LinkFailuresAreToldOnce) {
    // At opening: nothing to calibrate from.
    Fault refused;
    refused.kind = Fault::Kind::ErrorAnswer;
    refused.text = "02";
    sim.Inject(refused);
    {
        CDlgCalibration d;
        d.m_pProtocol = &protocol;
        // No script is queued, so the dialog has to give up by itself when its first reading is
        // refused.
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(driver.Boxes().size(), 1u);
    }
    // While polling: told once, and the dialog ends for the opener to disconnect.
    driver.ClearBoxes();
    CDlgCalibration d;
    d.m_pProtocol = &protocol;
    driver.OnNextDialog([&](CDialog&) {
        // The link goes silent only once the dialog is open, so the opening reads succeed and it
        // is the polling that fails.
        sim.SetSilent(true);
        driver.PumpUntil([&] { return !d.IsModalLoopRunning(); }, 15000);
    });
    // A result different from IDCANCEL lets the opener tell a lost device from a dialog that could
    // not start.
    EXPECT_EQ(d.DoModal(), CDlgCalibration::kLostDevice);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

}  // namespace
