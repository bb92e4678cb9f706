// The Osprey sensor calibration against the simulated Osprey device over a pseudo-terminal: the
// offset markers of this module's flow-offset range (the dialog's contracts run with the motor
// dialog's tests).

#include <gtest/gtest.h>

#include "tests/modules/osprey/screens/OspreyServiceDialogs.h"

namespace {

using devsim::DeviceState;
using osprey::CDlgCalibration;
using osprey_test::OspreyServiceDialogs;
using service_contract::Item;

using OspreyCalibration = service_contract::ServiceDialogContract<OspreyServiceDialogs>;
constexpr const auto& kMotor = OspreyServiceDialogs::kMotor;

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

}  // namespace

// The contracts run in the motor dialog's test program; this one only borrows their fixture.
namespace service_contract {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServiceDialogContract);
}  // namespace service_contract
