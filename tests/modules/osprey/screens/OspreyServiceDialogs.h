#pragma once
// Osprey's configuration of the service dialogs' contracts: its dialogs, protocol and simulator,
// the motor block the simulator starts with (flow offset 3150), its sensor ranges, how the device
// view prepares the motor dialog and where the configuration keeps the set point and the blower.

#include <array>
#include <memory>

#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgCalibration.h"
#include "modules/osprey/screens/CDlgMotorParam.h"
#include "tests/modules/kit/service/ServiceDialogContract.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace osprey_test {

using service_contract::Field;
using service_contract::Motor;
using service_contract::MotorByte;

struct OspreyServiceDialogs {
    using Calibration = osprey::CDlgCalibration;
    using MotorDialog = osprey::CDlgMotorParam;
    using Protocol = osprey::COspreyProtocol;
    using Device = devsim::osprey::OspreyDevice;

    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim) { return devsim::osprey::Install(sim, '$'); }
    static void RegisterResources() {}
    // As the device view opens it: a copy of its data, limits 4.0 to 18.0 cmH2O.
    static void Prepare(MotorDialog& d, Protocol& protocol) {
        d.m_pProtocol = &protocol;
        d.m_Data.SetDeviceType(MORVANE_CEDAR);
        d.m_Data.CurrentSettings().SetLimMiniPressure(40);
        d.m_Data.CurrentSettings().SetLimMaxiPressure(180);
        d.m_Data.CurrentSettings().SetConsPressure(100);
        d.m_SensorDefaults.SetPressureSensorType('C');
        d.m_SensorDefaults.SetFlowSensorType('B');
    }
    static const modkit::SensorTable& SensorDefaults() { return osprey::SensorDefaults(); }

    // Within every range: pressure offset 2000, pressure gain 527, flow offset 3150 (words high
    // byte first at 20, 22, 24), flow gain 100 at 26; byte 7 pressure mode.
    static constexpr Motor kMotor = {60, 65, 50, 15, 3,  7,    4,    1,    50,   15,   10,   10,  10, 40, 40,
                                     40, 6,  20, 95, 20, 0x07, 0xD0, 0x02, 0x0F, 0x0C, 0x4E, 100, 30, 30};
    static constexpr std::array<int, 3> kFlowOffsetRange = {1151, 5149, 3150};

    static constexpr int kGainSteps = 1;
    static constexpr int kDefaultPressureGain = 510;
    static constexpr std::array<Field, 0> kCalibrationLabels = {};
    static constexpr const char* kCalibrationShot = "osprey_calibration.png";

    static constexpr std::array<Field, 4> kMotorEdits = {
        {{10359, u"65"}, {10355, u"5149"}, {10356, u"20"}, {10330, u"12"}}};  // this module's highest flow offset
    static constexpr Field kMotorReadBack = {10355, u"5149"};
    static constexpr std::array<MotorByte, 5> kMotorWritten = {
        {{0, 65}, {3, 20}, {24, 5149 >> 8}, {25, 5149 & 0xFF}, {28, 12}}};
    static constexpr std::array<Field, 5> kMotorRefusals = {
        {{10355, u"1150"}, {10355, u"5150"}, {10356, u"17"}, {10374, u"1001"}, {10345, u""}}};

    static constexpr std::size_t kConsAt = devsim::autocpap::kCons;
    static constexpr std::size_t kStatusAt = devsim::autocpap::kFlags;
    static constexpr int kPatientAt = devsim::autocpap::kPatient;
    static constexpr service_contract::SetPoint kSetPoint = {83, u"8.5", 85};
};

}  // namespace osprey_test
