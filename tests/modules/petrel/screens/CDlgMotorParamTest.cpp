// The bilevel blower regulation and sensor calibration dialogs against the simulated Petrel device
// over a pseudo-terminal: the kit's contracts on this device's configuration (its sensor ranges
// and defaults, its "@?" reading and voltage order, its set point's step, the place of its
// status byte), then the block and the live values the motor dialog shows.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <memory>

#include "modules/petrel/link/CTernBilProtocol.h"
#include "modules/petrel/screens/CDlgCalibration.h"
#include "modules/petrel/screens/CDlgMotorParam.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/kit/service/ServiceDialogContract.h"
#include "tests/support/Shots.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using devsim::DeviceState;
using petrel::CDlgMotorParam;
using service_contract::Field;
using service_contract::Item;
using service_contract::Motor;
using service_contract::MotorByte;
using service_contract::ServiceDialogContract;

struct PetrelServiceDialogs {
    using Calibration = petrel::CDlgCalibration;
    using MotorDialog = petrel::CDlgMotorParam;
    using Protocol = petrel::CTernBilProtocol;
    using Device = devsim::petrel::PetrelDevice;

    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim) { return devsim::petrel::Install(sim, '*'); }
    static void RegisterResources() {
        if (platform::ui::FindDialogTemplate(CDlgMotorParam::kTemplate)) return;
        static platform::ResourceTable table("PetrelScreens");
        static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
    }
    // The motor dialog as the device screen opens it.
    static void Prepare(MotorDialog& d, Protocol& protocol) {
        d.m_pProtocol = &protocol;
        d.m_SensorDefaults.SetPressureSensorType('A');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    static const modkit::SensorTable& SensorDefaults() { return petrel::SensorDefaults(); }

    // Within every range: pressure offset 2000, pressure gain 527, flow offset 3450 (words high
    // byte first at 20, 22, 24), flow gain 100 at 26; byte 7 pressure mode.
    static constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                                     40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0D, 0x7A, 100, 30, 30};
    static constexpr std::array<int, 3> kFlowOffsetRange = {1451, 5449, 3450};

    static constexpr int kGainSteps = 2;
    static constexpr int kDefaultPressureGain = 510;  // type 'A'
    static constexpr std::array<Field, 2> kCalibrationLabels = {{{10545, u"Sensor 'A'"}, {10552, u"Sensor 'B'"}}};
    static constexpr const char* kCalibrationShot = "petrel_calibration.png";

    // The highest flow offset the sensor defaults allow.
    static constexpr std::array<Field, 3> kMotorEdits = {{{10359, u"65"}, {10355, u"5449"}, {10330, u"12"}}};
    static constexpr Field kMotorReadBack = {10355, u"5449"};
    static constexpr std::array<MotorByte, 4> kMotorWritten = {{{0, 65}, {24, 5449 >> 8}, {25, 5449 & 0xFF}, {28, 12}}};
    static constexpr std::array<Field, 5> kMotorRefusals = {
        {{10355, u"5450"}, {10355, u"1450"}, {10356, u"17"}, {10375, u"1000"}, {10345, u""}}};

    static constexpr std::size_t kConsAt = 0;
    static constexpr std::size_t kStatusAt = 14;
    static constexpr int kPatientAt = -1;
    static constexpr service_contract::SetPoint kSetPoint = {118, u"12.0", 120};
};

using PetrelMotorParam = ServiceDialogContract<PetrelServiceDialogs>;

TEST_F(PetrelMotorParam, ShowsTheBlockTheLiveValuesAndThisDevicesSetPointLimits) {
    // The pressure byte in fifths of cmH2O: 40 is 8.0.
    const devsim::Handler live = sim.HandlerFor('?');
    sim.Register('?', [live](devsim::DeviceSimulator& s, DeviceState& state, const devsim::Command& c) {
        devsim::Reply r = live(s, state, c);
        r.text[2] = 40;
        return r;
    });
    CDlgMotorParam d;
    Prepare(d);
    d.m_Data.CurrentSettings().SetMinPressure(40);
    d.m_Data.CurrentSettings().SetMaxCPAPPressure(180);
    d.m_Data.CurrentSettings().SetConsPressure(100);
    driver.OnNextDialog([&](CDialog& dlg) {
        const struct {
            int control;
            const char16_t* text;
        } shown[] = {
            {10359, u"60"},   {10360, u"65"},   {10344, u"20"},   {10375, u"2000"},
            {10374, u" 527"}, {10355, u"3450"}, {10354, u"100"},  {10330, u"30"},
            {10357, u"8.0"},  {10349, u"24.0"}, {10361, u"8000"}, {10342, u"1.41"},
            {10352, u"4.0"},  {10351, u"18.0"}, {10350, u"10.0"}, {10380, u"Consigne pression"},
        };
        for (const auto& s : shown) EXPECT_EQ(Item(dlg, s.control), CString(s.text)) << s.control;
        EXPECT_EQ(d.m_Mode, 1) << "byte 7";
        ASSERT_TRUE(driver.PumpUntil([&] { return d.m_PressureTraceX > 0 && Item(dlg, 10480) == u"1.00"; }, 5000))
            << "the poll's traces and two-decimal flow";
        EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "petrel_motor_parameters.png"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Count('{'), 0) << "the way back writes nothing";
}

}  // namespace

namespace service_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, ServiceDialogContract, PetrelServiceDialogs);
}  // namespace service_contract
