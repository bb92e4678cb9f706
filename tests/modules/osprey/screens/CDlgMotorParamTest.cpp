// The Osprey blower regulation and calibration dialogs against the simulated Osprey device over a
// pseudo-terminal: the kit's contracts on this module's configuration, then the block and the
// live values the motor dialog shows and its Default with this module's sensor defaults.

#include <gtest/gtest.h>

#include <QImage>

#include "tests/modules/osprey/screens/OspreyServiceDialogs.h"
#include "tests/support/Shots.h"

namespace {

using devsim::DeviceState;
using osprey::CDlgMotorParam;
using osprey_test::OspreyServiceDialogs;
using service_contract::Item;
using service_contract::ServiceDialogContract;

using OspreyMotorParam = ServiceDialogContract<OspreyServiceDialogs>;

TEST_F(OspreyMotorParam, ShowsTheBlockTheLiveValuesAndTheSetPointLimits) {
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        const struct {
            int control;
            const char16_t* text;
        } shown[] = {
            // the current word as the command scales it (times the square root of two)
            {10359, u"60"},   {10360, u"65"},
            {10344, u"20"},   {10375, u"2000"},
            {10374, u" 527"}, {10355, u"3150"},
            {10354, u"100"},  {10330, u"30"},
            {10349, u"24.0"}, {10342, u"1.41"},
            {10352, u"4.0"},  {10351, u"18.0"},
            {10350, u"10.0"}, {10380, u"Consigne pression"},
        };
        for (const auto& s : shown) EXPECT_EQ(Item(dlg, s.control), CString(s.text)) << s.control;
        EXPECT_EQ(d.m_Mode, 1) << "byte 7";
        ASSERT_TRUE(driver.PumpUntil([&] { return d.m_PressureTraceX > 20 && Item(dlg, 10480) == u"1.00"; }, 8000))
            << "the poll's traces and two-decimal flow";
        EXPECT_TRUE(shots::Save(driver.Grab(&dlg), "osprey_motor_parameters.png"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Count('{'), 0) << "the way back writes nothing";
}

TEST_F(OspreyMotorParam, DefaultPutsThisModulesSensorDefaultsAndSendsNothing) {
    sim.Update([&](DeviceState&) { device->motor[25] = 0x4F; });  // flow offset 3151
    CDlgMotorParam d;
    Prepare(d);
    driver.OnNextDialog([&](CDialog& dlg) {
        driver.ClickDlgItem(&dlg, 10346);
        EXPECT_EQ(Item(dlg, 10355), CString(u"3150"));
        EXPECT_EQ(Item(dlg, 10374), CString(u"527")) << "sensor type C";
        EXPECT_EQ(Item(dlg, 10360), CString(u"70"));
        driver.ClickDlgItem(&dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_EQ(Count('{'), 0);
}

}  // namespace

namespace service_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, ServiceDialogContract, OspreyServiceDialogs);
}  // namespace service_contract
